// Program entry: parse the command line, set up the platform facilities, build
// the core and the main window (or the headless monitor) and run the event
// loop until it closes.

#include "app/batch_tool.h"
#include "app/command_line.h"
#include "app/demo_mode.h"
#include "app/headless_program.h"
#include "app/instance_lock.h"
#include "app/ping_command.h"
#include "app/termination_signals.h"
#include "app/tfm_varnelo.h"
#include "app/translations.h"
#include "app/udp_tool.h"
#include "core/varnelo_core.h"
#include "demo_terminals.h"
#include "netconfig/udp_window_state.h"
#include "peripherals/tfm_biometrico.h"
#include "peripherals/tfm_finger.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/icmp_echo.h"
#include "platform/local_addresses.h"
#include "platform/local_time_zone.h"
#include "platform/prompts.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char **argv)
{
    SettleLocalTimeZone();
    // Read before QApplication, which needs a display: --help, --version, --ping
    // and a mistyped option are answered on any machine.
    const CommandLine cmd = CommandLine::parse(CommandLine::argumentsOf(argc, argv));
    if (!cmd.error.isEmpty()) {
        std::fprintf(stderr, "varnelo: %s\n%s", qPrintable(cmd.error),
                     qPrintable(CommandLine::helpText()));
        return 2;
    }
    if (cmd.showHelp) {
        std::fputs(qPrintable(CommandLine::helpText()), stdout);
        return 0;
    }
    if (cmd.showVersion) {
        std::printf("varnelo %s\n", VARNELO_VERSION);
        return 0;
    }
    if (!cmd.ping.isEmpty())
        return PingCommand::runOnThisPc(cmd.ping);

    if (cmd.headless)
        return RunHeadless(cmd, argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("varnelo"));
    QApplication::setApplicationVersion(QStringLiteral(VARNELO_VERSION));
    InstallTranslations(app);

    Folders folders = Folders::make(cmd.dir);
    if (!folders.error.isEmpty()) {
        std::fprintf(stderr, "varnelo: %s\n", qPrintable(folders.error));
        return 1;
    }
    // The demo keeps to a folder of its own, set up before the window reads it.
    DemoMode demo;
    if (cmd.demo) {
        QString error;
        if (!demo.prepare(cmd.dir, folders.temp, &error)) {
            std::fprintf(stderr, "varnelo: %s\n", qPrintable(error));
            return 1;
        }
        folders.program = demo.programFolder();
    }

    QtPrompts prompts;
    // One program per folder, so that two never overwrite each other's settings.
    InstanceLock lock(folders);
    if (lock.acquire(prompts, folders) == InstanceLock::Outcome::Quit)
        return 0;
    SystemIcmpEcho icmp;
    SystemDesktop desktop;
    SystemHostInfo host;
    SystemClock clock;
    Platform platform{&prompts, &icmp, &desktop, &host, &clock, folders};

    // The main window first, then the fingerprint and biometric windows, which
    // stay hidden until a test shows them; the program ends with the main window.
    VarneloCore core(platform);
    TfmVarnelo window(core);
    prompts.setParent(&window);
    InstallUdpTool(window, core, std::make_shared<UdpWindowState>());
    InstallBatchTool(window, core);
    TfmFinger finger;
    TfmBiometrico biometrico;
    window.attachBiometricWindows(finger, biometrico);
    QObject::connect(&window, &TfmVarnelo::applicationEndRequested, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    // Ctrl+C, kill or the end of the session close the program the way its
    // window is closed by hand, so the settings and log lines of a close are
    // written and a demo's folder still goes.
    CloseOnTerminationSignals(window);
    window.show();
    if (cmd.demo) {
        QString error;
        if (!demo.start(window, DemoTerminals::kDefaultCount, &error)) {
            std::fprintf(stderr, "varnelo: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("varnelo: demo on port %u, settings in %s\n", unsigned(demo.port()),
                    qPrintable(QDir::toNativeSeparators(demo.programFolder())));
        std::fflush(stdout);
    }
    return QApplication::exec();
}
