#include "app/headless_program.h"

#include "app/command_line.h"
#include "app/instance_lock.h"
#include "app/termination_signals.h"
#include "core/varnelo_core.h"
#include "headless/headless_monitor.h"
#include "headless/line_writer.h"
#include "headless/notice_prompts.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/icmp_echo.h"
#include "platform/local_addresses.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <unistd.h>

int RunHeadless(const CommandLine &cmd, int &argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("varnelo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VARNELO_VERSION));

    const Folders folders = Folders::make(cmd.dir);
    if (!folders.error.isEmpty()) {
        std::fprintf(stderr, "varnelo: %s\n", qPrintable(folders.error));
        return 1;
    }
    // A reader of standard output that goes away must not end the program
    // with SIGPIPE; one that stops reading must not stall it (LineWriter).
    std::signal(SIGPIPE, SIG_IGN);
    LineWriter standardOutput(STDOUT_FILENO);
    SystemClock clock;
    EventOutput out([&standardOutput](const QByteArray &line) { return standardOutput.tryWrite(line); },
                    clock);
    // What a window would show in a box becomes a notice line; a question
    // (another program holding the folder) is answered No.
    NoticePrompts prompts([&out](const QString &caption, const QString &text) {
        out.monitor(QStringLiteral("notice"), caption + QStringLiteral(": ") + text);
    });
    Folders lockedFolders = folders;
    InstanceLock lock(lockedFolders);
    if (lock.acquire(prompts, lockedFolders) != InstanceLock::Outcome::Owner) {
        std::fprintf(stderr, "varnelo: another Varnelo uses %s\n", qPrintable(folders.program));
        return 1;
    }
    SystemIcmpEcho icmp;
    SystemDesktop desktop;
    SystemHostInfo host;
    const Platform platform{&prompts, &icmp, &desktop, &host, &clock, folders};

    VarneloCore core(platform);
    HeadlessMonitor monitor(core, out,
                            HeadlessMonitor::Options{cmd.port, cmd.metricsAddress, cmd.metricsPort});
    QObject::connect(&monitor, &HeadlessMonitor::finished, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    TerminationSignals stopOnSignal([&monitor] { monitor.stop(); });
    QString error;
    if (!monitor.start(&error)) {
        std::fprintf(stderr, "varnelo: %s\n", qPrintable(error));
        return 1;
    }
    return QCoreApplication::exec();
}
