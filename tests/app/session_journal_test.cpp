// The session journal of the main window: the test buttons' entries, and the
// "Relatório" item that saves it. What the core records of connections, data,
// echoes and drops is shown against the core alone
// (tests/server/core_journal_test.cpp).

#include "app/peripheral_components.h"
#include "harness/fake_icmp_echo.h"
#include "harness/journal_entries.h"
#include "harness/main_window_fixture.h"
#include "harness/server_grid.h"
#include "peripherals/display_tests.h"
#include "report/session_journal.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>

namespace {

class SessionJournalTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        // Set before the base SetUp, which runs last, so the ARP table and the echo service are in
        // place while it runs.
        host.arp = kLoopbackArpTable;
        echoService = &echo; // nobody answers unless told
        MainWindowTest::SetUp();
    }

    std::unique_ptr<LoopbackClient> connectFrom(const char *source)
    {
        return connectJournaled(journal(), source, port);
    }

    const SessionJournal &journal() { return core->journal(); }
    // Looks the entry up by address in the core's journal and returns a reference to it.
    const SessionJournal::Terminal &terminal(const char *address)
    {
        return journalEntry(journal(), address);
    }

    FakeIcmpEcho echo;
};

TEST_F(SessionJournalTest, TestButtonsAreRecordedForTheSelectedTerminal)
{
    openListening();
    auto answering = connectFrom("127.0.0.5");
    auto other = connectFrom("127.0.0.7");

    // The first terminal is the selected one: the buttons' tests go to it.
    named<QPushButton>("btVermelho")->click();
    named<QPushButton>("btLimpaDisplay")->click();
    // These bytes arrive only after both clicks have reached the first terminal, so both entries
    // are in the journal before they are counted.
    ASSERT_TRUE(answering->waitForData("\x1b[?24c"));
    ASSERT_EQ(terminal("127.0.0.5").tests.size(), 2);
    EXPECT_EQ(terminal("127.0.0.5").tests[0].test, SessionJournal::Test::Outputs);
    EXPECT_EQ(terminal("127.0.0.5").tests[0].outcome, SessionJournal::Outcome::Sent);
    EXPECT_EQ(terminal("127.0.0.5").tests[0].detail, "Vermelho");
    EXPECT_EQ(terminal("127.0.0.5").tests[1].test, SessionJournal::Test::Display);
    EXPECT_EQ(terminal("127.0.0.5").tests[1].detail, "Limpar display");

    // The periodic display test, tick after tick: one entry with its count.
    named<QCheckBox>("cbTimerDisplay")->click();
    // The timer slot is called directly twice instead of waiting on the timer; unchecking the box
    // closes the run as a single entry with a count of 2.
    window->peripherals().display().tmPerifericoTimer();
    window->peripherals().display().tmPerifericoTimer();
    named<QCheckBox>("cbTimerDisplay")->click();
    ASSERT_EQ(terminal("127.0.0.5").tests.size(), 3);
    EXPECT_EQ(terminal("127.0.0.5").tests[2].test, SessionJournal::Test::Display);
    EXPECT_EQ(terminal("127.0.0.5").tests[2].count, 2);
    EXPECT_EQ(terminal("127.0.0.5").tests[2].detail, QStringLiteral("Teste periódico do display"));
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
    // No file answer is queued, so the save dialog comes back cancelled: one prompt, no files and
    // no message.
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].kind, ShownPrompt::Kind::SaveFile);
    EXPECT_EQ(prompts.shown[0].caption, QStringLiteral("Relatório"));
    EXPECT_TRUE(prompts.shown[0].initialText.startsWith(folders.program));

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Only the PDF name is given; the CSV takes the same name and folder with its own extension.
    prompts.fileAnswers.enqueue(dir.filePath("Obra.pdf"));
    item->trigger();
    // Two more prompts: the save dialog and the information message.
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
    // Five prompts: the earlier three, then this save dialog and the error.
    ASSERT_EQ(prompts.shown.size(), 5);
    EXPECT_EQ(prompts.shown[4].caption, QStringLiteral("Erro"));
    EXPECT_EQ(prompts.shown[4].icon, Prompts::Icon::Error);
    EXPECT_TRUE(prompts.shown[4].text.startsWith(
        QStringLiteral("Não foi possível gravar o relatório em:\r") +
        QDir::toNativeSeparators(dir.filePath("arquivo/Obra.pdf"))))
        << prompts.shown[4].text.toStdString();
    // Once the PDF fails, no CSV is written either.
    EXPECT_FALSE(QFile::exists(dir.filePath("arquivo/Obra.csv")));
}

} // namespace
