// varnelo-termsim: simulated terminals for training, demos and end-to-end tests.

#include "line_reader.h"
#include "script_runner.h"
#include "sim_options.h"
#include "sim_unit.h"
#include "terminals_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <unistd.h>

namespace {

// Distinct from ScriptRunner::kExitScriptError: the input was fine but a folder, a port or a
// connection could not be set up.
constexpr int kExitCannotStart = 3;

void say(const QString &message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    // Flushed at once so each message is out before the process exits or waits in the event loop.
    std::fflush(stderr);
}

// The terminals the command line or its terminals file describes; nothing
// (every reason told) when the file cannot be read or has bad lines.
std::optional<QList<SimUnitSettings>> terminalsOf(const SimOptions &options)
{
    // Without a terminals file, the terminals come from the command-line options alone.
    if (options.terminalsFile.isEmpty())
        return options.commandLineUnits();
    QFile file(options.terminalsFile);
    if (!file.open(QIODevice::ReadOnly)) {
        say(QStringLiteral("varnelo-termsim: cannot read %1: %2")
                .arg(options.terminalsFile, file.errorString()));
        return std::nullopt;
    }
    const TerminalsFile parsed =
        ParseTerminalsFile(file.readAll(), options.terminalsFile, options.unitDefaults());
    // Every error line is reported, not just the first, before giving up.
    for (const QString &error : parsed.errors)
        say(error);
    if (!parsed.errors.isEmpty())
        return std::nullopt;
    return parsed.units;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("varnelo-termsim"));

    const SimOptions options = SimOptions::parse(QCoreApplication::arguments());
    // Help is checked before option errors, so --help prints the help text even when other options
    // are bad.
    if (options.showHelp) {
        std::fputs(qPrintable(SimOptions::helpText()), stdout);
        return 0;
    }
    if (!options.error.isEmpty()) {
        say(QStringLiteral("varnelo-termsim: ") + options.error);
        say(QStringLiteral("Try varnelo-termsim --help."));
        // Bad options and an unreadable terminals file end with the same code as a bad script.
        return ScriptRunner::kExitScriptError;
    }
    const auto settings = terminalsOf(options);
    if (!settings)
        return ScriptRunner::kExitScriptError;

    QByteArray scriptText;
    // "-" means the script comes from standard input, read line by line later; an empty name means
    // there is no script.
    if (!options.script.isEmpty() && options.script != QLatin1String("-")) {
        QFile file(options.script);
        if (!file.open(QIODevice::ReadOnly)) {
            say(QStringLiteral("varnelo-termsim: cannot read %1: %2")
                    .arg(options.script, file.errorString()));
            return ScriptRunner::kExitScriptError;
        }
        scriptText = file.readAll();
    }
    // Empty folder options are skipped; mkpath also creates missing parent folders.
    for (const QString &dir : {options.logDir, options.pictureDir, options.recordDir}) {
        if (!dir.isEmpty() && !QDir().mkpath(dir)) {
            say(QStringLiteral("varnelo-termsim: cannot create the folder %1").arg(dir));
            return kExitCannotStart;
        }
    }

    QList<SimUnit *> units;
    for (const SimUnitSettings &s : *settings) {
        // Parented to the application object, so the units are deleted with it.
        auto *unit = new SimUnit(s, &app);
        // The unit serves as the connection's context, so a unit's reports stop once it is
        // destroyed.
        QObject::connect(unit, &SimUnit::report, unit, &say);
        units.append(unit);
    }

    QFile out;
    QFile err;
    // The standard streams are wrapped as QFile devices for the runner.
    if (!out.open(stdout, QIODevice::WriteOnly) || !err.open(stderr, QIODevice::WriteOnly)) {
        return kExitCannotStart;
    }
    ScriptRunner runner(units, &out, &err);
    QObject::connect(&runner, &ScriptRunner::finished, &app,
                     [](int code) { QCoreApplication::exit(code); });

    // A script file is checked whole before any terminal opens a port or
    // connects, so a typo never leaves a half-run demo behind.
    if (!options.script.isEmpty() && options.script != QLatin1String("-")) {
        if (!runner.load(scriptText))
            return ScriptRunner::kExitScriptError;
        // The whole script is already loaded, so the runner is told no further lines will come.
        runner.endInput();
    }

    // Every unit opens before any unit starts, so one that cannot open stops the run before any
    // has started.
    for (SimUnit *unit : std::as_const(units)) {
        QString error;
        if (!unit->open(&error)) {
            say(error);
            return kExitCannotStart;
        }
    }
    for (SimUnit *unit : std::as_const(units)) {
        QString error;
        if (!unit->start(&error)) {
            say(error);
            return kExitCannotStart;
        }
    }

    // Created in every case but started only for "-", so standard input is left unread otherwise.
    LineReader stdinReader(STDIN_FILENO);
    if (options.script == QLatin1String("-")) {
        QObject::connect(&stdinReader, &LineReader::line, &runner, &ScriptRunner::addLine);
        QObject::connect(&stdinReader, &LineReader::finished, &runner, &ScriptRunner::endInput);
        stdinReader.start();
    }
    // Returns the code the runner passes to QCoreApplication::exit when it finishes.
    return app.exec();
}
