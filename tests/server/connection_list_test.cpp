/*
 * Checks the fixed-column text of the server's connection records and the list model that holds
 * them. A parameter table pins how OverwriteAt writes text over a line. Further tests measure the
 * header, the open line and the closed line by character position and trace durations through
 * them. The model tests cover address lookup, the data roles, the signals, keys and the trimming
 * of old closed entries.
 */
#include "server/connection_list.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// One row of the OverwriteAt table; name gives the test its suffix and its printout, and column
// counts from 1.
struct OverwriteCase
{
    const char *name;
    const char *line;
    int column;
    const char *text;
    const char *expected;
};

// gtest prints only the case name when a case fails, rather than dumping the struct's bytes.
void PrintTo(const OverwriteCase &c, std::ostream *os)
{
    *os << c.name;
}

class OverwriteAtTable : public ::testing::TestWithParam<OverwriteCase>
{
};

// The table's rule: text replaces cells from column-1 onward and the result keeps the line's
// length. For example, column 9 on a 10-character line starts at index 8, so only "ab" fits and
// "c" is dropped. Column 12 lies past the end and changes nothing, and an empty line stays empty.
TEST_P(OverwriteAtTable, ReplacesOneForOneAndKeepsTheLength)
{
    const OverwriteCase &c = GetParam();
    EXPECT_EQ(OverwriteAt(QString::fromLatin1(c.line), c.column, QString::fromLatin1(c.text)),
              QString::fromLatin1(c.expected));
}

// The naming lambda turns each case name into the test's suffix, so every name must be unique and
// a valid identifier.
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

// A fixed connection time, so that every formatted time and duration below is exact and never
// depends on the wall clock.
const QDateTime kConnected(QDate(2026, 1, 2), QTime(3, 4, 5));

TEST(ConnectionList, HeaderHasItsThreeTitlesAtTheirColumns)
{
    // "Endereço IP" has 11 characters, so 11 + 14 puts "Conectado" at index 25, and 25 + 9 + 21
    // puts "Desconectado" at index 55.
    EXPECT_EQ(ConnectionList::header(), QStringLiteral("Endereço IP") + QString(14, ' ') +
                                            "Conectado" + QString(21, ' ') + "Desconectado");
}

TEST(ConnectionList, OpenLineIsTheAddressThenSeventyColumnsWithTimeAndMarker)
{
    const QString line = ConnectionList::openLine(QStringLiteral("127.0.0.5"), kConnected);
    // Layout traced by the checks below: address padded to 24, an 18-character time at 24..41, 7
    // spaces, a 12-dash open marker at 49..60, then 18 spaces, giving 9 + 70 = 79.
    ASSERT_EQ(line.size(), 9 + 70);
    EXPECT_EQ(line.left(24), QStringLiteral("127.0.0.5") + QString(15, ' '));
    // The time is day/month/two-digit year, two spaces, then hh:mm:ss.
    EXPECT_EQ(line.mid(24, 18), QStringLiteral("02/01/26  03:04:05"));
    EXPECT_EQ(line.mid(42, 7), QString(7, ' '));
    EXPECT_EQ(line.mid(49, 12), QStringLiteral("------------"));
    EXPECT_EQ(line.mid(61), QString(18, ' '));
}

TEST(ConnectionList, ClosingWritesTheTimeAtColumnFiftyAndAppendsTheDuration)
{
    const QString open = ConnectionList::openLine(QStringLiteral("127.0.0.5"), kConnected);
    // 3600 + 120 + 7 = 3727 seconds, which the duration field shows as 01:02:07.
    const QString closed = ConnectionList::closeLine(open, kConnected.addSecs(3600 + 2 * 60 + 7));
    // Closing leaves the address and the connect time (the first 49 characters) untouched.
    EXPECT_EQ(closed.left(49), open.left(49));
    // The close time overwrites the marker, starting at index 49 (column 50).
    EXPECT_EQ(closed.mid(49, 18), QStringLiteral("02/01/26  04:06:12"));
    EXPECT_EQ(closed.mid(67, 12), QString(12, ' '));
    // The duration is appended after the 79 characters, so the closed line grows to 87.
    EXPECT_EQ(closed.mid(79), QStringLiteral("01:02:07"));
}

// The duration comes from the difference of the two times. So 20 seconds across midnight reads
// 00:00:20, and 26 hours reads 26:00:00 with no wrap at 24.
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
    // Column 25 is index 24, the first digit of the connect time, so "xx" makes that time
    // unreadable.
    damaged = OverwriteAt(damaged, 25, QStringLiteral("xx"));
    EXPECT_EQ(ConnectionList::closeLine(damaged, kConnected),
              damaged.trimmed() + QStringLiteral("  ERRO"));
    // A line too short to hold a time at column 25 ends in ERRO the same way: the trimmed text
    // plus two spaces.
    EXPECT_EQ(ConnectionList::closeLine(QStringLiteral("127.0.0.5 ------------  "), kConnected),
              QStringLiteral("127.0.0.5 ------------  ERRO"));
}

TEST(ConnectionListModel, FindsTheOldestOpenEntryOfExactlyThatAddress)
{
    // Row 0 holds an address that merely begins with the searched one, and rows 1..3 hold three
    // connections of the searched address.
    ConnectionListModel list;
    list.open(QStringLiteral("127.0.0.55"), kConnected);
    list.open(QStringLiteral("127.0.0.5"), kConnected);
    list.open(QStringLiteral("127.0.0.5"), kConnected.addSecs(1));
    list.open(QStringLiteral("127.0.0.5"), kConnected.addSecs(2));
    // Close picks the first still-open entry of the address (row 1), which is why findOpen then
    // answers 2 while findAny answers 1.
    ASSERT_TRUE(list.close(QStringLiteral("127.0.0.5"), kConnected.addSecs(5)));

    EXPECT_EQ(list.findOpen(QStringLiteral("127.0.0.5")), 2);
    EXPECT_EQ(list.findAny(QStringLiteral("127.0.0.5")), 1);
    // Matching is on the whole address, so the longer address stays distinct and keeps row 0.
    EXPECT_EQ(list.findOpen(QStringLiteral("127.0.0.55")), 0);
    EXPECT_EQ(list.findOpen(QStringLiteral("127.0.0.6")), -1);
    EXPECT_EQ(list.findAny(QStringLiteral("127.0.0.6")), -1);
    // An empty address matches nothing: find gives -1 and close gives an empty optional.
    EXPECT_EQ(list.findOpen(QString()), -1);
    EXPECT_FALSE(list.close(QString(), kConnected));
    EXPECT_FALSE(list.close(QStringLiteral("127.0.0.6"), kConnected));
}

TEST(ConnectionListModel, LinesAreTheConnectionListsOwnTexts)
{
    ConnectionListModel list;
    // Opening must emit rowsInserted once, and closing must emit dataChanged once, because the row
    // is updated in place rather than appended.
    QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
    QSignalSpy changed(&list, &QAbstractItemModel::dataChanged);
    const QString ip = QStringLiteral("127.0.0.5");
    const ConnectionEntry opened = list.open(ip, kConnected);
    // A key of 0 means "no entry" (see entryAt(7) below), so a real entry always has a nonzero
    // key.
    EXPECT_NE(opened.key, 0U);
    EXPECT_TRUE(opened.isOpen());
    EXPECT_EQ(opened.line(), ConnectionList::openLine(ip, kConnected));
    EXPECT_EQ(list.data(list.index(0), Qt::DisplayRole).toString(), opened.line());
    EXPECT_EQ(list.data(list.index(0), ConnectionListModel::AddressRole).toString(), ip);
    EXPECT_EQ(list.data(list.index(0), ConnectionListModel::ConnectedAtRole).toDateTime(),
              kConnected);
    EXPECT_TRUE(list.data(list.index(0), ConnectionListModel::OpenRole).toBool());
    // While an entry is open its ClosedAtRole is an invalid QDateTime.
    EXPECT_FALSE(list.data(list.index(0), ConnectionListModel::ClosedAtRole).toDateTime().isValid());
    EXPECT_EQ(inserted.size(), 1);

    const QDateTime later = kConnected.addSecs(3600 + 2 * 60 + 7);
    const std::optional<ConnectionEntry> closed = list.close(ip, later);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->key, opened.key);
    EXPECT_FALSE(closed->isOpen());
    EXPECT_EQ(closed->line(),
              ConnectionList::closeLine(ConnectionList::openLine(ip, kConnected), later));
    EXPECT_TRUE(closed->line().endsWith(QStringLiteral("01:02:07")));
    EXPECT_EQ(list.data(list.index(0), Qt::DisplayRole).toString(), closed->line());
    EXPECT_EQ(list.data(list.index(0), ConnectionListModel::ClosedAtRole).toDateTime(), later);
    EXPECT_FALSE(list.data(list.index(0), ConnectionListModel::OpenRole).toBool());
    EXPECT_EQ(changed.size(), 1);
    EXPECT_FALSE(list.close(ip, later)) << "a closed entry is not closed twice";
    // A row past the end gives an invalid QVariant for the view, and entryAt gives an entry whose
    // key is 0.
    EXPECT_FALSE(list.data(list.index(1), Qt::DisplayRole).isValid());
    EXPECT_EQ(list.entryAt(7).key, 0U);
}

TEST(ConnectionListModel, ReconnectingAddressGetsAnEntryOfItsOwn)
{
    ConnectionListModel list;
    const QString ip = QStringLiteral("127.0.0.5");
    const ConnectionEntry first = list.open(ip, kConnected);
    // The old connection is replaced: closed, then the new one opened.
    ASSERT_TRUE(list.close(ip, kConnected.addSecs(10)));
    const ConnectionEntry second = list.open(ip, kConnected.addSecs(10));
    EXPECT_NE(second.key, first.key);
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_FALSE(list.entryAt(0).isOpen());
    EXPECT_TRUE(list.entryAt(1).isOpen());
    EXPECT_EQ(list.findOpen(ip), 1);
    EXPECT_EQ(list.closedCount(), 1);
    // clear empties both the rows and the closed count, but the key counter carries on, so keys
    // issued after it differ from earlier ones.
    list.clear();
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(list.closedCount(), 0);
    EXPECT_NE(list.open(ip, kConnected).key, second.key) << "keys are never reused";
}

TEST(ConnectionListModel, KeepsEveryOpenEntryAndOnlyTheNewestClosedOnes)
{
    constexpr int kLimit = 5;
    // Limit 5: at most five closed entries are kept, with the oldest dropped first, and open
    // entries are never dropped.
    ConnectionListModel list(kLimit);
    // Two terminals that stay connected through it all, one before and one
    // in the middle of the churn.
    list.open(QStringLiteral("127.0.0.2"), kConnected);
    // Fifteen open/close cycles, each closing one second after it opened. At i == 5 a second
    // long-lived entry is opened between them.
    for (int i = 0; i < 3 * kLimit; ++i) {
        const QString ip = QStringLiteral("127.0.1.%1").arg(i);
        list.open(ip, kConnected.addSecs(i));
        if (i == kLimit)
            list.open(QStringLiteral("127.0.0.3"), kConnected.addSecs(i));
        ASSERT_TRUE(list.close(ip, kConnected.addSecs(i + 1)));
        EXPECT_LE(list.closedCount(), kLimit);
    }
    // 5 closed + 2 open = 7 rows remain.
    ASSERT_EQ(list.rowCount(), kLimit + 2);
    EXPECT_EQ(list.closedCount(), kLimit);
    // The first entry opened is never trimmed and everything before it is gone, so it stays at row
    // 0.
    EXPECT_EQ(list.findOpen(QStringLiteral("127.0.0.2")), 0);
    EXPECT_GE(list.findOpen(QStringLiteral("127.0.0.3")), 0);
    // The closed entries left are the newest, oldest first.
    QStringList closed;
    // Closed addresses are gathered in row order and must be the last five cycles, i = 10..14,
    // oldest first.
    for (int row = 0; row < list.rowCount(); ++row) {
        if (!list.entryAt(row).isOpen())
            closed.append(list.entryAt(row).address);
    }
    QStringList newest;
    for (int i = 2 * kLimit; i < 3 * kLimit; ++i)
        newest.append(QStringLiteral("127.0.1.%1").arg(i));
    EXPECT_EQ(closed, newest);
}

TEST(ConnectionListModel, BoundIsTwentyThousandClosedEntriesByDefault)
{
    ConnectionListModel list;
    // 20100 cycles on a single address. Because every entry ends up closed, the limit alone
    // decides the row count.
    for (int i = 0; i < ConnectionListModel::kMaxClosedEntries + 100; ++i) {
        list.open(QStringLiteral("127.0.0.5"), kConnected);
        list.close(QStringLiteral("127.0.0.5"), kConnected.addSecs(1));
    }
    EXPECT_EQ(list.rowCount(), ConnectionListModel::kMaxClosedEntries);
    EXPECT_EQ(ConnectionListModel::kMaxClosedEntries, 20000);
}

} // namespace
