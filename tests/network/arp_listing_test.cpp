/*
 * Tests ParseArpListingLine, which reads one line of a Portuguese ARP listing by column and sorts
 * it as an entry, a line to skip, or the end marker. For an entry it yields the IP and the MAC
 * with the hyphens removed and the letters upper-cased, after trimming blanks, tabs, carriage
 * returns and control characters. The fixture test decodes a stored listing from code page 1252
 * line by line. It stops at End and collects each entry as "ip;MAC".
 */
#include "network/arp_listing.h"
#include "platform/cp1252.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using Kind = ArpListingLine::Kind;

struct LineCase
{
    const char *name;
    QString line;
    Kind kind;
    const char *ip;
    const char *mac;
};

void PrintTo(const LineCase &c, std::ostream *os)
{
    *os << c.name;
}

class ArpListingLines : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(ArpListingLines, ReadsByColumn)
{
    const LineCase &c = GetParam();
    const ArpListingLine parsed = ParseArpListingLine(c.line);
    EXPECT_EQ(parsed.kind, c.kind);
    // Only an Entry carries an IP and a MAC, so these fields are not checked for the other kinds.
    if (c.kind == Kind::Entry) {
        EXPECT_EQ(parsed.ip, QString::fromUtf8(c.ip));
        EXPECT_EQ(parsed.mac, QString::fromUtf8(c.mac));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ArpListingLines,
    ::testing::Values(
        LineCase{"entry", "  192.168.0.50          02-a0-c1-d2-e1-23     dinâmico\r", Kind::Entry,
                 "192.168.0.50", "02A0C1D2E123"},
        LineCase{"longestAddress", "  192.168.100.255       ff-ff-ff-ff-ff-ff     estático",
                 Kind::Entry, "192.168.100.255", "FFFFFFFFFFFF"},
        LineCase{"tabsAndControlsTrimmed", "\t  10.0.0.1              06-c8-f0-00-00-00\x01",
                 Kind::Entry, "10.0.0.1", "06C8F0000000"},
        LineCase{"interfaceHeading", "Interface: 192.168.0.10 --- 0xb", Kind::Skip, "", ""},
        LineCase{"columnHeading", "  Endereço IP           Endereço físico       Tipo", Kind::Skip,
                 "", ""},
        LineCase{"headingIsCaseSensitive", "  endereço IP           02-a0-c1-d2-e1-23", Kind::Entry,
                 "endereço IP", "02A0C1D2E123"},
        LineCase{"noEntries", "Nenhuma entrada ARP encontrada.", Kind::Skip, "", ""},
        LineCase{"blank", "   \r", Kind::Skip, "", ""},
        LineCase{"end", "  --end--  ", Kind::End, "", ""},
        LineCase{"shortLine", "  10.0.0.9", Kind::Entry, "10.0.0.9", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ArpListing, ReadsTheWindowsPortugueseFixture)
{
    QFile file(QStringLiteral(VARNELO_SOURCE_DIR "/tests/platform/data/arp-a.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList entries;
    // Splitting on '\n' leaves the '\r' of each line, which the parser trims, as the "entry" case
    // shows.
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const ArpListingLine line = ParseArpListingLine(Cp1252::toUnicode(raw));
        if (line.kind == Kind::End)
            break;
        if (line.kind == Kind::Entry)
            entries.append(line.entry());
    }
    // At this level every entry is kept, including broadcast and multicast addresses.
    EXPECT_EQ(entries, QStringList({"192.168.0.1;001A2B3C4D5E", "192.168.0.50;02A0C1D2E123",
                                    "192.168.0.77;AA02B4E64455", "192.168.0.255;FFFFFFFFFFFF",
                                    "224.0.0.22;01005E000016", "10.0.0.1;06C8F0000000",
                                    "10.0.0.255;FFFFFFFFFFFF"}));
}

} // namespace
