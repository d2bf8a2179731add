/*
 * Runs parsed script commands against simulated terminals from the Qt event loop. load() and
 * addLine() parse lines into a queue, and scheduleStep() posts a single step(). step() runs
 * commands until the queue empties, the runner finishes, or a wait or expect sets m_waiting; the
 * single-shot timer or checkExpect on incoming data then clears that flag and schedules the next
 * step. m_current selects one terminal (1-based) or all (0) for each command, and finish() stops
 * everything once and reports the exit code.
 */
#include "script_runner.h"

#include "output_codes.h"
#include "peripherals/commands.h"
#include "peripherals/decimal_notation.h"
#include "sim_terminal.h"
#include "sim_unit.h"

#include <QFileDevice>

namespace {

QList<SimTerminal *> terminalsOf(const QList<SimUnit *> &units)
{
    QList<SimTerminal *> terminals;
    for (SimUnit *u : units)
        terminals.append(&u->terminal());
    return terminals;
}

} // namespace

// Delegates to the terminal-list constructor, then replaces its null units with the real ones so
// index i of m_units matches m_terminals.
ScriptRunner::ScriptRunner(QList<SimUnit *> units, QIODevice *out, QIODevice *err, QObject *parent)
    : ScriptRunner(terminalsOf(units), out, err, parent)
{
    m_units = std::move(units);
}

// Given terminals alone, each gets a null unit: bio then sends anyway, printer warns, and reboot
// falls back to kDefaultRebootMs.
ScriptRunner::ScriptRunner(QList<SimTerminal *> terminals, QIODevice *out, QIODevice *err,
                           QObject *parent)
    : QObject(parent), m_terminals(std::move(terminals)), m_units(m_terminals.size(), nullptr),
      m_out(out), m_err(err)
{
    m_timer.setSingleShot(true);
    // One timer serves both wait and expect: while an expect is pending its expiry is a failure,
    // otherwise it ends a wait.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_expect) {
            expectTimedOut();
        } else {
            m_waiting = false;
            scheduleStep();
        }
    });
    for (SimTerminal *t : std::as_const(m_terminals))
        connect(t, &SimTerminal::dataReceived, this, &ScriptRunner::checkExpect);
}

bool ScriptRunner::load(const QByteArray &script)
{
    QList<ScriptCommand> commands;
    QStringList errors;
    // Numbering continues from earlier loads and added lines, so messages keep the script's real
    // line numbers. For "a\nb\n" from 0, split yields three pieces and number reaches 3, but
    // m_lineCount becomes 2.
    int number = m_lineCount;
    // Every line is parsed even after an error, so all bad lines are reported; if any is bad, none
    // of the loaded commands is queued.
    for (const QByteArray &line : script.split('\n')) {
        const ParsedLine parsed = parseScriptLine(line, ++number, int(m_terminals.size()));
        if (!parsed.error.isEmpty())
            errors.append(parsed.error);
        else if (parsed.command)
            commands.append(*parsed.command);
    }
    // A final newline does not start another line.
    m_lineCount = script.endsWith('\n') ? number - 1 : number;
    if (!errors.isEmpty()) {
        for (const QString &e : std::as_const(errors))
            warn(e);
        finish(kExitScriptError);
        return false;
    }
    m_queue += commands;
    scheduleStep();
    return true;
}

void ScriptRunner::addLine(const QByteArray &line)
{
    // Once finished, added lines are dropped, so nothing runs after quit, a failed expect or a
    // script error.
    if (m_finished)
        return;
    const ParsedLine parsed = parseScriptLine(line, ++m_lineCount, int(m_terminals.size()));
    if (!parsed.error.isEmpty()) {
        warn(parsed.error);
        finish(kExitScriptError);
        return;
    }
    if (parsed.command) {
        m_queue.append(*parsed.command);
        scheduleStep();
    }
}

void ScriptRunner::endInput()
{
    m_inputEnded = true;
    scheduleStep();
}

void ScriptRunner::scheduleStep()
{
    // Commands run from the event loop, never inside load() or addLine(), so a
    // quit on the first line still reaches a caller that starts the loop later.
    if (m_stepScheduled || m_finished)
        return;
    m_stepScheduled = true;
    QTimer::singleShot(0, this, &ScriptRunner::step);
}

void ScriptRunner::step()
{
    m_stepScheduled = false;
    while (!m_finished && !m_waiting && !m_queue.isEmpty())
        run(m_queue.takeFirst());
    // inputDone means every command of the ended input has run and no wait or expect is pending.
    if (!m_finished && !m_waiting && m_queue.isEmpty() && m_inputEnded) {
        m_inputEnded = false; // report once
        emit inputDone();
    }
}

QList<SimTerminal *> ScriptRunner::targets() const
{
    if (m_current == 0)
        return m_terminals;
    // value() yields a null pointer for an out-of-range index instead of failing; m_current comes
    // from a terminal command checked against the count.
    return {m_terminals.value(m_current - 1)};
}

QList<int> ScriptRunner::targetIndexes() const
{
    if (m_current != 0)
        return {m_current - 1};
    QList<int> all;
    for (int i = 0; i < m_terminals.size(); ++i)
        all.append(i);
    return all;
}

void ScriptRunner::sendTo(const ScriptCommand &cmd, SimTerminal *t)
{
    // A refused send only produces a warning; the script goes on.
    if (!t->send(cmd.bytes)) {
        warn(QStringLiteral("line %1: %2 is %3; nothing sent")
                 .arg(cmd.line)
                 .arg(t->name(),
                      t->isSilent() ? QStringLiteral("silent") : QStringLiteral("not connected")));
    }
}

void ScriptRunner::run(const ScriptCommand &cmd)
{
    using Kind = ScriptCommand::Kind;
    switch (cmd.kind) {
    case Kind::Terminal:
        m_current = cmd.terminal;
        return;
    case Kind::Send:
    case Kind::Key:
    case Kind::Card:
        for (SimTerminal *t : targets())
            sendTo(cmd, t);
        return;
    case Kind::Bio:
        for (const int i : targetIndexes()) {
            // Only a unit known to lack the module refuses; a terminal without a unit still gets
            // the bytes.
            if (m_units.at(i) && !m_units.at(i)->hasBiometric())
                warn(QStringLiteral("line %1: %2 has no biometric module; nothing sent")
                         .arg(cmd.line)
                         .arg(m_terminals.at(i)->name()));
            else
                sendTo(cmd, m_terminals.at(i));
        }
        return;
    case Kind::Printer:
        for (const int i : targetIndexes()) {
            if (!m_units.at(i) || !m_units.at(i)->setPrinterReply(cmd.printer))
                warn(QStringLiteral("line %1: %2 has no printer")
                         .arg(cmd.line)
                         .arg(m_terminals.at(i)->name()));
        }
        return;
    case Kind::Reboot:
        for (const int i : targetIndexes()) {
            int ms = cmd.ms;
            // A bare reboot uses the unit's own rebootMs, or kDefaultRebootMs for a terminal
            // without a unit.
            if (ms < 0)
                ms = m_units.at(i) ? m_units.at(i)->settings().rebootMs : kDefaultRebootMs;
            m_terminals.at(i)->restart(ms);
        }
        return;
    case Kind::Wait:
        m_waiting = true;
        m_timer.start(cmd.ms);
        return;
    case Kind::Expect:
        // Checking at once lets text already on the display, or received earlier, satisfy the
        // expect without new data; clear empties the received bytes but not the display.
        m_expect = cmd;
        m_waiting = true;
        m_timer.start(cmd.ms);
        checkExpect();
        return;
    case Kind::Silent:
        for (SimTerminal *t : targets())
            t->setSilent(cmd.on);
        return;
    case Kind::Reconnect:
        for (SimTerminal *t : targets())
            t->reconnect();
        return;
    case Kind::Disconnect:
        for (SimTerminal *t : targets())
            t->disconnectAndStayDown();
        return;
    case Kind::Dump:
        dump();
        return;
    case Kind::Clear:
        for (SimTerminal *t : targets())
            t->clearReceived();
        return;
    case Kind::Quit:
        finish(kExitOk);
        return;
    }
}

void ScriptRunner::checkExpect()
{
    if (!m_expect)
        return;
    // Every target must show the text, either on its display or in its received bytes; a single
    // target without it keeps the expect pending.
    for (SimTerminal *t : targets()) {
        if (!t->display().text().contains(m_expect->bytes) &&
            !t->received().contains(m_expect->bytes))
            return;
    }
    m_expect.reset();
    m_timer.stop();
    m_waiting = false;
    scheduleStep();
}

void ScriptRunner::expectTimedOut()
{
    QStringList missing;
    for (SimTerminal *t : targets()) {
        if (!t->display().text().contains(m_expect->bytes) &&
            !t->received().contains(m_expect->bytes))
            missing.append(t->name());
    }
    warn(QStringLiteral("line %1: expect \"%2\" not seen within %3 ms on %4")
             .arg(m_expect->line)
             .arg(QString::fromLatin1(m_expect->text))
             .arg(m_expect->ms)
             .arg(missing.join(QStringLiteral(", "))));
    m_expect.reset();
    m_waiting = false;
    // A timed-out expect ends the whole script with kExitExpectFailed, naming only the targets
    // that lacked the text.
    finish(kExitExpectFailed);
}

void ScriptRunner::finish(int code)
{
    // finished is emitted once, with the first code given; later calls change nothing.
    if (m_finished)
        return;
    m_finished = true;
    m_timer.stop();
    m_queue.clear();
    emit finished(code);
}

void ScriptRunner::dump()
{
    QByteArray text;
    for (SimTerminal *t : targets()) {
        const DisplayModel &d = t->display();
        text += t->name().toLatin1() + (t->isConnected() ? " connected" : " not connected");
        if (t->isSilent())
            text += ", silent";
        text += ", connections " + QByteArray::number(t->connectionCount()) + "\n";
        // The border is as wide as the display, so 20 columns give '+', twenty '-', then '+'.
        const QByteArray border = '+' + QByteArray(d.columns(), '-') + "+\n";
        text += border;
        for (const QByteArray &row : d.screen()) {
            // The display holds no control bytes; bytes above 0x7E are shown as
            // '?' so the frame stays aligned on any console.
            QByteArray shown = row;
            for (char &c : shown) {
                if (static_cast<unsigned char>(c) >= 0x80)
                    c = '?';
            }
            text += '|' + shown + "|\n";
        }
        text += border;
        text += "cursor " + QByteArray::number(d.cursorRow() + 1) + ',' +
                QByteArray::number(d.cursorColumn() + 1) + '\n';
        for (auto it = d.portLogs().cbegin(); it != d.portLogs().cend(); ++it)
            text += "port " + QByteArray(1, it.key()) + ": " + DecimalNotation::encode(it.value()) +
                    '\n';
        // The output port's codes by name: which LEDs and relays were switched, in order.
        const QByteArray outputs = d.portLog(Commands::kPortOutputs);
        if (!outputs.isEmpty())
            text += "outputs: " + OutputCodeNames(outputs) + '\n';
    }
    if (m_out) {
        m_out->write(text);
        // Only file devices are flushed; any other device is just written to.
        if (auto *file = qobject_cast<QFileDevice *>(m_out))
            file->flush();
    }
}

void ScriptRunner::warn(const QString &message)
{
    if (!m_err)
        return;
    m_err->write(message.toLocal8Bit() + '\n');
    if (auto *file = qobject_cast<QFileDevice *>(m_err))
        file->flush();
}
