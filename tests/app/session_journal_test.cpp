// The session journal of the main window, fed by real terminals on loopback,
// the status poll over a scripted echo and the test buttons; and the
// "Relatório" item that saves it.

#include "app/peripheral_components.h"
#include "harness/fake_icmp_echo.h"
#include "harness/main_window_fixture.h"
#include "peripherals/display_tests.h"
#include "report/session_journal.h"
#include "server/status_poller.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>

namespace {

// The ARP table the PC would hold: a terminal in the maker's range and one
// with the blank MAC of a prefix. Their last numbers differ, so that they do
// not share the poll's per-terminal slot.
const QList<ArpEntry> kArpTable =
    ArpEntries({{"127.0.0.5", "02-a0-c1-d2-e1-23"}, {"127.0.0.6", "06-c8-f0-00-00-00"}});

class SessionJournalTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        host.arp = kArpTable;
        echoService = &echo; // nobody answers unless told
        MainWindowTest::SetUp();
    }

    std::unique_ptr<LoopbackClient> connectFrom(const char *source)
    {
        auto client = std::make_unique<LoopbackClient>(QString::fromLatin1(source));
        EXPECT_TRUE(client->connectTo(port));
        const QString address = QString::fromLatin1(source);
        EXPECT_TRUE(waitUntil([&] {
            const SessionJournal::Terminal *t = journal().find(address);
            return t && t->connected;
        })) << source;
        return client;
    }

    const SessionJournal &journal() { return core->journal(); }
    const SessionJournal::Terminal &terminal(const char *address)
    {
        static const SessionJournal::Terminal none;
        const SessionJournal::Terminal *t = journal().find(QString::fromLatin1(address));
        EXPECT_NE(t, nullptr) << address;
        return t ? *t : none;
    }

    // Poll ticks, one after the other, until the condition holds.
    bool pollUntil(const std::function<bool()> &cond)
    {
        StatusPoller &poller = core->poller();
        for (int tick = 0; tick < 20 && !cond(); ++tick) {
            clock.advance(2000);
            poller.tmStatusTimer();
            if (!waitUntil([&] { return !poller.tickRunning(); }, 5000))
                return false;
        }
        return cond();
    }

    FakeIcmpEcho echo;
};

TEST_F(SessionJournalTest, ConnectionsDataEchoesDropsAndTestsAreRecorded)
{
    openListening();
    echo.setAnswered(QStringLiteral("127.0.0.5"), 7);
    const QDateTime start = clock.now();
    auto answering = connectFrom("127.0.0.5");
    auto silent = connectFrom("127.0.0.6");
    answering->send("123\r");
    ASSERT_TRUE(waitUntil([&] { return terminal("127.0.0.5").bytesReceived == 4; }));

    ASSERT_TRUE(pollUntil([&] { return !terminal("127.0.0.6").connected; }));
    ASSERT_TRUE(silent->waitForDisconnect());

    const SessionJournal::Terminal &a = terminal("127.0.0.5");
    EXPECT_EQ(a.mac, "02A0C1D2E123");
    EXPECT_TRUE(a.macInMakerRange);
    EXPECT_EQ(a.firstSeen, start);
    EXPECT_GT(a.lastSeen, start);
    EXPECT_EQ(a.connections, 1);
    EXPECT_EQ(a.drops, 0);
    EXPECT_GE(a.echoes.answered, 1);
    EXPECT_EQ(a.echoes.missed, 0);
    EXPECT_EQ(a.echoes.minMs, 7);
    EXPECT_EQ(a.echoes.averageMs(), 7);
    EXPECT_EQ(a.echoes.maxMs, 7);

    const SessionJournal::Terminal &b = terminal("127.0.0.6");
    EXPECT_EQ(b.mac, "06C8F0000000");
    EXPECT_FALSE(b.macInMakerRange) << "a prefix followed by zeros is a blank MAC";
    EXPECT_EQ(b.drops, 1);
    EXPECT_GE(b.echoes.missed, 1);
    EXPECT_EQ(b.echoes.answered, 0);
    EXPECT_FALSE(b.connected);

    // The first terminal is the selected one: the buttons' tests go to it.
    named<QPushButton>("btVermelho")->click();
    named<QPushButton>("btLimpaDisplay")->click();
    ASSERT_TRUE(answering->waitForData("\x1b[?24c"));
    ASSERT_EQ(terminal("127.0.0.5").tests.size(), 2);
    EXPECT_EQ(terminal("127.0.0.5").tests[0].test, SessionJournal::Test::Outputs);
    EXPECT_EQ(terminal("127.0.0.5").tests[0].outcome, SessionJournal::Outcome::Sent);
    EXPECT_EQ(terminal("127.0.0.5").tests[0].detail, "Vermelho");
    EXPECT_EQ(terminal("127.0.0.5").tests[1].test, SessionJournal::Test::Display);
    EXPECT_EQ(terminal("127.0.0.5").tests[1].detail, "Limpar display");

    // The periodic display test, tick after tick: one entry with its count.
    named<QCheckBox>("cbTimerDisplay")->click();
    window->peripherals().display().tmPerifericoTimer();
    window->peripherals().display().tmPerifericoTimer();
    named<QCheckBox>("cbTimerDisplay")->click();
    ASSERT_EQ(terminal("127.0.0.5").tests.size(), 3);
    EXPECT_EQ(terminal("127.0.0.5").tests[2].test, SessionJournal::Test::Display);
    EXPECT_EQ(terminal("127.0.0.5").tests[2].count, 2);
    EXPECT_EQ(terminal("127.0.0.5").tests[2].detail, QStringLiteral("Teste periódico do display"));

    // Leaving and coming back is a second connection of the same terminal.
    answering->disconnect();
    ASSERT_TRUE(waitUntil([&] { return !terminal("127.0.0.5").connected; }));
    auto again = connectFrom("127.0.0.5");
    EXPECT_EQ(terminal("127.0.0.5").connections, 2);
    EXPECT_EQ(journal().terminals().size(), 2);
}

TEST_F(SessionJournalTest, ReportItemSavesPdfAndCsvOrSaysWhyNot)
{
    openListening();
    auto terminalClient = connectFrom("127.0.0.5");
    QAction *item = named<QAction>("Relatorio1");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Relatório"));

    // Cancelled: nothing written, nothing said.
    item->trigger();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].kind, ShownPrompt::Kind::SaveFile);
    EXPECT_EQ(prompts.shown[0].caption, QStringLiteral("Relatório"));
    EXPECT_TRUE(prompts.shown[0].initialText.startsWith(folders.program));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    prompts.fileAnswers.enqueue(dir.filePath("Obra.pdf"));
    item->trigger();
    ASSERT_EQ(prompts.shown.size(), 3);
    EXPECT_EQ(prompts.shown[2].icon, Prompts::Icon::Information);
    EXPECT_EQ(prompts.shown[2].text, QStringLiteral("Relatório gravado:\r%1\r%2")
                                         .arg(QDir::toNativeSeparators(dir.filePath("Obra.pdf")),
                                              QDir::toNativeSeparators(dir.filePath("Obra.csv"))));
    QFile pdf(dir.filePath("Obra.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    QFile csv(dir.filePath("Obra.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = csv.readAll().split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[1].startsWith("127.0.0.5;02A0C1D2E123;Sim;")) << lines[1].constData();

    // A folder that cannot be written: an error naming the file, never success.
    QFile blocker(dir.filePath("arquivo"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    prompts.fileAnswers.enqueue(dir.filePath("arquivo/Obra"));
    item->trigger();
    ASSERT_EQ(prompts.shown.size(), 5);
    EXPECT_EQ(prompts.shown[4].caption, QStringLiteral("Erro"));
    EXPECT_EQ(prompts.shown[4].icon, Prompts::Icon::Error);
    EXPECT_TRUE(prompts.shown[4].text.startsWith(
        QStringLiteral("Não foi possível gravar o relatório em:\r") +
        QDir::toNativeSeparators(dir.filePath("arquivo/Obra.pdf"))))
        << prompts.shown[4].text.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("arquivo/Obra.csv")));
}

} // namespace
