// Log.txt as connections come and go over loopback, the Log.csv export of the
// memo, and the error list of the code-reading cycle.

#include "server/code_reading.h"
#include "server/connection_list.h"
#include "server/log_exports.h"
#include "server_fixture.h"

#include <QDir>
#include <QFile>

namespace {

// A missing or unreadable file gives an empty array, so a test that expects content fails on the
// comparison.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class LogExportsTest : public ServerFixture
{
protected:
    // The base fixture must run first, because it builds the view, session, prompts, clock and
    // folder handed to LogExports; the fake view fills two of those parts.
    void SetUp() override
    {
        ServerFixture::SetUp();
        exports = std::make_unique<LogExports>(
            LogExports::Parts{view, view, session, prompts, clock, folder});
    }
    std::unique_ptr<LogExports> exports;
};

TEST_F(LogExportsTest, FirstConnectionCreatesLogTxtWithItsHeader)
{
    // The box must be ticked before the terminal connects, so the accepted connection is logged
    // and the new file gets its header first.
    view.createLog = true;
    connectTerminal();
    const QByteArray log = readFile(folder + "Log.txt");
    EXPECT_EQ(log, "Data/Hora                   Endere\xe7o IP                        Indice\r\n"
                   "02/01  03:04:05            127.0.0.5                      0\r\n");
}

TEST_F(LogExportsTest, CsvHasAnOpenAndAClosedConnection)
{
    LoopbackClient &first = connectTerminal(QStringLiteral("127.0.0.5"));
    Q_UNUSED(first);
    LoopbackClient &second = connectTerminal(QStringLiteral("127.0.0.6"));
    // Both terminals connect at 03:04:05. After 65 s the second closes at 03:05:10 with duration
    // 00:01:05, while the first stays open with its marker.
    clock.advance(65 * 1000);
    second.disconnect();
    // The export must wait for the server to drop the closed connection, or its memo line would
    // still read as open.
    ASSERT_TRUE(waitUntil([&] { return server->connections().size() == 1; }));
    exports->SalvarLogcsv1Click();
    EXPECT_EQ(
        readFile(folder + "Log.csv"),
        "Endere\xe7o IP;Data Conexao;Hora Conex\xe3o;Data Desconex\xe3o;Hora Desconex\xe3o\r\n"
        "127.0.0.5;02/01/26;03:04:05;------------;\r\n"
        "127.0.0.6;02/01/26;03:04:05;02/01/26;03:05:10;00:01:05;\r\n");
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(LogExportsTest, CsvOfAMemoWithOnlyItsHeaderHasOnlyItsOwn)
{
    view.memo = {ConnectionList::header()};
    exports->SalvarLogcsv1Click();
    EXPECT_EQ(
        readFile(folder + "Log.csv"),
        "Endere\xe7o IP;Data Conexao;Hora Conex\xe3o;Data Desconex\xe3o;Hora Desconex\xe3o\r\n");
}

TEST_F(LogExportsTest, CsvThatCannotBeWrittenSaysWhy)
{
    // A folder named Log.csv makes writing the file fail, which must raise one prompt captioned
    // Erro.
    QDir(folder).mkdir(QStringLiteral("Log.csv")); // a folder in the file's place
    view.memo = {ConnectionList::header()};
    exports->SalvarLogcsv1Click();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].caption, "Erro");
}

TEST_F(LogExportsTest, AcceptedEntryJoinsTheValidCodesAndIsNoLongerAnError)
{
    // Reception with terminator 13 makes each CR end a code, and the cycle click moves to Ciclo:1
    // awaiting a code. The first code, 456, becomes valid, and the different code 123 is listed as
    // an error stamped with date and time.
    view.receive = true;
    view.terminator = QStringLiteral("13");
    handler->edTerminadorChange();
    exports->lbCicloClick();
    EXPECT_EQ(view.cycle, "Ciclo:1");
    EXPECT_EQ(view.validCode, CodeReading::kAwaiting);
    LoopbackClient &terminal = connectTerminal();
    sendAndSettle(terminal, "456\r");
    sendAndSettle(terminal, "123\r");
    ASSERT_EQ(view.errors, QStringList({"02/01-03:04:- 123"}));

    // Accepting the selected entry adds 123 to the valid codes and the known codes, so sending the
    // same code again lists nothing.
    view.currentError = 0;
    exports->lbErroDblClick();
    EXPECT_EQ(view.validCode, "123+456");
    EXPECT_TRUE(view.errors.isEmpty());
    EXPECT_EQ(session.KnownCodes, QStringList({"456", "123"}));
    sendAndSettle(terminal, "123\r");
    EXPECT_TRUE(view.errors.isEmpty());
}

TEST_F(LogExportsTest, EscapeEmptiesTheListDeleteRemovesTheSelectedEntry)
{
    session.KnownCodes = {QStringLiteral("9")};
    view.errors = {QStringLiteral("a:- 1"), QStringLiteral("a:- 2"), QStringLiteral("a:- 3")};
    view.currentError = 1;
    // Delete removes only the selected entry. With no selection, or with another key, nothing
    // changes. Escape empties the list, and none of this touches the known codes.
    exports->lbErroKeyDown(Qt::Key_Delete);
    EXPECT_EQ(view.errors, QStringList({"a:- 1", "a:- 3"}));
    view.currentError = -1;
    exports->lbErroKeyDown(Qt::Key_Delete);
    EXPECT_EQ(view.errors.size(), 2);
    exports->lbErroKeyDown(Qt::Key_A);
    EXPECT_EQ(view.errors.size(), 2);
    exports->lbErroKeyDown(Qt::Key_Escape);
    EXPECT_TRUE(view.errors.isEmpty());
    EXPECT_EQ(session.KnownCodes, QStringList({"9"}));
}

TEST_F(LogExportsTest, StoppingACycleForgetsTheCodes)
{
    // The first click starts a cycle and the second stops it, resetting the caption and forgetting
    // the codes learned in between.
    exports->lbCicloClick();
    session.KnownCodes = {QStringLiteral("1")};
    exports->lbCicloClick();
    EXPECT_EQ(view.cycle, CodeReading::kCycleIdle);
    EXPECT_EQ(view.validCode, "");
    EXPECT_TRUE(session.KnownCodes.isEmpty());
}

TEST_F(LogExportsTest, LimparStartsTheCycleAfresh)
{
    view.cycle = QStringLiteral("Ciclo:5");
    view.validCode = QStringLiteral("1+2");
    view.errors = {QStringLiteral("x")};
    session.KnownCodes = {QStringLiteral("1"), QStringLiteral("2")};
    view.memo = {QStringLiteral("line")};
    // Limpar resets the cycle to 1 and also empties the memo and the error list.
    exports->Limpar2Click();
    EXPECT_EQ(view.cycle, "Ciclo:1");
    EXPECT_EQ(view.validCode, CodeReading::kAwaiting);
    EXPECT_TRUE(view.errors.isEmpty());
    EXPECT_TRUE(session.KnownCodes.isEmpty());
    EXPECT_TRUE(view.memo.isEmpty());
}

TEST_F(LogExportsTest, SavedErrorListGoesToAStampedFileAndEmpties)
{
    clock.set(QDateTime(QDate(2026, 11, 9), QTime(8, 7, 6)));
    view.errors = {QStringLiteral("09/11-08:07:- 123"), QStringLiteral("09/11-08:07:- ção")};
    exports->SalvarLog1Click();
    EXPECT_EQ(readFile(folder + "091126_0807_Log_Erro.txt"),
              "09/11-08:07:- 123\r\n09/11-08:07:- \xe7\xe3o\r\n");
    EXPECT_TRUE(view.errors.isEmpty());
}

TEST_F(LogExportsTest, ExportsInTheSameMinuteNeverReplaceEachOther)
{
    // Three saves 20 s apart fall at 08:07:06, :26 and :46, all in one minute, so the later files
    // get _2 and _3 instead of overwriting the first.
    clock.set(QDateTime(QDate(2026, 11, 9), QTime(8, 7, 6)));
    const QStringList batches[] = {{QStringLiteral("09/11-08:07:- 1")},
                                   {QStringLiteral("09/11-08:07:- 2")},
                                   {QStringLiteral("09/11-08:07:- 3")}};
    for (const QStringList &batch : batches) {
        view.errors = batch;
        exports->SalvarLog1Click();
        clock.advance(20000);
    }
    EXPECT_EQ(readFile(folder + "091126_0807_Log_Erro.txt"), "09/11-08:07:- 1\r\n");
    EXPECT_EQ(readFile(folder + "091126_0807_Log_Erro_2.txt"), "09/11-08:07:- 2\r\n");
    EXPECT_EQ(readFile(folder + "091126_0807_Log_Erro_3.txt"), "09/11-08:07:- 3\r\n");
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(LogExportsTest, ErrorListThatCannotBeSavedIsKept)
{
    // A second LogExports points at a folder that does not exist, so saving fails, one error
    // prompt appears and the list is kept.
    LogExports elsewhere(
        {view, view, session, prompts, clock, folder + QStringLiteral("missing/")});
    view.errors = {QStringLiteral("x")};
    elsewhere.SalvarLog1Click();
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].caption, "Erro");
    EXPECT_EQ(view.errors, QStringList({"x"}));
}

} // namespace
