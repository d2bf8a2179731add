/*
 * Implements the main window. It builds every panel inside a scroll area, then hands those widgets
 * to the views and component objects, attaches the core, points the grid at the server's model,
 * and connects menus and buttons to handlers that mostly forward to m_actions. The order matters:
 * buildUi creates the widgets, the components take pointers to them, and only then are signals
 * connected and FormCreate run. Tool windows are made on demand through one factory per tool.
 * Destruction frees what uses the server before detaching the core.
 */
#include "app/tfm_varnelo.h"

#include "app/bench_probe.h"
#include "core/main_settings.h"
#include "core/varnelo_core.h"
#include "app/commissioning_report_action.h"
#include "app/biometric_components.h"
#include "app/command_mode_panel.h"
#include "app/graphic_components.h"
#include "app/log_panel.h"
#include "app/main_server_view.h"
#include "core/main_settings.h"
#include "app/peripheral_components.h"
#include "app/peripheral_test_components.h"
#include "app/serial_panel.h"
#include "app/startup_notice_box.h"
#include "app/startup_notices.h"
#include "app/status_panels.h"
#include "app/windows_paths.h"
#include "netconfig/tfm_config_term.h"
#include "network/vendor_prefixes.h"
#include "peripherals/command_console.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/icmp_echo.h"
#include "platform/local_addresses.h"
#include "platform/prompts.h"
#include "platform/screen_fit.h"
#include "platform/serial_port.h"
#include "server/status_grid_delegate.h"
#include "server/terminal_server.h"
#include "tcpconfig/tfm_tcpconfig.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// A Windows-style path, mapped to the local file system by LocalPathOf before m_actions gets it.
const QString TfmVarnelo::kPelmoraFile = QStringLiteral("C:\\Pelmora\\Tolvex.ini");

namespace {
// The floor for the first height, kept even when the fitted height comes out smaller.
constexpr int kInitialHeight = 480;
} // namespace

TfmVarnelo::TfmVarnelo(VarneloCore &core, QWidget *parent)
    : QMainWindow(parent), m_core(core),
      m_actions({core, *this, LocalPathOf(kPelmoraFile), SaveCommissioningReport})
{
    setObjectName(QStringLiteral("fmVarnelo"));
    setWindowTitle(QStringLiteral("Varnelo"));
    // Every widget pointer used below comes from buildUi, so it must run first.
    buildUi();

    const Platform &platform = m_core.platform();
    m_view = std::make_unique<MainServerView>(MainServerView::Widgets{
        this, m_serverPanel.mmDados, m_status, m_serverPanel.BtIniciar, m_serverPanel.VPorta,
        m_cbCriaLog, m_cbProtocolo, m_menu.Parar1, m_biometricPanel.cbBiometrico});
    m_messages = std::make_unique<MessageComponents>(MessageComponents::Parts{
        m_menu, m_messagePanels, [this](bool wide) { setErrorPanelShown(wide); }});
    // The core gets the main view and the message view, the latter passed for two roles, before
    // the server pointer is taken and the remaining components are made.
    m_core.attach({*m_view, m_messages->view(), m_messages->view()});
    m_server = &m_core.server();
    m_messages->connectTo(m_core, m_menu);
    m_peripherals = std::make_unique<PeripheralComponents>(PeripheralComponents::Parts{
        *m_server, *m_view, m_core.handler(), m_core.session(), m_core.settings(), platform,
        m_core.tmPeriferico(), m_menu,
        MainPeripheralView::Widgets{this, m_peripheralPanel, m_messagePanels.reception,
                                    m_cbProtocolo, m_serverPanel.mmDados, m_menu.Parar1,
                                    m_peripheralTestsPanel.cbBalanca}});
    // The message view's widget set is given the peripheral test panel's check boxes by hand,
    // since its Parts carry only the menu and the message panels.
    MainMessageView::Widgets &boxes = m_messages->view().widgets();
    boxes.cbTesteSerial = m_peripheralTestsPanel.cbTesteSerial;
    boxes.cbTesteSerialSemEcho = m_peripheralTestsPanel.cbTesteSerialSemEcho;
    boxes.cbBalanca = m_peripheralTestsPanel.cbBalanca;
    boxes.cbImprimeP = m_peripheralTestsPanel.cbImprimeP;
    m_peripheralTests = std::make_unique<PeripheralTestComponents>(PeripheralTestComponents::Parts{
        *m_server, *m_view, m_core.handler(), m_peripherals->view(), m_peripherals->display(),
        m_peripherals->console(), m_core.session(), m_core.settings(), platform,
        m_core.tmPeriferico(), m_core.tmTesteSerial(), m_menu,
        MainPeripheralTestsView::Widgets{m_peripheralTestsPanel, m_edPortaCom,
                                         m_serverPanel.mmDados, &m_menu},
        nullptr});
    m_graphic = std::make_unique<GraphicComponents>(m_graphicPanel, *m_server, *platform.prompts,
                                                    platform.folders.program);
    // The grid shows the server's own model; setGridColumnWidths in FormCreate reads the model's
    // header titles, so the model must be set first.
    m_serverPanel.sgStatus->setModel(&m_server->grid());
    // Parented to the grid, which owns and deletes it.
    m_gridDelegate = new StatusGridDelegate(m_serverPanel.sgStatus);
    m_serverPanel.sgStatus->setItemDelegate(m_gridDelegate);

    // Handlers are connected before FormCreate, so anything FormCreate sets off already reaches
    // them.
    connectHandlers();
    registerBuiltInTools();
    FormCreate();
    // Runs after FormCreate, so the COM digit checked is the one the box holds once start-up is
    // done.
    showStartupNotices();
    BenchProbe::startFromEnvironment(this);
}

void TfmVarnelo::showStartupNotices()
{
    const Platform &platform = m_core.platform();
    // With no ICMP service at all, the reason stays empty and no ping notice is given.
    const QString icmpReason = platform.icmp ? platform.icmp->unavailableReason() : QString();
    // The device is looked up from "COM" plus the trimmed digit, with the settings, so a box
    // holding " 1 " gives "COM1".
    const SerialAccess serial = SerialAccessOf(
        SerialDeviceFor(QStringLiteral("COM") + m_edPortaCom->text().trimmed(), &m_core.settings()));
    const QStringList notices =
        StartupNotices(icmpReason, serial, QCoreApplication::applicationFilePath());
    // The status bar button and the one-time box get the same list; an empty list hides the button
    // and shows no box.
    m_status->setNotices(notices);
    StartupNoticeBox::showOnceShown(*this, *platform.prompts, notices);
}

void TfmVarnelo::attachBiometricWindows(TfmFinger &finger, TfmBiometrico &biometrico)
{
    // Made outside the constructor, once the finger and biometric windows exist; the destructor
    // frees it before the core is detached.
    m_biometric = std::make_unique<BiometricComponents>(BiometricComponents::Parts{
        *this, m_biometricPanel, *m_server, m_core.handler(), m_core.poller(), m_core.session(),
        m_core.platform(), finger, biometrico});
}

void TfmVarnelo::registerBuiltInTools()
{
    // The configuration window deletes itself when closed and is made anew at
    // its next use, with the grid's addresses of that moment; its record lives
    // on in the core.
    setToolFactory(ToolWindows::Tool::TcpConfig, [this](const ToolRequest &) {
        TcpConfigLinks links;
        // Read at each opening, so a new window sees the grid's addresses as they are then.
        links.gridAddresses = m_server->grid().column(StatusGridModel::Ip);
        links.udpConfig = [this] { UDPConfig1Click(); };
        links.termConfig = [this] { ConfigTerm1Click(); };
        return new TfmTCPConfig(m_core.platform(), m_core.configSession(), std::move(links));
    });

    setToolFactory(ToolWindows::Tool::ConfigTerm, [this](const ToolRequest &request) {
        auto *window = new TfmConfigTerm(m_core.platform(), m_core.configTermState());
        // Every request address is added; a selection is made by value, and only when the request
        // gives an index.
        for (const QString &address : request.addresses.items)
            window->addAddress(address);
        if (request.addresses.selected >= 0)
            window->selectAddress(request.addresses.items.at(request.addresses.selected));
        // The configuration window's requests for the other tools go to the same handlers as the
        // menu items.
        connect(window, &TfmConfigTerm::tcpConfigRequested, this, &TfmVarnelo::TCPConfig1Click);
        connect(window, &TfmConfigTerm::udpConfigRequested, this, &TfmVarnelo::UDPConfig1Click);
        return window;
    });
}

TfmVarnelo::~TfmVarnelo()
{
    // FormDestroy runs first, while every component and view still exists.
    FormDestroy();
    // What uses the server goes before it, as it came after it; then the core
    // lets go of this window's views before they go.
    m_peripheralTests.reset();
    m_biometric.reset();
    m_graphic.reset();
    m_peripherals.reset();
    m_core.detach();
}

void TfmVarnelo::buildUi()
{
    m_menu = MainMenu::build(this);
    setMenuBar(m_menu.bar);
    m_status = new StatusPanels(this);
    setStatusBar(m_status->bar());

    // Everything sits in a scroll area: the controls grow with the window and,
    // on a small screen or at 200 %, what does not fit is scrolled to rather
    // than cut off below the screen's edge.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sbPrincipal"));
    // Resizable, so the central widget follows the viewport and the controls stretch with the
    // window.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *central = new QWidget(scroll);
    central->setObjectName(QStringLiteral("pnPrincipal"));
    auto *left = new QWidget(central);
    left->setObjectName(QStringLiteral("pnEsquerdo"));
    left->setMinimumWidth(kNarrowWidth - 40);
    m_serverPanel = ServerPanel::build(left);
    // Only the one control of each panel is kept; being parented to central, the widgets outlive
    // the temporary structs.
    m_cbCriaLog = LogPanel::build(central).cbCriaLog;
    m_cbProtocolo = CommandModePanel::build(central).cbProtocolo;
    m_edPortaCom = SerialPanel::build(central).edPortaCom;

    auto *options = new QHBoxLayout;
    options->addWidget(m_cbCriaLog);
    options->addWidget(m_cbProtocolo);
    options->addStretch();
    options->addWidget(new QLabel(QStringLiteral("COM"), central));
    options->addWidget(m_edPortaCom);

    // The message panels share the server memo; their reception row goes into the left column and
    // their error panel beside it.
    m_messagePanels = MessagePanels::build(central, m_serverPanel.mmDados);
    m_peripheralPanel = PeripheralPanel::build(left);
    // The biometric and graphic panels are placed inside the peripheral panel's PageControl1.
    m_biometricPanel = BiometricPanel::build(m_peripheralPanel.PageControl1, left);
    m_graphicPanel = GraphicPanel::build(m_peripheralPanel.PageControl1);
    m_peripheralTestsPanel = PeripheralTestsPanel::build(left);

    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    // Stretch 1 gives the server panel, with its grid and memo, all the height the other rows
    // leave.
    leftLayout->addWidget(m_serverPanel.widget, 1);
    leftLayout->addWidget(m_messagePanels.reception.widget);
    leftLayout->addLayout(options);
    leftLayout->addWidget(m_peripheralPanel.widget);
    leftLayout->addWidget(m_biometricPanel.cbBiometrico);
    leftLayout->addWidget(m_peripheralTestsPanel.widget);

    auto *layout = new QHBoxLayout(central);
    layout->addWidget(left, 1);
    // The error panel sits right of the left column; setErrorPanelShown switches the window
    // between kNarrowWidth and kWideWidth around it.
    layout->addWidget(m_messagePanels.errors.pnLogErro);
    scroll->setWidget(central);
    setCentralWidget(scroll);
}

void TfmVarnelo::connectHandlers()
{
    TerminalServer *server = m_server;
    const ServerPanel &p = m_serverPanel;
    // Connections made with server as their context are dropped automatically if the server object
    // goes first.
    connect(p.BtIniciar, &QPushButton::clicked, server, [server] { server->BtIniciarClick(); });
    connect(p.BtSair, &QPushButton::clicked, this, &TfmVarnelo::BtSairClick);
    // Enter in the port box is passed on as a carriage-return key press.
    connect(p.VPorta, &QLineEdit::returnPressed, server,
            [server] { server->VPortaKeyPress(QLatin1Char('\r')); });
    // A mouse press and a keyboard move of the current cell both select the row; the
    // current-change path skips an invalid index.
    connect(p.sgStatus, &QTableView::pressed, server,
            [server](const QModelIndex &index) { server->sgStatusSelectCell(index.row()); });
    connect(p.sgStatus->selectionModel(), &QItemSelectionModel::currentChanged, server,
            [server](const QModelIndex &current) {
                if (current.isValid())
                    server->sgStatusSelectCell(current.row());
            });
    connect(p.sgStatus, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        // The position arrives in viewport coordinates and is mapped to the screen for popup.
        m_serverPanel.PopupMenu4->popup(m_serverPanel.sgStatus->viewport()->mapToGlobal(pos));
    });
    connect(p.Disconect1, &QAction::triggered, server, [server] { server->Disconect1Click(); });
    connect(p.ResetTimeout1, &QAction::triggered, server,
            [server] { server->ResetTimeout1Click(); });
    connect(p.ResetGrid1, &QAction::triggered, server, [server] { server->ResetGrid1Click(); });
    // The pop-up's "Status Ativo" is the menu item's click.
    connect(p.StatusAtivo1, &QAction::triggered, this, [this] { m_menu.Parar1->trigger(); });

    const MainMenu &m = m_menu;
    connect(m.Diretrio1, &QAction::triggered, this, &TfmVarnelo::Diretrio1Click);
    connect(m.GerenciadorDispositivo1, &QAction::triggered, this,
            &TfmVarnelo::GerenciadorDispositivo1Click);
    connect(m.Pelmora1, &QAction::triggered, this, &TfmVarnelo::Pelmora1Click);
    connect(m.Relatorio1, &QAction::triggered, this, &TfmVarnelo::Relatorio1Click);
    connect(m.Sair1, &QAction::triggered, this, &TfmVarnelo::Sair1Click);
    connect(m.UDPConfig1, &QAction::triggered, this, &TfmVarnelo::UDPConfig1Click);
    connect(m.TCPConfig1, &QAction::triggered, this, &TfmVarnelo::TCPConfig1Click);
    connect(m.ConfigTerm1, &QAction::triggered, this, &TfmVarnelo::ConfigTerm1Click);
    connect(m.NetInfo1, &QAction::triggered, this, &TfmVarnelo::NetInfo1Click);
    connect(m.ConectaAuto1, &QAction::triggered, this, &TfmVarnelo::ConectaAuto1Click);
    connect(m.DesativarAutoTeste1, &QAction::triggered, this,
            &TfmVarnelo::DesativarAutoTeste1Click);
    connect(m.Parar1, &QAction::triggered, this, &TfmVarnelo::Parar1Click);
    // The notices in full, when the technician asks for them.
    connect(m_status->noticesButton(), &QToolButton::clicked, this, [this] {
        // The button's tool tip already holds the joined notice text, so it is shown as it stands.
        m_core.platform().prompts->message(m_status->noticesButton()->toolTip(),
                                           QStringLiteral("Aviso"), Prompts::Icon::Warning);
    });
}

void TfmVarnelo::FormCreate()
{
    // The command list of the console.
    m_peripherals->console().Carregar1Click();
    // The window starts at the narrow width; the error panel's extra width comes only when
    // setErrorPanelShown asks for it.
    resize(kNarrowWidth, initialHeight());
    // Run after the model is set, so the header titles are read and each column gets at least its
    // set width.
    m_serverPanel.setGridColumnWidths();
    (void)m_actions.startUp();
}

void TfmVarnelo::showPelmoraItem(bool present)
{
    m_menu.Pelmora1->setVisible(present);
}

void TfmVarnelo::showLocalAddresses(const QString &joined)
{
    // Panel 1 also takes the text as its tool tip, so addresses cut with "…" can still be read
    // whole.
    m_status->setText(1, joined);
}

void TfmVarnelo::showSettingsWriteError(const QString &text)
{
    m_core.platform().prompts->message(text, QStringLiteral("Erro"), Prompts::Icon::Error);
}

int TfmVarnelo::initialHeight() const
{
    // Tall enough for every control when the screen has room for it; a
    // smaller screen (or 200 %) gets the screen's height and a scroll bar.
    const auto *scroll = static_cast<const QScrollArea *>(centralWidget());
    // The contents at their preferred height plus the menu bar and status bar, then passed through
    // FittedToScreen; for example, 600 + 25 + 22 = 647 wanted, and a fitted result of 400 would
    // still give 480.
    const int wanted = scroll->widget()->sizeHint().height() + menuBar()->sizeHint().height() +
                       statusBar()->sizeHint().height();
    return std::max(kInitialHeight, FittedToScreen(*this, QSize(kNarrowWidth, wanted)).height());
}

void TfmVarnelo::showSettings(const MainSettingsValues &v, const VendorPrefixes &prefixes)
{
    // A baud rate with no menu item leaves the speed items as they are.
    if (QAction *speed = m_menu.speedItem(v.baudRate))
        speed->setChecked(true);
    m_menu.DesativarAutoTeste1->setChecked(v.autoTestWifi);
    m_menu.ConectaAuto1->setChecked(v.connectAuto);
    // As if the user had clicked the box, so whatever follows the mode follows.
    if (m_cbProtocolo->isChecked() != v.protocol)
        m_cbProtocolo->click();
    // setText emits no textEdited, so handlers tied to editing do not run here.
    m_edPortaCom->setText(v.comPort);
    m_serverPanel.VPorta->setText(v.tcpPort);
    // The maker ranges go to the grid model along with the other settings.
    m_server->grid().setPrefixes(prefixes);
}

bool TfmVarnelo::connectAutoTicked() const
{
    return m_menu.ConectaAuto1->isChecked();
}

void TfmVarnelo::FormActivate()
{
    m_actions.FormActivate();
}

void TfmVarnelo::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Only activation changes go further.
    if (event->type() != QEvent::ActivationChange)
        return;
    // Leaving the window is no activation.
    if (isActiveWindow())
        m_actions.activated();
}

void TfmVarnelo::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Some desktops never make a window active by themselves; the first show
    // counts as the first activation then.
    if (!m_actions.activatedOnce()) {
        // Deferred to the next pass of the event loop and checked again then, so a real activation
        // in between is not doubled and a window hidden meanwhile is skipped.
        QTimer::singleShot(0, this, [this] {
            if (!m_actions.activatedOnce() && isVisible())
                m_actions.FormActivate();
        });
    }
}

void TfmVarnelo::closeEvent(QCloseEvent *event)
{
    QMainWindow::closeEvent(event);
    // A close that a handler refused sends nothing.
    if (event->isAccepted())
        emit applicationEndRequested();
}

void TfmVarnelo::FormDestroy()
{
    m_actions.FormDestroy();
}

void TfmVarnelo::closeToolWindows()
{
    m_tools.destroyAll();
}

MainView::Closing TfmVarnelo::closing() const
{
    // The values kept past the run are the COM digit, the TCP port and the protocol mode; the
    // second member is false here, and the third is the log box's state.
    return {KeptSettings{m_edPortaCom->text(), m_serverPanel.VPorta->text(),
                         m_cbProtocolo->isChecked()},
            false, m_cbCriaLog->isChecked()};
}

void TfmVarnelo::endApplication()
{
    // Emitted here and, if the close is accepted, once more from closeEvent.
    emit applicationEndRequested();
    close();
}

void TfmVarnelo::BtSairClick()
{
    m_actions.BtSairClick();
}

void TfmVarnelo::Sair1Click()
{
    m_actions.Sair1Click();
}

void TfmVarnelo::Diretrio1Click()
{
    m_actions.Diretrio1Click();
}

void TfmVarnelo::GerenciadorDispositivo1Click()
{
    m_actions.GerenciadorDispositivo1Click();
}

void TfmVarnelo::Pelmora1Click()
{
    m_actions.Pelmora1Click();
}

void TfmVarnelo::Relatorio1Click()
{
    m_actions.Relatorio1Click();
}

void TfmVarnelo::NetInfo1Click()
{
    m_actions.NetInfo1Click();
}

void TfmVarnelo::ConectaAuto1Click()
{
    // The item's check state after the click is passed on.
    m_actions.ConectaAuto1Click(m_menu.ConectaAuto1->isChecked());
}

void TfmVarnelo::DesativarAutoTeste1Click()
{
    m_actions.DesativarAutoTeste1Click(m_menu.DesativarAutoTeste1->isChecked());
}

void TfmVarnelo::Parar1Click()
{
    m_actions.Parar1Click(m_menu.Parar1->isChecked());
}

void TfmVarnelo::showStatusActive(bool active)
{
    m_serverPanel.StatusAtivo1->setChecked(active);
}

void TfmVarnelo::setErrorPanelShown(bool shown)
{
    // Only the width changes; the height stays where the user left it.
    resize(shown ? kWideWidth : kNarrowWidth, height());
}

void TfmVarnelo::setToolFactory(ToolWindows::Tool tool, ToolFactory factory)
{
    m_toolFactories.at(static_cast<size_t>(tool)) = std::move(factory);
}

TfmVarnelo::ToolRequest TfmVarnelo::toolRequest() const
{
    const MainActions::ToolContext context = m_actions.toolContext();
    ToolRequest request;
    // Only these three fields are filled; the address list is added only for ConfigTerm.
    request.selectedTerminal = context.selectedTerminal;
    request.selectedMac = context.selectedMac;
    request.localAddresses = context.localAddresses;
    return request;
}

void TfmVarnelo::openTool(ToolWindows::Tool tool, const ToolRequest &request)
{
    const ToolFactory &factory = m_toolFactories.at(static_cast<size_t>(tool));
    // A tool with no factory gets an empty factory. The lambda captures factory and request by
    // reference, so it is valid only during this show call.
    m_tools.show(tool, factory ? ToolWindows::Factory([&] { return factory(request); })
                               : ToolWindows::Factory());
}

void TfmVarnelo::UDPConfig1Click()
{
    openTool(ToolWindows::Tool::UdpConfig, toolRequest());
}

void TfmVarnelo::TCPConfig1Click()
{
    openTool(ToolWindows::Tool::TcpConfig, toolRequest());
}

void TfmVarnelo::ConfigTerm1Click()
{
    // An open configuration window is brought forward as it is, with no new addresses.
    if (m_tools.existing(ToolWindows::Tool::ConfigTerm)) {
        m_tools.show(ToolWindows::Tool::ConfigTerm, {});
        return;
    }
    ToolRequest request = toolRequest();
    // Built from the grid's addresses, the selected terminal and the PC's own addresses.
    request.addresses = ConfigTermAddresses(m_actions.toolContext().gridAddresses,
                                            request.selectedTerminal, request.localAddresses);
    openTool(ToolWindows::Tool::ConfigTerm, request);
}
