// The whole road of one terminal through the product, in a lab of network
// namespaces with real ARP and ICMP: it connects and is greeted, is listed with
// its MAC and connection count, its key is shown and echoed, a display test
// reaches it, the poll times its echoes, its cable is cut and the poll drops
// it, and the memo and Log.txt keep the connection's times.

#include "harness/lab_product.h"
#include "harness/loopback_client.h"
#include "harness/widget_lookup.h"
#include "platform/cp1252.h"
#include "server/connection_list.h"
#include "server/log_file.h"
#include "server/terminal_server.h"
#include "sim_terminal.h"

#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Col = StatusGridModel::Column;

const QString kMac = QStringLiteral("02:b4:e6:00:10:01");

// Whether pass(t) holds for some whole second t from `from` to `to`: lines
// stamped by the real clock are checked against every second the event may
// have happened in.
bool atSomeSecond(const QDateTime &from, const QDateTime &to,
                  const std::function<bool(const QDateTime &)> &pass)
{
    const QDateTime first = from.addMSecs(-from.time().msec());
    for (QDateTime t = first; t <= to; t = t.addSecs(1)) {
        if (pass(t))
            return true;
    }
    return false;
}

TEST(LabRoad, OneTerminalFromConnectionToDropAndLog)
{
    SKIP_WITHOUT_LAB();
    LabNetwork lab(labScript(), 1, {kMac});
    ASSERT_TRUE(lab.error().isEmpty()) << lab.error().toStdString();
    const QString ip = lab.address(QStringLiteral("t1"));

    LabProduct product(lab.namespaceOf(QStringLiteral("pc")));
    START_LAB_PRODUCT(product, "PortaTCP=1001\r\nStatus=100\r\n");
    TfmVarnelo *window = &product.window();
    TerminalServer &server = product.core().server();
    StatusGridModel &grid = server.grid();
    auto *memo = findNamed<QPlainTextEdit>(window, "mmDados");
    ASSERT_NE(memo, nullptr);
    findNamed<QCheckBox>(window, "cbCriaLog")->click();
    findNamed<QCheckBox>(window, "cbRecebe")->click();
    server.BtIniciarClick();
    ASSERT_TRUE(server.isListening());

    // 1. The terminal connects from its own namespace.
    SimTerminalSettings settings;
    settings.source = QHostAddress(ip);
    settings.server = QHostAddress(lab.address(QStringLiteral("pc")));
    settings.port = 1001;
    settings.reconnectDelayMs = 60 * 1000; // once dropped, it stays away
    std::unique_ptr<SimTerminal> terminal;
    const QDateTime beforeConnect = product.clock().now();
    {
        ScopedNetworkNamespace inside(lab.namespaceOf(QStringLiteral("t1")));
        ASSERT_TRUE(inside.entered()) << inside.error().toStdString();
        terminal = std::make_unique<SimTerminal>(settings);
        QString error;
        ASSERT_TRUE(terminal->start(&error)) << error.toStdString();
    }
    ASSERT_TRUE(waitUntil([&] { return server.FindConnection(ip) >= 0; }, 10000));
    const QDateTime afterConnect = product.clock().now();

    // 2. Greeted with its address and the MAC the PC's ARP table learnt, and
    // listed with both and its first connection.
    ASSERT_TRUE(waitUntil([&] { return terminal->display().row(1).startsWith("02B4E6001001"); }))
        << terminal->display().text().constData();
    EXPECT_TRUE(terminal->display().row(0).startsWith(ip.toLatin1()));
    const int row = grid.FindGridRow(ip);
    ASSERT_GE(row, 0);
    EXPECT_EQ(grid.cell(row, Col::Mac), QStringLiteral("02B4E6001001"));
    EXPECT_EQ(grid.cell(row, Col::Count), QStringLiteral("001"));
    EXPECT_EQ(server.SelectedTerminal(), ip);
    auto *view = findNamed<QTableView>(window, "sgStatus");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(cellCorner(view, row, Col::Mac), QColor(Qt::white)) << "inside the maker's range";

    // 3. A key: shown in the memo, echoed to the display by its name.
    terminal->clearReceived();
    ASSERT_TRUE(terminal->send("\x1b[A"));
    ASSERT_TRUE(waitUntil([&] { return terminal->display().text().contains("SA "); }))
        << terminal->display().text().constData();
    EXPECT_TRUE(memo->toPlainText().contains(QStringLiteral("IP %1: chr(27)").arg(ip)))
        << memo->toPlainText().toStdString();

    // 4. "Limpar Display", then "Enviar" writes the memo's text on the display.
    findNamed<QPushButton>(window, "btLimpaDisplay")->click();
    ASSERT_TRUE(waitUntil([&] { return terminal->display().text().trimmed().isEmpty(); }))
        << terminal->display().text().constData();
    QByteArray memoText;
    for (const QString &line : memo->toPlainText().split(QLatin1Char('\n')))
        memoText += Cp1252::fromUnicode(line) + "\r\n";
    terminal->clearReceived();
    findNamed<QPushButton>(window, "BtEnvia")->click();
    ASSERT_TRUE(waitUntil([&] { return terminal->received() == memoText; }))
        << terminal->received().constData();
    EXPECT_FALSE(terminal->display().text().trimmed().isEmpty());

    // 5. The poll's echoes are answered within the first time-out.
    ASSERT_TRUE(waitUntil(
        [&] { return grid.cell(grid.FindGridRow(ip), Col::Ping).startsWith("TM[200]:00:"); },
        10000))
        << grid.cell(grid.FindGridRow(ip), Col::Ping).toStdString();

    // 6. Its cable is cut: no more echoes, while its TCP connection stays
    // open; the poll drops it after the widening time-outs.
    const QDateTime beforeCut = product.clock().now();
    ASSERT_EQ(QProcess::execute(labScript(), {"link", lab.name(), "t1", "down"}), 0);
    ASSERT_TRUE(waitUntil([&] { return server.FindConnection(ip) < 0; }, 30000))
        << grid.cell(0, Col::Ping).toStdString();
    const QDateTime afterDrop = product.clock().now();
    EXPECT_TRUE(terminal->isConnected()) << "the terminal never heard of it";

    // 7. The memo's line is closed with the time and the duration.
    const QStringList lines = memo->toPlainText().split(QLatin1Char('\n'));
    const auto found = std::find_if(lines.begin(), lines.end(), [&](const QString &l) {
        return l.startsWith(ip + QLatin1Char(' '));
    });
    const int line = int(found - lines.begin());
    ASSERT_NE(found, lines.end()) << memo->toPlainText().toStdString();
    EXPECT_FALSE(lines.at(line).contains(ConnectionList::kOpenMarker));
    EXPECT_TRUE(atSomeSecond(beforeConnect, afterConnect, [&](const QDateTime &opened) {
        return atSomeSecond(beforeCut, afterDrop, [&](const QDateTime &closed) {
            return lines.at(line) ==
                   ConnectionList::closeLine(ConnectionList::openLine(ip, opened), closed);
        });
    })) << lines.at(line).toStdString();

    // 8. Log.txt holds the connection and the disconnection.
    QFile file(product.folders().program + LogFile::kFileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray log = file.readAll();
    EXPECT_TRUE(atSomeSecond(beforeConnect, afterConnect, [&](const QDateTime &t) {
        return log.contains(Cp1252::fromUnicode(LogLines::accepted(t, ip, 0)) + "\r\n");
    })) << log.constData();
    EXPECT_TRUE(atSomeSecond(beforeCut, afterDrop, [&](const QDateTime &t) {
        return log.contains(Cp1252::fromUnicode(LogLines::disconnected(t, ip)) + "\r\n");
    })) << log.constData();
}

} // namespace
