/*
 * Checks the text FmrTemplate builds from minutiae records: a heading plus one line per complete
 * minutia, "Formato inválido" for data that does not start with FMR, a hex dump, and a file name
 * and status line made from an address and a time. Records are assembled here from a 28-byte
 * header (FMR, 24 zero bytes, the count byte) followed by 6 bytes per minutia.
 */
#include "peripherals/fmr_template.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

const QString kHeading = QStringLiteral("Minutiae      Tipo     X       Y    Ângulo    Qualidade");

// A record header of 28 bytes announcing count minutiae, then the minutiae given.
QByteArray record(int count, const QList<QByteArray> &minutiae)
{
    QByteArray r = "FMR";
    r.append(QByteArray(24, '\0'));
    r.append(char(count));
    for (const QByteArray &m : minutiae)
        r.append(m);
    return r;
}

QByteArray minutia(int type, int x, int y, quint8 angle, quint8 quality)
{
    QByteArray m;
    // The first byte packs the 2-bit type into its top bits above the top 6 bits of x; the top
    // byte of y likewise keeps only 6 bits.
    m.append(char((type << 6) | ((x >> 8) & 0x3F)));
    m.append(char(x & 0xFF));
    m.append(char((y >> 8) & 0x3F));
    m.append(char(y & 0xFF));
    m.append(char(angle));
    m.append(char(quality));
    return m;
}

QStringList lines(const QString &table)
{
    QStringList l = table.split(QStringLiteral("\r\n"));
    EXPECT_EQ(l.takeLast(), QString()); // every line ends in CR LF
    return l;
}

TEST(MinutiaeTable, ListsEachMinutiaInItsColumns)
{
    // The expected 358 for angle byte 255 matches 255×360/256 = 358.6 cut to an integer. Numbers
    // are padded to three digits, so y 1000 pushes its line one column wider.
    const QString table = FmrTemplate::minutiaeTable(
        record(2, {minutia(1, 300, 45, 255, 80), minutia(3, 7, 1000, 0, 100)}));
    EXPECT_EQ(
        lines(table),
        (QStringList{kHeading,
                     QStringLiteral("   01               1     300    045    358         080"),
                     QStringLiteral("   02               3     007    1000    000         100")}));
}

struct BoundsCase
{
    const char *name;
    QByteArray record;
    int lines; // minutia lines listed after the heading
};

void PrintTo(const BoundsCase &c, std::ostream *os)
{
    *os << c.name;
}

class MinutiaeBoundsTest : public ::testing::TestWithParam<BoundsCase>
{
};

TEST_P(MinutiaeBoundsTest, ListsOnlyCompleteMinutiae)
{
    const QStringList l = lines(FmrTemplate::minutiaeTable(GetParam().record));
    ASSERT_FALSE(l.isEmpty());
    EXPECT_EQ(l.first(), kHeading);
    EXPECT_EQ(l.size() - 1, GetParam().lines);
}

// Both the count byte and the bytes present limit the lines. A count of 200 with one minutia lists
// one, and a cut last minutia is dropped; a record with no count byte still gets its heading.
INSTANTIATE_TEST_SUITE_P(
    Records, MinutiaeBoundsTest,
    ::testing::Values(
        BoundsCase{"countMatches", record(2, {minutia(0, 1, 2, 3, 4), minutia(0, 5, 6, 7, 8)}), 2},
        BoundsCase{"moreMinutiaeThanCount",
                   record(1, {minutia(0, 1, 2, 3, 4), minutia(0, 5, 6, 7, 8)}), 1},
        BoundsCase{"countPromisesMore", record(200, {minutia(0, 1, 2, 3, 4)}), 1},
        BoundsCase{"lastMinutiaCut",
                   record(2, {minutia(0, 1, 2, 3, 4), minutia(0, 5, 6, 7, 8).left(5)}), 1},
        BoundsCase{"noCountByte", QByteArray("FMR") + QByteArray(20, '\0'), 0},
        BoundsCase{"justFmr", "FMR", 0}, BoundsCase{"zeroCount", record(0, {}), 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MinutiaeTable, OtherRecordsAreInvalid)
{
    // Only data starting with FMR is accepted; anything shorter than those three bytes is refused
    // as well.
    EXPECT_EQ(FmrTemplate::minutiaeTable("ISO\0\0"), QStringLiteral("Formato inválido"));
    EXPECT_EQ(FmrTemplate::minutiaeTable(""), QStringLiteral("Formato inválido"));
    EXPECT_EQ(FmrTemplate::minutiaeTable("FM"), QStringLiteral("Formato inválido"));
}

TEST(HexDump, FourCharactersPerByteTenPerLine)
{
    QByteArray bytes;
    for (int i = 0; i < 12; ++i)
        bytes.append(char(i * 23));
    // char(i * 23) wraps past 255, so i = 11 gives 253, shown as FD. Each byte is two spaces and
    // two upper-case hex digits, CR LF follows every tenth byte, even the last, and empty input
    // gives an empty string.
    EXPECT_EQ(FmrTemplate::hexDump(bytes),
              QStringLiteral("  00  17  2E  45  5C  73  8A  A1  B8  CF\r\n  E6  FD"));
    EXPECT_EQ(FmrTemplate::hexDump(QByteArray(10, '\xff')),
              QString(QStringLiteral("  FF").repeated(10) + QStringLiteral("\r\n")));
    EXPECT_EQ(FmrTemplate::hexDump({}), QString());
}

TEST(TemplateNames, FileNameAndStatusFromAddressAndTime)
{
    const QDateTime time(QDate(2026, 3, 7), QTime(9, 5, 4, 32));
    // Dots become underscores, followed by day and month, then hour, minute, second and
    // three-digit milliseconds.
    EXPECT_EQ(FmrTemplate::fileName(QStringLiteral("192.168.0.15"), time),
              QStringLiteral("192_168_0_15_0703_090504032.dat"));
    EXPECT_EQ(FmrTemplate::statusText(time, 512), QStringLiteral("TP:09:05:04:032 - 512 bytes"));
}

} // namespace
