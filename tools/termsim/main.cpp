// varnelo-termsim: simulated terminals for training, demos and end-to-end tests.

#include "line_reader.h"
#include "net_config_listener.h"
#include "peripheral_ports.h"
#include "peripheral_devices.h"
#include "script_runner.h"
#include "sim_options.h"
#include "sim_terminal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int kExitCannotStart = 3;

void say(const QString &message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    std::fflush(stderr);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("varnelo-termsim"));

    const SimOptions options = SimOptions::parse(QCoreApplication::arguments());
    if (options.showHelp) {
        std::fputs(qPrintable(SimOptions::helpText()), stdout);
        return 0;
    }
    if (!options.error.isEmpty()) {
        say(QStringLiteral("varnelo-termsim: ") + options.error);
        say(QStringLiteral("Try varnelo-termsim --help."));
        return ScriptRunner::kExitScriptError;
    }

    QByteArray scriptText;
    if (!options.script.isEmpty() && options.script != QLatin1String("-")) {
        QFile file(options.script);
        if (!file.open(QIODevice::ReadOnly)) {
            say(QStringLiteral("varnelo-termsim: cannot read %1: %2")
                    .arg(options.script, file.errorString()));
            return ScriptRunner::kExitScriptError;
        }
        scriptText = file.readAll();
    }
    if (!options.logDir.isEmpty() && !QDir().mkpath(options.logDir)) {
        say(QStringLiteral("varnelo-termsim: cannot create the folder %1").arg(options.logDir));
        return kExitCannotStart;
    }

    if (!options.pictureDir.isEmpty() && !QDir().mkpath(options.pictureDir)) {
        say(QStringLiteral("varnelo-termsim: cannot create the folder %1").arg(options.pictureDir));
        return kExitCannotStart;
    }

    if (!options.recordDir.isEmpty() && !QDir().mkpath(options.recordDir)) {
        say(QStringLiteral("varnelo-termsim: cannot create the folder %1").arg(options.recordDir));
        return kExitCannotStart;
    }

    QList<SimTerminal *> terminals;
    for (int i = 0; i < options.sources.size(); ++i) {
        SimTerminalSettings s;
        s.number = i + 1;
        s.source = options.sources.at(i);
        s.server = options.server;
        s.port = options.port;
        s.rows = options.rows;
        s.columns = options.columns;
        s.protocol = options.protocol;
        s.reconnectDelayMs = options.reconnectDelayMs;
        s.logDir = options.logDir;
        s.recordDir = options.recordDir;
        s.configPassword = options.configPassword;
        auto *t = new SimTerminal(s, &app);
        QObject::connect(t, &SimTerminal::connected, t,
                         [t] { say(t->name() + QStringLiteral(": connected")); });
        QObject::connect(t, &SimTerminal::disconnected, t,
                         [t] { say(t->name() + QStringLiteral(": disconnected")); });
        QObject::connect(t, &SimTerminal::problem, t, &say);
        auto *ports = new PeripheralPorts(*t, options.pictureDir, t);
        QObject::connect(ports, &PeripheralPorts::problem, t, &say);
        if (!options.pictureDir.isEmpty()) {
            QObject::connect(ports, &PeripheralPorts::pictureReceived, t, [t, ports] {
                say(t->name() + QStringLiteral(": picture written to ") +
                    ports->picturePath(QStringLiteral("png")));
            });
        }
        if (options.configPort) {
            QString error;
            if (!t->enableConfigPort(23, &error)) {
                say(t->name() + QStringLiteral(": ") + error);
                return kExitCannotStart;
            }
        }
        if (!options.macs.isEmpty()) {
            auto *net = new NetConfigListener(
                *t, {options.macs.at(i), options.rebootMs, options.netApply, options.allowNetwork},
                t);
            QObject::connect(net, &NetConfigListener::problem, t, &say);
            QObject::connect(net, &NetConfigListener::accepted, t, [t] {
                say(t->name() + QStringLiteral(": network configuration taken, restarting"));
            });
            QObject::connect(net, &NetConfigListener::applied, t, [t](const NetConfigFields &f) {
                say(t->name() + QStringLiteral(": now %1, server %2:%3")
                                    .arg(f.ipLocal, f.ipRemote, f.portRemote));
            });
            QString error;
            if (!net->listen(&error)) {
                say(t->name() + QStringLiteral(": ") + error);
                return kExitCannotStart;
            }
        }
        PeripheralSettings devicesSettings = options.peripherals;
        if (i > 0)
            devicesSettings.serialDevice.clear();
        auto *devices = new PeripheralDevices(*t, devicesSettings, t);
        QString devicesError;
        if (!devices->start(&devicesError)) {
            say(t->name() + QStringLiteral(": ") + devicesError);
            return kExitCannotStart;
        }
        terminals.append(t);
    }

    QFile out;
    QFile err;
    if (!out.open(stdout, QIODevice::WriteOnly) || !err.open(stderr, QIODevice::WriteOnly)) {
        return kExitCannotStart;
    }
    ScriptRunner runner(terminals, &out, &err);
    QObject::connect(&runner, &ScriptRunner::finished, &app,
                     [](int code) { QCoreApplication::exit(code); });

    // A script file is checked whole before any terminal connects, so a typo
    // never leaves a half-run demo behind.
    if (!options.script.isEmpty() && options.script != QLatin1String("-")) {
        if (!runner.load(scriptText))
            return ScriptRunner::kExitScriptError;
        runner.endInput();
    }

    for (SimTerminal *t : std::as_const(terminals)) {
        QString error;
        if (!t->start(&error)) {
            say(error);
            return kExitCannotStart;
        }
    }

    LineReader stdinReader(STDIN_FILENO);
    if (options.script == QLatin1String("-")) {
        QObject::connect(&stdinReader, &LineReader::line, &runner, &ScriptRunner::addLine);
        QObject::connect(&stdinReader, &LineReader::finished, &runner, &ScriptRunner::endInput);
        stdinReader.start();
    }
    return app.exec();
}
