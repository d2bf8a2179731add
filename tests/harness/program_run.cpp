/*
 * Starts the program and waits for it to end through waitUntil, so this thread's events keep
 * running meanwhile. It feeds the program any input, then closes its standard input. A failure to
 * start, a time-out (followed by a kill) or a crash leaves exitCode at -1 and puts the reason in
 * problem. Output and errors are read once the program has ended, in every case.
 */
#include "harness/program_run.h"

#include "harness/loopback_client.h"

#include <QFileInfo>
#include <QProcess>

ProgramRun runProgram(const QString &program, const QStringList &arguments,
                      const ProgramOptions &options)
{
    ProgramRun run;
    const QString name = QFileInfo(program).fileName();
    QProcess process;
    if (!options.environment.isEmpty())
        process.setProcessEnvironment(options.environment);
    process.start(program, arguments);
    // This wait ends as soon as the process leaves Starting; FailedToStart then separates a
    // program that could not be run from one that is running.
    if (!waitUntil([&] { return process.state() != QProcess::Starting; }, options.timeoutMs) ||
        process.error() == QProcess::FailedToStart) {
        run.problem = name + QStringLiteral(" did not start: ") + process.errorString();
        return run;
    }
    if (!options.input.isEmpty())
        process.write(options.input);
    // The channel is closed even when there is no input, so a program reading standard input gets
    // end-of-file instead of waiting for the time-out.
    process.closeWriteChannel();
    if (!waitUntil([&] { return process.state() == QProcess::NotRunning; }, options.timeoutMs)) {
        process.kill();
        waitUntil([&] { return process.state() == QProcess::NotRunning; }, options.timeoutMs);
        run.problem = QStringLiteral("%1 did not end within %2 ms").arg(name).arg(options.timeoutMs);
    } else if (process.exitStatus() != QProcess::NormalExit) {
        run.problem = name + QStringLiteral(" crashed");
    } else {
        run.exitCode = process.exitCode();
    }
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}
