// Staging the main window and the two windows it made at start: the
// fingerprint image and the biometric monitor.

#include "app/biometric_components.h"
#include "app/message_components.h"
#include "app/tfm_varnelo.h"
#include "biometric_module.h"
#include "demo_network.h"
#include "demo_terminals.h"
#include "peripherals/biometric_monitor.h"
#include "peripherals/tfm_biometrico.h"
#include "peripherals/tfm_finger.h"
#include "server/display_lines.h"
#include "server/message_handler.h"
#include "server/status_poller.h"
#include "shot_session.h"
#include "core/varnelo_core.h"
#include "sim_terminal.h"
#include "window_shots.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <algorithm>

namespace {

// The demo types quickly while the main window is staged, then holds still.
constexpr int kQuickKeyMs = 15;
constexpr int kHoldKeysMs = 3600 * 1000;
constexpr int kKeysPerTerminal = 2;

StageResult failed(const QString &problem)
{
    return {nullptr, problem, {}};
}

// Memo lines of keys the terminal at address typed.
int keysShown(const QStringList &memo, const QString &address)
{
    int count = 0;
    for (const char key : DemoTerminals::kKeys)
        count += int(memo.count(ReceivedLine(address, QByteArray(1, key))));
    return count;
}

// What each demonstration terminal's reader, keypad and inputs report while
// the biometric terminals are monitored, one message at a time.
const QList<QList<QByteArray>> kBiometricScript{
    {"inputs 0110", "template 24"},
    {"inputs 1010", "card 1 00012345"},
    {"inputs 0001", "reader SD", "key 7"},
};

QStringList rowCells(BiometricMonitor &monitor, const QString &address)
{
    QStringList cells;
    const int row = monitor.rowOf(address);
    if (row >= 0) {
        for (int c = 0; c < BiometricMonitor::ColumnCount; ++c)
            cells << monitor.cell(row, c);
    }
    return cells;
}

} // namespace

StageResult Stage::mainWindow(ShotSession &session)
{
    TfmVarnelo &window = session.window();
    DemoTerminals &demo = session.terminals();
    auto *memo = window.findChild<QPlainTextEdit *>(QStringLiteral("mmDados"));
    if (!memo)
        return failed(QStringLiteral("the main window has no memo"));

    demo.setTypingPause(kQuickKeyMs, 2 * kQuickKeyMs);
    const bool typed = session.waitUntil([&] {
        const QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
        return std::all_of(DemoNetwork::terminals().begin(), DemoNetwork::terminals().end(),
                           [&](const DemoNetwork::Terminal &t) {
                               return keysShown(lines, t.address) >= kKeysPerTerminal;
                           });
    });
    demo.setTypingPause(kHoldKeysMs, kHoldKeysMs);
    if (!typed)
        return failed(QStringLiteral("the terminals' keys did not reach the memo"));

    // The newest lines in view, as the technician scrolls to them.
    memo->moveCursor(QTextCursor::End);
    memo->ensureCursorVisible();

    // One poll at once, for the echo times in the grid.
    StatusPoller &poller = session.core().poller();
    poller.tmStatusTimer();
    if (!session.waitUntil([&] { return !poller.tickRunning(); }))
        return failed(QStringLiteral("the status poll did not end"));
    return {&window, {}, {}};
}

StageResult Stage::fingerWindow(ShotSession &session)
{
    TfmVarnelo &window = session.window();
    auto *read = window.findChild<QAbstractButton *>(QStringLiteral("sbLer"));
    if (!read || !read->isEnabled())
        return failed(QStringLiteral("the fingerprint read button is not there or not enabled"));
    read->click();
    const MessageState &state = session.core().handler().state();
    if (!session.waitUntil([&] { return !state.FingerCapture; }))
        return failed(QStringLiteral("the fingerprint image did not arrive"));
    return {&session.finger(), {}, {}};
}

StageResult Stage::biometricWindow(ShotSession &session)
{
    TfmVarnelo &window = session.window();
    auto *monitoring = window.findChild<QCheckBox *>(QStringLiteral("cbBiometrico"));
    if (!monitoring || window.biometric() == nullptr)
        return failed(QStringLiteral("the main window has no biometric monitoring"));
    if (!monitoring->isChecked())
        monitoring->click();
    BiometricMonitor &monitor = window.biometric()->monitor();

    const QList<DemoNetwork::Terminal> &terminals = DemoNetwork::terminals();
    for (qsizetype i = 0; i < terminals.size() && i < kBiometricScript.size(); ++i) {
        const QString &address = terminals.at(i).address;
        SimTerminal *terminal = session.terminalAt(address);
        if (!terminal)
            return failed(QStringLiteral("no simulated terminal at %1").arg(address));
        // Each message is sent once the one before has shown, so that no two
        // reach the program in one read.
        for (const QByteArray &step : kBiometricScript.at(i)) {
            QString error;
            const std::optional<QByteArray> message = BiometricModule::scriptMessage(step, &error);
            if (!message)
                return failed(error);
            const QStringList before = rowCells(monitor, address);
            if (!terminal->send(*message))
                return failed(QStringLiteral("%1 could not send %2").arg(address, step));
            if (!session.waitUntil([&] { return rowCells(monitor, address) != before; }))
                return failed(QStringLiteral("the biometric window did not show %1 from %2")
                                  .arg(QString::fromLatin1(step), address));
        }
    }
    return {&session.biometrico(), {}, {}};
}
