#pragma once
// Runs script commands against the simulated terminals, one after another;
// waits and expects pause the script without blocking the event loop, so the
// terminals keep talking while a script waits.

#include "script.h"

#include <QIODevice>
#include <QList>
#include <QObject>
#include <QTimer>

class SimTerminal;
class SimUnit;

class ScriptRunner : public QObject
{
    Q_OBJECT

public:
    // out receives dump output, err the errors and warnings; neither is owned.
    ScriptRunner(QList<SimUnit *> units, QIODevice *out, QIODevice *err, QObject *parent = nullptr);
    // Bare terminals: every command but printer works; a reboot without a
    // time keeps them away for kDefaultRebootMs.
    ScriptRunner(QList<SimTerminal *> terminals, QIODevice *out, QIODevice *err,
                 QObject *parent = nullptr);

    static constexpr int kDefaultRebootMs = 3000;

    // A whole script: every line is checked first and nothing runs when any is
    // bad (each bad line is reported; finished(2) follows).
    bool load(const QByteArray &script);
    // One more line, as it arrives on standard input; a bad line ends the run.
    void addLine(const QByteArray &line);
    // No more lines will come.
    void endInput();

    [[nodiscard]] bool isFinished() const { return m_finished; }
    // Lines read so far (from load and addLine).
    [[nodiscard]] int lineCount() const { return m_lineCount; }

    static constexpr int kExitOk = 0;
    static constexpr int kExitExpectFailed = 1;
    static constexpr int kExitScriptError = 2;

signals:
    // quit, a bad line or a failed expect; the code is the exit status.
    void finished(int exitCode);
    // Every line ran, input ended, and no quit came: the terminals run on.
    void inputDone();

private:
    void scheduleStep();
    void step();
    void run(const ScriptCommand &cmd);
    void checkExpect();
    void expectTimedOut();
    void finish(int code);
    void dump();
    [[nodiscard]] QList<SimTerminal *> targets() const;
    [[nodiscard]] QList<int> targetIndexes() const;
    void sendTo(const ScriptCommand &cmd, SimTerminal *t);
    void warn(const QString &message);

    QList<SimTerminal *> m_terminals;
    QList<SimUnit *> m_units; // null for a bare terminal
    QIODevice *m_out;
    QIODevice *m_err;
    QList<ScriptCommand> m_queue;
    int m_current = 1; // 0: all terminals
    int m_lineCount = 0;
    bool m_inputEnded = false;
    bool m_finished = false;
    bool m_stepScheduled = false;
    bool m_waiting = false;
    std::optional<ScriptCommand> m_expect;
    QTimer m_timer;
};
