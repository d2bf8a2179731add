// Terminals in a lab of network namespaces connect to the product running in
// the lab's pc namespace; the real ARP table gives their MACs, and the grid
// colours them by the maker's ranges.

#include "harness/lab_network.h"
#include "harness/lab_product.h"
#include "harness/loopback_client.h"
#include "server/terminal_server.h"
#include "sim_terminal.h"

#include <QTableView>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Col = StatusGridModel::Column;

TEST(LabGrid, TerminalsInAndAtTheStartOfTheMakersRangeAreWhiteAndYellow)
{
    SKIP_WITHOUT_LAB();
    // One MAC inside a range, one equal to a prefix followed by zeros.
    LabNetwork lab(labScript(), 2, {"02:a0:c1:d2:e1:23", "06:c8:f0:00:00:00"});
    ASSERT_TRUE(lab.error().isEmpty()) << lab.error().toStdString();

    // The whole product runs in the pc namespace: its server socket, and the
    // ARP listing read from the kernel's neighbour table there.
    LabProduct product(lab.namespaceOf(QStringLiteral("pc")));
    START_LAB_PRODUCT(product, "PortaTCP=1001\r\n");
    TfmVarnelo &window = product.window();
    product.core().server().BtIniciarClick();
    ASSERT_TRUE(product.core().server().isListening());

    std::vector<std::unique_ptr<SimTerminal>> terminals;
    for (const char *node : {"t1", "t2"}) {
        SimTerminalSettings settings;
        settings.source = QHostAddress(lab.address(QString::fromLatin1(node)));
        settings.server = QHostAddress(lab.address(QStringLiteral("pc")));
        settings.port = 1001;
        {
            // A terminal's socket belongs to the namespace it is made in; the
            // product's events are handled back in the pc namespace.
            ScopedNetworkNamespace inside(lab.namespaceOf(QString::fromLatin1(node)));
            ASSERT_TRUE(inside.entered()) << inside.error().toStdString();
            terminals.push_back(std::make_unique<SimTerminal>(settings));
            QString error;
            ASSERT_TRUE(terminals.back()->start(&error)) << error.toStdString();
        }
        // One at a time, so the grid order is known.
        ASSERT_TRUE(waitUntil(
            [&] { return product.core().server().connections().size() == qsizetype(terminals.size()); },
            10000));
    }

    StatusGridModel &grid = product.core().server().grid();
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.cell(0, Col::Ip), lab.address(QStringLiteral("t1")));
    EXPECT_EQ(grid.cell(0, Col::Mac), QStringLiteral("02A0C1D2E123"));
    EXPECT_EQ(grid.cell(1, Col::Ip), lab.address(QStringLiteral("t2")));
    EXPECT_EQ(grid.cell(1, Col::Mac), QStringLiteral("06C8F0000000"));
    EXPECT_TRUE(waitUntil([&] {
        return terminals.at(0)->display().row(1).startsWith("02A0C1D2E123");
    })) << "the greeting carries the MAC";

    auto *view = window.findChild<QTableView *>(QStringLiteral("sgStatus"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(cellCorner(view, 0, Col::Mac), QColor(Qt::white));
    EXPECT_EQ(cellCorner(view, 1, Col::Mac), QColor(Qt::yellow));
}

} // namespace
