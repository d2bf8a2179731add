#pragma once
// The main window: builds the controls over the core it is given, implements
// the views the core's server, read handler, poll and main actions show on,
// and wires the main menu to those actions.

#include "app/biometric_panel.h"
#include "app/config_term_addresses.h"
#include "app/graphic_panel.h"
#include "app/main_menu.h"
#include "app/message_components.h"
#include "app/peripheral_panel.h"
#include "app/peripheral_tests_panel.h"
#include "app/server_panel.h"
#include "app/tool_windows.h"
#include "core/main_actions.h"
#include "core/main_view.h"

#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <memory>

class BiometricComponents;
class GraphicComponents;
class MainServerView;
class PeripheralComponents;
class PeripheralTestComponents;
class QCheckBox;
class QLineEdit;
class StatusGridDelegate;
class StatusPanels;
class TerminalServer;
class TfmBiometrico;
class TfmFinger;
class VarneloCore;

class TfmVarnelo : public QMainWindow, private MainView
{
    Q_OBJECT
public:
    static constexpr int kNarrowWidth = 540; // error panel out of view
    static constexpr int kWideWidth = 725;   // error panel shown
    static const QString kPelmoraFile;       // "C:\Pelmora\Tolvex.ini"

    // What a tool window is opened with.
    struct ToolRequest
    {
        QString selectedTerminal;   // empty when none
        QString selectedMac;        // column 2 of the selected terminal's row
        QStringList localAddresses; // the four entries
        AddressChoice addresses;    // the configuration terminal's address list
    };
    using ToolFactory = std::function<QWidget *(const ToolRequest &)>;

    explicit TfmVarnelo(VarneloCore &core, QWidget *parent = nullptr);
    ~TfmVarnelo() override;

    // Joins the fingerprint and biometric windows, made after this one, to
    // the reader buttons, cbBiometrico and the read handler.
    void attachBiometricWindows(TfmFinger &finger, TfmBiometrico &biometrico);

    // How each tool window is made; a menu item whose window has no factory
    // yet does nothing.
    void setToolFactory(ToolWindows::Tool tool, ToolFactory factory);

    // The slots of the menu items and buttons: each hands its click, with the
    // item's tick, to MainActions; the tool items open their windows.
    void FormActivate();
    void BtSairClick();
    void Sair1Click();
    void Diretrio1Click();
    void GerenciadorDispositivo1Click();
    void Pelmora1Click();
    void NetInfo1Click();
    void Relatorio1Click();
    void UDPConfig1Click();
    void TCPConfig1Click();
    void ConfigTerm1Click();
    void ConectaAuto1Click();
    void DesativarAutoTeste1Click();
    void Parar1Click();
    // The error panel at the right is shown by widening the window.
    void setErrorPanelShown(bool shown);

    [[nodiscard]] MessageComponents &messages() { return *m_messages; }
    [[nodiscard]] PeripheralComponents &peripherals() { return *m_peripherals; }
    [[nodiscard]] GraphicComponents &graphic() { return *m_graphic; }
    // Null until attachBiometricWindows().
    [[nodiscard]] BiometricComponents *biometric() { return m_biometric.get(); }
    [[nodiscard]] PeripheralTestComponents &peripheralTests() { return *m_peripheralTests; }
    [[nodiscard]] ToolWindows &toolWindows() { return m_tools; }
    [[nodiscard]] const MainMenu &menu() const { return m_menu; }
    [[nodiscard]] StatusPanels &statusPanels() { return *m_status; }

signals:
    // Sair, BtSair or closing the window: the application is to end.
    void applicationEndRequested();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildUi();
    void connectHandlers();
    void FormCreate();
    void FormDestroy();

    // MainView
    void showPelmoraItem(bool present) override;
    void showLocalAddresses(const QString &joined) override;
    void showSettingsWriteError(const QString &text) override;
    void showSettings(const MainSettingsValues &values, const VendorPrefixes &prefixes) override;
    [[nodiscard]] bool connectAutoTicked() const override;
    void showStatusActive(bool active) override;
    void closeToolWindows() override;
    [[nodiscard]] Closing closing() const override;
    void endApplication() override;

    ToolRequest toolRequest() const;
    void openTool(ToolWindows::Tool tool, const ToolRequest &request);
    void registerBuiltInTools();
    // What this PC does not let the user do (ping, the COM port), on the
    // status bar's notices button.
    void showStartupNotices();
    // The window's height at start: its controls' height, within the screen.
    [[nodiscard]] int initialHeight() const;

    VarneloCore &m_core;
    MainActions m_actions;
    ToolWindows m_tools;
    std::array<ToolFactory, static_cast<size_t>(ToolWindows::Tool::Count)> m_toolFactories;

    MainMenu m_menu;
    ServerPanel m_serverPanel;
    StatusPanels *m_status = nullptr;
    QCheckBox *m_cbCriaLog = nullptr;
    QCheckBox *m_cbProtocolo = nullptr;
    QLineEdit *m_edPortaCom = nullptr;
    StatusGridDelegate *m_gridDelegate = nullptr;
    std::unique_ptr<MainServerView> m_view;
    TerminalServer *m_server = nullptr; // the core's
    MessagePanels m_messagePanels;
    std::unique_ptr<MessageComponents> m_messages;
    PeripheralPanel m_peripheralPanel;
    std::unique_ptr<PeripheralComponents> m_peripherals;
    BiometricPanel m_biometricPanel;
    GraphicPanel m_graphicPanel;
    std::unique_ptr<GraphicComponents> m_graphic;
    std::unique_ptr<BiometricComponents> m_biometric;
    PeripheralTestsPanel m_peripheralTestsPanel;
    std::unique_ptr<PeripheralTestComponents> m_peripheralTests;
};
