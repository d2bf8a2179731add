// The ARP table window: its listing with the maker's lines in blue, its place
// on the screen, and a click handing a terminal to the UDP window.

#include "netconfig/tfm_arp.h"
#include "harness/pump.h"
#include "udp_window_fixture.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextEdit>

namespace {

// The MACs are given in lowercase with dashes, and the listing shows them as twelve uppercase hex
// digits.
const QList<ArpEntry> kTable =
    ArpEntries({{"192.168.0.1", "00-1a-2b-3c-4d-5e"}, {"192.168.0.77", "02-b4-e6-12-34-56"}});

class ArpWindowTest : public UdpWindowTest
{
protected:
    QTextEdit *richEdit(TfmARP *arp) { return findNamed<QTextEdit>(arp, "RichEdit1"); }
    QTextBlock block(TfmARP *arp, int n) { return richEdit(arp)->document()->findBlockByNumber(n); }
    QColor colourOf(const QTextBlock &b)
    {
        // Reads the foreground colour of the block's first fragment only.
        return b.begin().fragment().charFormat().foreground().color();
    }
    // Clicks the middle of a line of the listing.
    void clickLine(TfmARP *arp, int n)
    {
        QTextCursor c(block(arp, n));
        const QRect r = richEdit(arp)->cursorRect(c);
        // At a line's start, cursorRect is a thin caret box, and moving 5 px right puts the point
        // inside the line's first characters.
        arp->RichEdit1MouseDown(r.center() + QPoint(5, 0));
    }
};

TEST_F(ArpWindowTest, ListsTheTableWithTheMakersTerminalsInBlue)
{
    m_host.arp = kTable;
    open("192.168.0.50", "02B4E6123456");
    w<QPushButton>("btArp")->click();
    TfmARP *arp = m_window->arpWindow();
    ASSERT_NE(arp, nullptr);
    EXPECT_EQ(arp->windowTitle(), "Quorvel Tecnologia");
    arp->FormActivate();
    // The listing opens with the host's interface addresses, then a blank line and column
    // headings, then one line per table entry.
    const QStringList lines = richEdit(arp)->toPlainText().split('\n');
    EXPECT_EQ(
        lines,
        (QStringList{"Interface:", "192.168.0.10", "10.0.0.5", "", "      IP                  MAC",
                     "  192.168.0.1         001A2B3C4D5E", "  192.168.0.77        02B4E6123456"}));
    // Of the two entries, only the terminal's MAC line is blue.
    EXPECT_NE(colourOf(block(arp, 5)), QColor(Qt::blue));
    EXPECT_EQ(colourOf(block(arp, 6)), QColor(Qt::blue));

    const QRect area = arp->screen()->availableGeometry();
    // The window is placed in the bottom-right corner of the screen's available area.
    EXPECT_EQ(arp->frameGeometry().right(), area.right());
    EXPECT_EQ(arp->frameGeometry().bottom(), area.bottom());
}

TEST_F(ArpWindowTest, FailedListingSaysSoAndTheNextActivationRetries)
{
    m_host.arp.reset();
    open("192.168.0.50", "02B4E6123456");
    TfmARP *arp = m_window->arpWindow();
    // A reset table makes the listing fail and the failure text is shown. The next FormActivate
    // builds the listing again.
    arp->FormActivate();
    EXPECT_TRUE(
        richEdit(arp)->toPlainText().endsWith(QStringLiteral("Não foi possivel criar tabela!")));
    m_host.arp = kTable;
    arp->FormActivate();
    EXPECT_TRUE(richEdit(arp)->toPlainText().endsWith("02B4E6123456"));
}

TEST_F(ArpWindowTest, ClickCopiesTheTerminalIntoTheUdpWindow)
{
    m_host.arp = kTable;
    open("10.0.0.9", "02B4E6");
    TfmARP *arp = m_window->arpWindow();
    arp->resize(500, 400);
    arp->FormActivate();
    clickLine(arp, 6);
    // Clicking an entry copies its address and MAC. The remote address becomes the PC's address on
    // the same 192.168.0 network.
    EXPECT_EQ(w<QLineEdit>("edIPLOCAL")->text(), "192.168.0.77");
    EXPECT_EQ(w<QLineEdit>("edMAC")->text(), "02B4E6123456");
    EXPECT_EQ(w<QLabel>("Label1")->text(), "MAC Address:12");
    EXPECT_EQ(w<QComboBox>("cbIP_Remoto")->currentText(), "192.168.0.10")
        << "the PC's address on the terminal's network";

    clickLine(arp, 0); // "Interface:" has no second word
    // The first word of the clicked line becomes the local address even when it is not an address.
    // The MAC and remote address keep their values.
    EXPECT_EQ(w<QLineEdit>("edIPLOCAL")->text(), "Interface:");
    EXPECT_EQ(w<QLineEdit>("edMAC")->text(), "02B4E6123456");
    EXPECT_EQ(w<QComboBox>("cbIP_Remoto")->currentText(), "192.168.0.10") << "the first address";
}

TEST_F(ArpWindowTest, ClosingTheUdpWindowClosesTheArpWindow)
{
    open("192.168.0.50", "02B4E6123456");
    w<QPushButton>("btArp")->click();
    QPointer<TfmARP> arp = m_window->arpWindow();
    ASSERT_TRUE(arp);
    m_window->close();
    // Closing the UDP window deletes both windows once deferred deletions are processed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(arp.isNull());
    EXPECT_TRUE(m_window.isNull());
}

} // namespace
