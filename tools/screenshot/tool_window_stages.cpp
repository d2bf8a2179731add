// Staging the tool windows the main window opens from its menus: the UDP
// window and its ARP table, the configuration window and the configuration
// terminal, each opened as the menu entry opens it.

#include "app/tfm_varnelo.h"
#include "config_port_listener.h"
#include "config_record_store.h"
#include "demo_network.h"
#include "netconfig/tfm_arp.h"
#include "netconfig/tfm_config_term.h"
#include "netconfig/tfm_udp.h"
#include "server/status_grid_model.h"
#include "server/terminal_server.h"
#include "setup_menu.h"
#include "shot_session.h"
#include "core/varnelo_core.h"
#include "sim_terminal.h"
#include "tcpconfig/batch_results_model.h"
#include "tcpconfig/config_session.h"
#include "tcpconfig/tfm_config_lote.h"
#include "tcpconfig/tfm_tcpconfig.h"
#include "window_shots.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>

namespace {

// Returns a result with no window, which renderShot treats as a failure and reports with problem.
StageResult failed(const QString &problem)
{
    return {nullptr, problem, {}};
}

// Only looks up an already open tool window and casts it; the result is null when none is open or
// the window is of another type.
template <typename Window> Window *openTool(TfmVarnelo &main, ToolWindows::Tool tool)
{
    return qobject_cast<Window *>(main.toolWindows().existing(tool));
}

TfmUDP *openUdpWindow(TfmVarnelo &main)
{
    // Reuses an open UDP window, so the ARP stage after the UDP stage finds the same window.
    // Otherwise it opens the window through the menu handler and looks it up again.
    if (auto *open = openTool<TfmUDP>(main, ToolWindows::Tool::UdpConfig))
        return open;
    main.UDPConfig1Click();
    return openTool<TfmUDP>(main, ToolWindows::Tool::UdpConfig);
}

// A grid terminal other than the selected one, whose configuration port the
// configuration window is not holding.
QString otherTerminal(VarneloCore &core)
{
    const QString selected = core.server().SelectedTerminal();
    for (const QString &address : core.server().grid().column(StatusGridModel::Ip)) {
        if (!address.isEmpty() && address != selected)
            return address;
    }
    // Falls back to the selected terminal when the grid holds no other non-empty address, for
    // example with a single terminal.
    return selected;
}

// Reads the terminal's record over port 23 as the technician does: connect,
// password, status, read.
StageResult readOverPort23(ShotSession &session, SimTerminal &terminal)
{
    TfmVarnelo &main = session.window();
    // Opens the window as the menu entry does, then finds its controls by object name; a renamed
    // control makes the stage fail here.
    main.TCPConfig1Click();
    auto *window = openTool<TfmTCPConfig>(main, ToolWindows::Tool::TcpConfig);
    if (!window)
        return failed(QStringLiteral("the configuration window did not open"));
    auto *status = window->findChild<QLabel *>(QStringLiteral("lbConectado"));
    auto *address = window->findChild<QComboBox *>(QStringLiteral("IpTerm"));
    auto *password = window->findChild<QLineEdit *>(QStringLiteral("VSenhaAtual"));
    if (!status || !address || !password)
        return failed(QStringLiteral("the configuration window lacks its address or password"));
    // A missing button is simply not clicked, so the wait that follows times out and reports the
    // label's current text.
    const auto click = [window](const char *name) {
        if (auto *button = window->findChild<QPushButton *>(QLatin1String(name)))
            button->click();
    };
    const auto waitFor = [&](const char *text) {
        // Each step waits for one exact status text, so the steps run strictly one after another:
        // connect, then status, then read.
        return session.waitUntil([&] { return status->text() == QLatin1String(text); });
    };

    address->setEditText(terminal.settings().source.toString());
    click("BtConectar");
    if (!waitFor("Conectado"))
        return failed(
            QStringLiteral("the configuration window did not connect: %1").arg(status->text()));
    // Types the password held by the terminal's record store, as Latin-1 text.
    password->setText(QString::fromLatin1(terminal.recordStore()->password()));
    click("BtPedeStatus");
    if (!waitFor("Retorno de Status"))
        return failed(QStringLiteral("the terminal gave no status: %1").arg(status->text()));
    click("BtLer");
    if (!waitFor("Retorno de Leitura"))
        return failed(QStringLiteral("the terminal's record was not read: %1").arg(status->text()));
    return {window, {}, {}};
}

// Without port 23 the window is shown the terminal's stored record directly,
// as if it had just been read.
StageResult showStoredRecord(ShotSession &session, SimTerminal &terminal)
{
    TfmVarnelo &main = session.window();
    ConfigSession &config = session.spareConfigSession();
    // Copies the stored record into the spare session twice, as configRecord and receivedCopy, so
    // both already match when ShowRecord runs.
    config.configRecord = terminal.recordStore()->record();
    config.receivedCopy = config.configRecord;
    TcpConfigLinks links;
    links.gridAddresses = session.core().server().grid().column(StatusGridModel::Ip);
    // The main window's tool list owns the window, so it goes with the main window.
    QWidget *shown = main.toolWindows().show(ToolWindows::Tool::TcpConfig, [&] {
        return new TfmTCPConfig(session.core().platform(), config, links);
    });
    auto *window = qobject_cast<TfmTCPConfig *>(shown);
    if (!window)
        return failed(QStringLiteral("the configuration window did not open"));
    // ShowRecord fills the window from the spare session before the address box is set to the
    // terminal's address.
    window->ShowRecord();
    if (auto *address = window->findChild<QComboBox *>(QStringLiteral("IpTerm")))
        address->setEditText(terminal.settings().source.toString());
    // The note reaches RenderedShot and quotes the refusal, for example "port 23 was not asked
    // for".
    const QString note = QStringLiteral("shows %1's stored record, not one read over port 23 (%2)")
                             .arg(terminal.settings().source.toString(), session.port23Refusal());
    return {window, {}, note};
}

} // namespace

StageResult Stage::udpWindow(ShotSession &session)
{
    TfmUDP *window = openUdpWindow(session.window());
    if (!window)
        return failed(QStringLiteral("the UDP window did not open"));
    return {window, {}, {}};
}

StageResult Stage::arpWindow(ShotSession &session)
{
    TfmUDP *udp = openUdpWindow(session.window());
    if (!udp)
        return failed(QStringLiteral("the UDP window did not open"));
    // Opens the ARP window from the UDP window's own button, as a user would.
    udp->btArpClick();
    TfmARP *window = udp->arpWindow();
    auto *table = window ? window->findChild<QTextEdit *>(QStringLiteral("RichEdit1")) : nullptr;
    if (!table)
        return failed(QStringLiteral("the ARP window did not open"));
    // The table is listed when the window becomes active; a platform without
    // window activation is helped along.
    QCoreApplication::processEvents();
    if (table->toPlainText().isEmpty())
        window->FormActivate();
    const QString listed = table->toPlainText();
    // Every demo address must appear in the listing, and the first missing one fails the stage.
    for (const DemoNetwork::Terminal &t : DemoNetwork::terminals()) {
        if (!listed.contains(t.address))
            return failed(QStringLiteral("the ARP window does not list %1").arg(t.address));
    }
    return {window, {}, {}};
}

// The batch window as the menu opens it for the selected terminal: the model
// read from it, the serial ports ticked and every grid terminal configured,
// with one more address where nothing answers.
StageResult Stage::batchWindow(ShotSession &session)
{
    TfmVarnelo &main = session.window();
    // Triggers the menu action itself, so the window opens for the selected terminal just as it
    // does from the menu.
    main.menu().ConfiguraoemLote1->trigger();
    auto *window = openTool<TfmConfigLote>(main, ToolWindows::Tool::BatchConfig);
    if (!window)
        return failed(QStringLiteral("the batch configuration window did not open"));
    const auto edit = [window](const char *name) {
        return window->findChild<QLineEdit *>(QLatin1String(name));
    };
    const QString selected = session.core().server().SelectedTerminal();
    SimTerminal *model = session.terminalAt(selected);
    // The model terminal needs a record store, because its password is typed below.
    if (!model || !model->recordStore())
        return failed(QStringLiteral("no configuration port at the selected terminal %1").arg(selected));
    QStringList addresses = session.core().server().grid().column(StatusGridModel::Ip);
    // Empty grid cells are dropped before the list is joined.
    addresses.removeAll(QString());
    // The next address after the demonstration's terminals: nothing listens there.
    addresses << QHostAddress(QHostAddress(DemoNetwork::terminals().last().address).toIPv4Address() + 1)
                     .toString();
    edit("edLista")->setText(addresses.join(QStringLiteral(", ")));
    window->findChild<QRadioButton *>(QStringLiteral("rbLista"))->setChecked(true);
    edit("edIpModelo")->setText(selected);
    edit("edSenhaModelo")->setText(QString::fromLatin1(model->recordStore()->password()));
    // Without port 23 the batch is only filled in, not run, and the note says why.
    if (!session.configOnPort23()) {
        return {window, {},
                QStringLiteral("shows the batch ready to start, not run (%1)")
                    .arg(session.port23Refusal())};
    }
    window->btLerModeloClick();
    // Reading the model must finish and leave a profile; both a time-out and a read that ends
    // without a profile fail the stage.
    if (!session.waitUntil([window] { return !window->readingModel(); }) || !window->hasProfile())
        return failed(QStringLiteral("the model terminal %1 was not read").arg(selected));
    // The serial ports are ticked only after the model is read; the batch is then started and
    // awaited until running() turns false.
    window->findChild<QCheckBox *>(QStringLiteral("cbSeriais"))->setChecked(true);
    window->BtIniciarClick();
    if (!session.waitUntil([window] { return !window->running(); }))
        return failed(QStringLiteral("the batch did not end"));
    // The terminals' configuration ports take one connection at a time: the
    // windows that follow need theirs free.
    const bool released = session.waitUntil([&session] {
        for (const DemoNetwork::Terminal &t : DemoNetwork::terminals()) {
            SimTerminal *terminal = session.terminalAt(t.address);
            // A terminal that is not found, or has no configuration port, counts as released.
            if (terminal && terminal->configPort() && terminal->configPort()->hasConnection())
                return false;
        }
        return true;
    });
    if (!released)
        return failed(QStringLiteral("the batch's connections were not closed"));
    return {window, {}, {}};
}

StageResult Stage::configWindow(ShotSession &session)
{
    const QString address = session.core().server().SelectedTerminal();
    SimTerminal *terminal = session.terminalAt(address);
    if (!terminal || !terminal->configPort())
        return failed(
            QStringLiteral("no configuration port at the selected terminal %1").arg(address));
    // The port the terminal actually listens on decides the path: port 23 gives a live read, and
    // any other port shows the stored record.
    if (terminal->configPort()->port() == ConfigPortListener::kPort)
        return readOverPort23(session, *terminal);
    return showStoredRecord(session, *terminal);
}

StageResult Stage::configTerminal(ShotSession &session)
{
    TfmVarnelo &main = session.window();
    // Picks a different terminal from the one the configuration window stage used, since each
    // configuration port takes one connection at a time.
    const QString address = otherTerminal(session.core());
    SimTerminal *terminal = session.terminalAt(address);
    if (!terminal || !terminal->configPort())
        return failed(QStringLiteral("no configuration port at %1").arg(address));

    main.ConfigTerm1Click();
    auto *window = openTool<TfmConfigTerm>(main, ToolWindows::Tool::ConfigTerm);
    auto *connect =
        window ? window->findChild<QToolButton *>(QStringLiteral("tbConectar")) : nullptr;
    if (!connect)
        return failed(QStringLiteral("the configuration terminal did not open"));
    // An address not yet in the window's list is added first and then selected.
    if (!window->selectAddress(address)) {
        window->addAddress(address);
        window->selectAddress(address);
    }
    // Port 23 where the terminal serves it there; its own port otherwise.
    window->terminal().setPort(terminal->configPort()->port());
    connect->click();
    // The connection counts as done once the view holds at least SetupMenu::kRows lines, the size
    // of the set-up menu.
    const bool menu =
        session.waitUntil([&] { return window->terminal().view().size() >= SetupMenu::kRows; });
    if (!menu)
        return failed(QStringLiteral("%1 did not show its set-up menu").arg(address));
    return {window, {}, {}};
}
