// Renders the main window with two simulated terminals connected over loopback
// to a PNG file, on Qt's offscreen platform, for the documentation:
//
//   varnelo-screenshot docs/main-window.png
//
// Everything runs in temporary folders; nothing leaves 127.0.0.0/8.

#include "app/tfm_varnelo.h"
#include "platform/clock.h"
#include "platform/command_runner.h"
#include "platform/local_addresses.h"
#include "platform/prompts.h"
#include "server/terminal_server.h"
#include "sim_terminal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTcpServer>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// The ARP table a PC would list after talking to the two demonstration
// terminals: one inside the maker's range, one at the very start of it.
const QByteArray kDemoArpListing = "\r\nInterface: 127.0.0.1 --- 0x1\r\n"
                                   "  Endere\xe7o IP           Endere\xe7o f\xedsico       Tipo\r\n"
                                   "  127.0.0.5             02-a0-c1-d2-e1-23     din\xe2mico\r\n"
                                   "  127.0.0.6             06-c8-f0-00-00-00     din\xe2mico\r\n";

// Runs nothing; an "arp -a" redirected to a file gets the demonstration table.
class DemoCommandRunner final : public CommandRunner
{
public:
    bool runHidden(const QString &commandLine, int, bool) override { return act(commandLine); }
    bool startHidden(const QString &commandLine) override { return act(commandLine); }
    bool winExec(const QString &, bool) override { return false; }
    bool shellExecute(const QString &, bool) override { return false; }

private:
    static bool act(const QString &commandLine)
    {
        const qsizetype redirect = commandLine.indexOf(QLatin1Char('>'));
        if (!commandLine.contains(QLatin1String("arp -a")) || redirect < 0)
            return false;
        QString path = commandLine.mid(redirect).remove(QLatin1Char('>')).remove(QLatin1Char('"'));
        QFile file(path.trimmed());
        return file.open(QIODevice::WriteOnly) && file.write(kDemoArpListing) > 0;
    }
};

class DemoHost final : public HostInfo
{
public:
    [[nodiscard]] QStringList localAddresses() const override
    {
        return {QStringLiteral("192.168.0.10")};
    }
};

void waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: varnelo-screenshot FILE.png\n", stderr);
        return 2;
    }

    QTemporaryDir programDir;
    QTemporaryDir tempDir;
    Folders folders;
    folders.program = programDir.path() + QLatin1Char('/');
    folders.temp = tempDir.path() + QLatin1Char('/');
    QtPrompts prompts;
    DemoCommandRunner runner;
    DemoHost host;
    SystemClock clock;
    const Platform platform{&prompts, nullptr, &runner, &host, &clock, folders};

    QTcpServer probe;
    probe.listen(QHostAddress::AnyIPv4, 0);
    const quint16 port = probe.serverPort();
    probe.close();

    TfmVarnelo window(platform);
    window.findChild<QLineEdit *>(QStringLiteral("VPorta"))->setText(QString::number(port));
    window.show();
    window.server().BtIniciarClick();
    if (!window.server().isListening()) {
        std::fputs("varnelo-screenshot: the server did not start\n", stderr);
        return 1;
    }

    std::vector<std::unique_ptr<SimTerminal>> terminals;
    for (const char *source : {"127.0.0.5", "127.0.0.6"}) {
        SimTerminalSettings settings;
        settings.source = QHostAddress(QString::fromLatin1(source));
        settings.port = port;
        terminals.push_back(std::make_unique<SimTerminal>(settings));
        terminals.back()->start();
        const auto expected = static_cast<qsizetype>(terminals.size());
        waitFor([&] { return window.server().connections().size() == expected; }, 5000);
    }
    waitFor([] { return false; }, 200);

    if (window.server().connections().size() != 2) {
        std::fputs("varnelo-screenshot: the terminals did not connect\n", stderr);
        return 1;
    }
    if (!window.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "varnelo-screenshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
