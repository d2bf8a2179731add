#pragma once
// The program's start-up, its main menu's actions and its close, over the core
// and the face that shows them (MainView). The main window forwards its events
// and menu items here; the headless monitor runs the same start-up and close.

#include "report/commissioning_report.h"

#include <QString>
#include <functional>
#include <optional>

class MainView;
class Prompts;
class SessionJournal;
class VarneloCore;
struct MainSettingsValues;

class MainActions
{
public:
    // Asks where the commissioning report goes and writes it.
    using SaveReport = std::function<bool(const SessionJournal &, const CommissioningReport::Header &,
                                          Prompts &, const QString &startFolder)>;

    struct Parts
    {
        VarneloCore &core;
        MainView &view;
        QString pelmoraFile; // this system's path of the Pelmora settings file
        SaveReport saveReport;
    };

    // What a tool window is opened with: the terminal selected in the grid
    // (empty when none) with its MAC, the PC's four address entries and the
    // grid's address column.
    struct ToolContext
    {
        QString selectedTerminal;
        QString selectedMac;
        QStringList localAddresses;
        QStringList gridAddresses;
    };

    explicit MainActions(Parts parts);

    // Start-up: the Pelmora item, the core's start, the PC's addresses, then
    // the settings in effect. When a first start cannot write the settings
    // file the face is told so and nothing more is read: no value then.
    std::optional<MainSettingsValues> startUp();

    // The face became active. With "Conecta Auto" ticked the server starts;
    // after a start that failed (its message has just been shown) the next
    // activation, which the message's closing brings, is let pass.
    void activated();
    // The activation itself, also run by the first show of a window the
    // desktop never makes active.
    void FormActivate();
    [[nodiscard]] bool activatedOnce() const { return m_activatedOnce; }
    // Starts the terminal server; true when it listens.
    bool startServer();

    // The close: the tool windows, the settings the face keeps, Log.csv when
    // the face exports it, then the close lines of Log.txt, the timers
    // stopped and the server no longer listening. Once; later calls do nothing.
    void FormDestroy();
    [[nodiscard]] bool closed() const { return m_closed; }

    // BtSair: stops listening (the connections stay until the close).
    void BtSairClick();
    // Sair: stops the timers and listening.
    void Sair1Click();

    void Diretrio1Click();
    void GerenciadorDispositivo1Click();
    void Pelmora1Click();
    void NetInfo1Click();
    void Relatorio1Click();
    void ConectaAuto1Click(bool ticked);
    void DesativarAutoTeste1Click(bool ticked);
    void Parar1Click(bool ticked);

    [[nodiscard]] ToolContext toolContext() const;
    [[nodiscard]] bool pelmoraFilePresent() const;

private:
    VarneloCore &m_core;
    MainView &m_view;
    QString m_pelmoraFile;
    SaveReport m_saveReport;
    bool m_activatedOnce = false;
    bool m_skipNextActivation = false;
    bool m_closed = false;
};
