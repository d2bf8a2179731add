// A terminal in the lab loses its network link: its TCP connection stays open,
// but it no longer answers pings, and the product's poll drops it after the
// time-out ladder while the window goes on handling events.

#include "harness/lab_network.h"
#include "harness/lab_product.h"
#include "harness/loopback_client.h"
#include "server/connection_list.h"
#include "server/status_poller.h"
#include "server/terminal_server.h"
#include "sim_terminal.h"

#include <QPlainTextEdit>
#include <QProcess>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Col = StatusGridModel::Column;

TEST(LabStatusPoll, TerminalWhoseLinkGoesDownIsDroppedWhileTheWindowKeepsAnswering)
{
    SKIP_WITHOUT_LAB();
    LabNetwork lab(labScript(), 1);
    ASSERT_TRUE(lab.error().isEmpty()) << lab.error().toStdString();
    const QString t1 = lab.address(QStringLiteral("t1"));

    LabProduct product(lab.namespaceOf(QStringLiteral("pc")));
    START_LAB_PRODUCT(product, "PortaTCP=1001\r\nStatus=100\r\n");
    TfmVarnelo &window = product.window();
    product.core().server().BtIniciarClick();
    ASSERT_TRUE(product.core().server().isListening());

    SimTerminalSettings settings;
    settings.source = QHostAddress(t1);
    settings.server = QHostAddress(lab.address(QStringLiteral("pc")));
    settings.port = 1001;
    settings.reconnectDelayMs = 60 * 1000;
    std::unique_ptr<SimTerminal> terminal;
    {
        ScopedNetworkNamespace inside(lab.namespaceOf(QStringLiteral("t1")));
        ASSERT_TRUE(inside.entered()) << inside.error().toStdString();
        terminal = std::make_unique<SimTerminal>(settings);
        QString error;
        ASSERT_TRUE(terminal->start(&error)) << error.toStdString();
    }
    ASSERT_TRUE(waitUntil([&] { return product.core().server().FindConnection(t1) >= 0; }, 10000));

    // While the link is up the terminal answers quickly and stays at 200 ms.
    StatusGridModel &grid = product.core().server().grid();
    ASSERT_TRUE(waitUntil(
        [&] {
            const int row = grid.FindGridRow(t1);
            return row >= 0 && grid.cell(row, Col::Ping).startsWith(QStringLiteral("TM[200]:00:"));
        },
        10000));

    // The window's own timer keeps ticking while echoes are out.
    StatusPoller &poller = product.core().poller();
    int ticksDuringPoll = 0;
    QTimer ui;
    QObject::connect(&ui, &QTimer::timeout, [&] {
        if (poller.tickRunning())
            ++ticksDuringPoll;
    });
    ui.start(20);

    const int down = QProcess::execute(labScript(), {QStringLiteral("link"), lab.name(),
                                                     QStringLiteral("t1"), QStringLiteral("down")});
    ASSERT_EQ(down, 0);
    // 200 + 400 + 600 + 800 + 1000 ms of echoes and five poll intervals.
    ASSERT_TRUE(waitUntil([&] { return product.core().server().FindConnection(t1) < 0; }, 30000))
        << "column 3: " << grid.cell(0, Col::Ping).toStdString();
    ui.stop();

    EXPECT_GE(ticksDuringPoll, 50) << "the window answered while echoes were out";
    const QString memo =
        window.findChild<QPlainTextEdit *>(QStringLiteral("mmDados"))->toPlainText();
    EXPECT_TRUE(memo.contains(t1));
    EXPECT_FALSE(memo.contains(ConnectionList::kOpenMarker)) << memo.toStdString();
    EXPECT_TRUE(terminal->isConnected()) << "the terminal never heard of it: its cable is cut";
}

} // namespace
