#pragma once
// What the program's start-up, menu actions and close show on the face they
// run with, and what they read back from it. The main window implements it
// over its menu and controls; the headless monitor keeps only what it prints.

#include "core/main_settings.h"

#include <QString>
#include <optional>

class VendorPrefixes;

class MainView
{
public:
    // The values the window keeps in the settings file when it closes.
    struct KeptSettings
    {
        QString comPort;
        QString tcpPort;
        bool protocol = false;
    };

    // What the close writes besides the close lines of Log.txt.
    struct Closing
    {
        std::optional<KeptSettings> settings; // none: the settings file is left alone
        bool exportLogCsv = false;            // Log.csv as "Salvar Log.csv" writes it
        bool logTicked = false;               // "Criar Log"
    };

    virtual ~MainView() = default;

    // Arquivo > "Pelmora" is offered only when its file is there.
    virtual void showPelmoraItem(bool present) { (void)present; }
    // The PC's addresses, joined as the status bar shows them.
    virtual void showLocalAddresses(const QString &joined) { (void)joined; }
    // A first start could not write the settings file: what went wrong and the fix.
    virtual void showSettingsWriteError(const QString &text) = 0;
    // The settings read at start that the face shows: the speed item, the
    // menu ticks, the command mode, the ports and the maker's MAC ranges.
    virtual void showSettings(const MainSettingsValues &values, const VendorPrefixes &prefixes)
    {
        (void)values;
        (void)prefixes;
    }
    // "Conecta Auto" as ticked in the menu now.
    [[nodiscard]] virtual bool connectAutoTicked() const { return false; }
    // "Status Ativo" of the menu and of the grid's pop-up, kept alike.
    virtual void showStatusActive(bool active) { (void)active; }
    // The tool windows go before the core they use.
    virtual void closeToolWindows() {}
    [[nodiscard]] virtual Closing closing() const = 0;
    // Sair or BtSair: the face ends the application.
    virtual void endApplication() {}
};
