#include "server/connection_list.h"

#include <gtest/gtest.h>

namespace {

struct OverwriteCase
{
    const char *name;
    const char *line;
    int column;
    const char *text;
    const char *expected;
};

void PrintTo(const OverwriteCase &c, std::ostream *os)
{
    *os << c.name;
}

class OverwriteAtTable : public ::testing::TestWithParam<OverwriteCase>
{
};

TEST_P(OverwriteAtTable, ReplacesOneForOneAndKeepsTheLength)
{
    const OverwriteCase &c = GetParam();
    EXPECT_EQ(OverwriteAt(QString::fromLatin1(c.line), c.column, QString::fromLatin1(c.text)),
              QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, OverwriteAtTable,
    ::testing::Values(OverwriteCase{"fromColumnOne", "..........", 1, "abc", "abc......."},
                      OverwriteCase{"middle", "..........", 4, "abc", "...abc...."},
                      OverwriteCase{"endingAtTheEnd", "..........", 8, "abc", ".......abc"},
                      OverwriteCase{"pastTheEndDropped", "..........", 9, "abc", "........ab"},
                      OverwriteCase{"beyondTheLine", "..........", 12, "abc", ".........."},
                      OverwriteCase{"emptyText", "..........", 3, "", ".........."},
                      OverwriteCase{"emptyLine", "", 1, "abc", ""}),
    [](const auto &info) { return std::string(info.param.name); });

const QDateTime kConnected(QDate(2026, 1, 2), QTime(3, 4, 5));

TEST(ConnectionList, HeaderHasItsThreeTitlesAtTheirColumns)
{
    EXPECT_EQ(ConnectionList::header(), QStringLiteral("Endereço IP") + QString(14, ' ') +
                                            "Conectado" + QString(21, ' ') + "Desconectado");
}

TEST(ConnectionList, OpenLineIsTheAddressThenSeventyColumnsWithTimeAndMarker)
{
    const QString line = ConnectionList::openLine(QStringLiteral("127.0.0.5"), kConnected);
    ASSERT_EQ(line.size(), 9 + 70);
    EXPECT_EQ(line.left(24), QStringLiteral("127.0.0.5") + QString(15, ' '));
    EXPECT_EQ(line.mid(24, 18), QStringLiteral("02/01/26  03:04:05"));
    EXPECT_EQ(line.mid(42, 7), QString(7, ' '));
    EXPECT_EQ(line.mid(49, 12), QStringLiteral("------------"));
    EXPECT_EQ(line.mid(61), QString(18, ' '));
}

TEST(ConnectionList, ClosingWritesTheTimeAtColumnFiftyAndAppendsTheDuration)
{
    const QString open = ConnectionList::openLine(QStringLiteral("127.0.0.5"), kConnected);
    const QString closed = ConnectionList::closeLine(open, kConnected.addSecs(3600 + 2 * 60 + 7));
    EXPECT_EQ(closed.left(49), open.left(49));
    EXPECT_EQ(closed.mid(49, 18), QStringLiteral("02/01/26  04:06:12"));
    EXPECT_EQ(closed.mid(67, 12), QString(12, ' '));
    EXPECT_EQ(closed.mid(79), QStringLiteral("01:02:07"));
}

TEST(ConnectionList, DurationsCountAcrossMidnightAndPastADay)
{
    const QDateTime late(QDate(2026, 1, 2), QTime(23, 59, 50));
    const QString open = ConnectionList::openLine(QStringLiteral("10.0.0.5"), late);
    EXPECT_TRUE(ConnectionList::closeLine(open, late.addSecs(20)).endsWith("00:00:20"));
    EXPECT_TRUE(ConnectionList::closeLine(open, late.addSecs(26 * 3600)).endsWith("26:00:00"));
}

TEST(ConnectionList, LineWithoutReadableTimeEndsInErro)
{
    QString damaged = ConnectionList::openLine(QStringLiteral("127.0.0.5"), kConnected);
    damaged = OverwriteAt(damaged, 25, QStringLiteral("xx"));
    EXPECT_EQ(ConnectionList::closeLine(damaged, kConnected),
              damaged.trimmed() + QStringLiteral("  ERRO"));
    EXPECT_EQ(ConnectionList::closeLine(QStringLiteral("127.0.0.5 ------------  "), kConnected),
              QStringLiteral("127.0.0.5 ------------  ERRO"));
}

TEST(ConnectionList, FindsTheFirstOpenLineOfExactlyThatAddress)
{
    const QString closed55 = ConnectionList::closeLine(
        ConnectionList::openLine(QStringLiteral("127.0.0.5"), kConnected), kConnected);
    const QStringList lines{ConnectionList::header(),
                            ConnectionList::openLine(QStringLiteral("127.0.0.55"), kConnected),
                            closed55,
                            ConnectionList::openLine(QStringLiteral("127.0.0.5"), kConnected),
                            ConnectionList::openLine(QStringLiteral("127.0.0.5"), kConnected)};
    EXPECT_EQ(ConnectionList::findOpenLine(lines, QStringLiteral("127.0.0.5")), 3);
    EXPECT_EQ(ConnectionList::findOpenLine(lines, QStringLiteral("127.0.0.55")), 1);
    EXPECT_EQ(ConnectionList::findOpenLine(lines, QStringLiteral("127.0.0.6")), -1);
    EXPECT_EQ(ConnectionList::findOpenLine(lines, QString()), -1);
}

} // namespace
