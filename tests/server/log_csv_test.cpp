/*
 * Checks LogCsv, which turns memo lines into semicolon-separated CP1252 CSV rows ending in CRLF,
 * and ErrorListExport's file name and text.
 */
#include "platform/cp1252.h"
#include "server/connection_list.h"
#include "server/log_csv.h"

#include <gtest/gtest.h>

namespace {

const QDateTime kConnected(QDate(2026, 1, 2), QTime(3, 4, 5));

TEST(LogCsv, OpenConnectionKeepsItsMarkerAsFourthField)
{
    const QString line = ConnectionList::openLine(QStringLiteral("127.0.0.5"), kConnected);
    EXPECT_EQ(LogCsv::line(line), "127.0.0.5;02/01/26;03:04:05;------------;");
}

TEST(LogCsv, ClosedConnectionGivesSixFields)
{
    const QString open = ConnectionList::openLine(QStringLiteral("192.168.100.200"), kConnected);
    // 3723 seconds is 1 h 2 min 3 s, so the close time is 04:06:08 and the duration field is
    // 01:02:03.
    const QString closed = ConnectionList::closeLine(open, kConnected.addSecs(3723));
    EXPECT_EQ(LogCsv::line(closed),
              "192.168.100.200;02/01/26;03:04:05;02/01/26;04:06:08;01:02:03;");
}

TEST(LogCsv, EveryLineEndsInSemicolon)
{
    EXPECT_EQ(LogCsv::line(QStringLiteral("IP 10.0.0.7: 1234")), "IP 10.0.0.7: 1234;");
    // Two leading spaces become an empty first field, while the single spaces inside the first
    // example stay. An empty line still ends in a semicolon.
    EXPECT_EQ(LogCsv::line(QStringLiteral("  lead")), ";lead;");
    EXPECT_EQ(LogCsv::line(QString()), ";");
}

TEST(LogCsv, DocumentSkipsTheMemoHeader)
{
    const QStringList memo{ConnectionList::header(),
                           ConnectionList::openLine(QStringLiteral("127.0.0.5"), kConnected)};
    // The memo's own header line is replaced by the CSV header; ç and ã are the CP1252 bytes E7
    // and E3.
    EXPECT_EQ(
        LogCsv::document(memo),
        "Endere\xe7o IP;Data Conexao;Hora Conex\xe3o;Data Desconex\xe3o;Hora Desconex\xe3o\r\n"
        "127.0.0.5;02/01/26;03:04:05;------------;\r\n");
    EXPECT_EQ(LogCsv::document({ConnectionList::header()}),
              Cp1252::fromUnicode(LogCsv::header()) + "\r\n");
    EXPECT_EQ(LogCsv::document({}), Cp1252::fromUnicode(LogCsv::header()) + "\r\n");
}

TEST(ErrorListExport, NamedAfterTheMomentOneEntryPerLine)
{
    // The name is day, month, two-digit year, an underscore, then hour and minute; the seconds are
    // dropped.
    EXPECT_EQ(ErrorListExport::fileName(QDateTime(QDate(2026, 11, 9), QTime(8, 7, 6))),
              "091126_0807_Log_Erro.txt");
    EXPECT_EQ(ErrorListExport::document(
                  {QStringLiteral("09/11-08:07:- 123"), QStringLiteral("09/11-08:07:- ção")}),
              "09/11-08:07:- 123\r\n09/11-08:07:- \xe7\xe3o\r\n");
}

} // namespace
