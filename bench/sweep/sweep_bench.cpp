// Runs one sweep of the finder thread over a /24, as the UDP window's "Pesq.
// Rede" does, on the PC's real ICMP echo, and prints how long it took until
// "Finalizado!". The caller (scripts/bench-sweep) watches the ARP table fill.
//
//   varnelo-sweep-bench BASE.    e.g. 10.231.0.  (sweeps .1 to .254)

#include "netconfig/thrd_find_term.h"
#include "netconfig/window_ping.h"
#include "platform/icmp_echo.h"
#include "platform/ipv4_text.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const QString base = args.value(1);
    if (args.size() != 2 || !base.endsWith(QLatin1Char('.')) ||
        !parseIpv4(base + QLatin1Char('0'))) {
        std::fprintf(stderr, "usage: varnelo-sweep-bench BASE.   (for example 10.231.0.)\n");
        return 2;
    }
    SystemIcmpEcho icmp;
    if (!icmp.unavailableReason().isEmpty()) {
        std::fprintf(stderr, "varnelo-sweep-bench: %s\n", qPrintable(icmp.unavailableReason()));
        return 1;
    }
    QProgressBar progress;
    QPlainTextEdit memo;
    auto ping = std::make_shared<WindowPing>(icmp);

    QElapsedTimer clock;
    int result = 1;
    QObject::connect(&memo, &QPlainTextEdit::textChanged, &app, [&] {
        if (memo.toPlainText() == QLatin1String("Finalizado!")) {
            std::printf("sweep %s1-254: Finalizado! after %lld ms\n", qPrintable(base),
                        clock.elapsed());
            result = 0;
            QApplication::quit();
        }
    });
    clock.start();
    // The thread frees itself once it ends; the pointer tells whether it has.
    QPointer<ThrdFindTerm> sweep = new ThrdFindTerm(&progress, ping, &memo, base, 1, 254);
    QObject::connect(sweep, &ThrdFindTerm::unavailable, &app, [](const QString &why) {
        std::fprintf(stderr, "varnelo-sweep-bench: %s\n", qPrintable(why));
        QApplication::quit();
    });
    sweep->start();
    QTimer::singleShot(30000, &app, [] { QApplication::quit(); }); // never hang a bench run
    QApplication::exec();
    delete sweep.data(); // stops and joins a sweep that is still running
    return result;
}
