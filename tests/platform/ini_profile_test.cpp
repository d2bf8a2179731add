/*
 * Tests of IniProfile, which reads and writes a settings file of [section] headers and key=value
 * lines. Reads match sections and keys without regard to case or surrounding blanks and return the
 * given default when nothing matches. A write rewrites the file with CR LF line ends in CP1252 and
 * changes only the target line, keeping comments, stray lines and order. The tests also cover the
 * refusal of names and values that would break the file, a failed write leaving the old file
 * whole, the backup of a file that holds no settings, and how integers and booleans are parsed.
 */
#include "platform/ini_profile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

class IniProfileTest : public ::testing::Test
{
protected:
    QString path(const QString &name = QStringLiteral("varnelo.ini")) const
    {
        return m_dir.filePath(name);
    }
    // Raw bytes are written, so each test controls the exact line ends and encoding on disk.
    void put(const QByteArray &bytes, const QString &name = QStringLiteral("varnelo.ini")) const
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray contents(const QString &name = QStringLiteral("varnelo.ini")) const
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
};

TEST_F(IniProfileTest, MissingFileGivesTheDefaults)
{
    const IniProfile ini(path());
    EXPECT_FALSE(ini.fileExists());
    EXPECT_EQ(ini.readString("Config", "Porta", "1001"), "1001");
    EXPECT_EQ(ini.readInteger("Config", "Porta", 1001), 1001);
    EXPECT_TRUE(ini.readBool("Config", "Log", true));
    EXPECT_FALSE(ini.keyExists("Config", "Porta"));
    EXPECT_FALSE(ini.sectionExists("Config"));
    EXPECT_TRUE(ini.keys("Config").isEmpty());
}

TEST_F(IniProfileTest, MissingSectionOrKeyGivesTheDefault)
{
    // Vazio has an empty value, which still counts as present.
    put("[Config]\r\nPorta=2000\r\nVazio=\r\n");
    const IniProfile ini(path());
    EXPECT_EQ(ini.readString("Outra", "Porta", "x"), "x");
    EXPECT_EQ(ini.readString("Config", "Baud", "x"), "x");
    // A key that is present with no value is present: its value is empty.
    EXPECT_EQ(ini.readString("Config", "Vazio", "x"), "");
    EXPECT_TRUE(ini.keyExists("Config", "Vazio"));
}

TEST_F(IniProfileTest, WritesCreateTheFileWithCrLfLines)
{
    IniProfile ini(path());
    ASSERT_TRUE(ini.writeString("Config", "Porta", "1001"));
    ASSERT_TRUE(ini.writeInteger("Serial", "BaudRate", 9600));
    ASSERT_TRUE(ini.writeBool("Config", "Log", true));
    // Sections appear in the order they were first written, and a new key is added at the end of
    // its section. So Log joins [Config] even though [Serial] was written in between, and true is
    // stored as 1.
    EXPECT_EQ(contents(), "[Config]\r\nPorta=1001\r\nLog=1\r\n[Serial]\r\nBaudRate=9600\r\n");
    EXPECT_TRUE(ini.fileExists());
    EXPECT_EQ(ini.readInteger("Serial", "BaudRate", 0), 9600);
    EXPECT_TRUE(ini.readBool("Config", "Log", false));
}

TEST_F(IniProfileTest, SectionsAndKeysIgnoreCaseAndKeepTheirSpelling)
{
    put("[Config]\r\nPorta=1001\r\n");
    IniProfile ini(path());
    EXPECT_EQ(ini.readString("CONFIG", "porta"), "1001");
    EXPECT_TRUE(ini.sectionExists("config"));
    // The lookup ignores case, but the file keeps its own spelling: the header stays [Config] and
    // the key stays Porta.
    ASSERT_TRUE(ini.writeString("config", "PORTA", "2000"));
    EXPECT_EQ(contents(), "[Config]\r\nPorta=2000\r\n");
    ASSERT_TRUE(ini.writeString("cOnFiG", "Novo", "x"));
    EXPECT_EQ(contents(), "[Config]\r\nPorta=2000\r\nNovo=x\r\n");
}

TEST_F(IniProfileTest, BlanksAroundNamesAndValuesAreIgnoredOnRead)
{
    // Blanks and tabs are trimmed around brackets, names and values, while the blanks inside a
    // value ("um  dois") are kept.
    put("  [ Config ]  \r\n  Porta  =   1001  \r\n\tNome\t=\tum  dois\t\r\n");
    const IniProfile ini(path());
    EXPECT_EQ(ini.readString("Config", "Porta"), "1001");
    EXPECT_EQ(ini.readString(" Config ", " Nome "), "um  dois");
    EXPECT_EQ(ini.keys("Config"), QStringList({"Porta", "Nome"}));
}

TEST_F(IniProfileTest, ValuesAreStoredWithoutEscaping)
{
    IniProfile ini(path());
    // Only the first = splits key from value. Semicolons, brackets, backslashes and percent signs
    // are stored literally.
    ASSERT_TRUE(ini.writeString("S", "Cmd", "a=b;c [d] \\e %f"));
    EXPECT_EQ(contents(), "[S]\r\nCmd=a=b;c [d] \\e %f\r\n");
    EXPECT_EQ(ini.readString("S", "Cmd"), "a=b;c [d] \\e %f");
}

TEST_F(IniProfileTest, MatchingQuotesAroundAValueAreDropped)
{
    // Quotes are dropped only when the same quote opens and closes the value, and blanks inside
    // them survive the trimming. half and mixed keep every character.
    put("[S]\r\nd=\"dois  \"\r\ns='um'\r\nhalf=\"aberto\r\nmixed=\"x'\r\n");
    const IniProfile ini(path());
    EXPECT_EQ(ini.readString("S", "d"), "dois  ");
    EXPECT_EQ(ini.readString("S", "s"), "um");
    EXPECT_EQ(ini.readString("S", "half"), "\"aberto");
    EXPECT_EQ(ini.readString("S", "mixed"), "\"x'");
}

TEST_F(IniProfileTest, RewritingKeepsEveryOtherLineInItsPlace)
{
    const QByteArray original = "; comentario\r\n"
                                "solto=antes\r\n"
                                "\r\n"
                                "[Config]\r\n"
                                "Porta=1001\r\n"
                                "linha sem igual\r\n"
                                "; outro=comentario\r\n"
                                "Baud=9600\r\n"
                                "\r\n"
                                "[Outra]\r\n"
                                "Porta=5\r\n";
    put(original);
    IniProfile ini(path());
    ASSERT_TRUE(ini.writeString("Config", "Porta", "2000"));
    // A new key goes after the last key of its section, before the blank line that ends it. A new
    // section goes at the end of the file.
    ASSERT_TRUE(ini.writeString("Config", "Novo", "n"));
    ASSERT_TRUE(ini.writeString("Nova", "k", "v"));
    EXPECT_EQ(contents(), "; comentario\r\n"
                          "solto=antes\r\n"
                          "\r\n"
                          "[Config]\r\n"
                          "Porta=2000\r\n"
                          "linha sem igual\r\n"
                          "; outro=comentario\r\n"
                          "Baud=9600\r\n"
                          "Novo=n\r\n"
                          "\r\n"
                          "[Outra]\r\n"
                          "Porta=5\r\n"
                          "[Nova]\r\n"
                          "k=v\r\n");
    // Comments and lines before the first section are no keys.
    EXPECT_EQ(ini.readString("Config", "; outro", "none"), "none");
    EXPECT_EQ(ini.readString("Outra", "Porta"), "5");
}

// Replacing the file on each write must not widen who may read it, nor
// replace a link to a settings file kept elsewhere with a plain file.
TEST_F(IniProfileTest, RewritingKeepsPermissionsAndFollowsLinks)
{
    put("[A]\r\nx=1\r\n", "real.ini");
    // The target is made readable and writable by its owner only. The write must keep exactly
    // these rights; Qt reports the User bits alongside the Owner bits for a file the process owns.
    ASSERT_TRUE(QFile::setPermissions(path("real.ini"), QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(QFile::link(path("real.ini"), path("link.ini")));
    IniProfile ini(path("link.ini"));
    ASSERT_TRUE(ini.writeString("A", "x", "2"));
    // The link is still a link, and the new contents went to its target.
    EXPECT_TRUE(QFileInfo(path("link.ini")).isSymLink());
    EXPECT_EQ(contents("real.ini"), "[A]\r\nx=2\r\n");
    EXPECT_EQ(QFile::permissions(path("real.ini")),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

TEST_F(IniProfileTest, LfOnlyFileWithoutFinalLineEndIsReadAndWrittenBackAsCrLf)
{
    // The lines end in LF only and the last line has no end at all; after a write, every line ends
    // in CR LF.
    put("[A]\nx=1\n[B]\ny=2");
    IniProfile ini(path());
    EXPECT_EQ(ini.readString("A", "x"), "1");
    EXPECT_EQ(ini.readString("B", "y"), "2");
    ASSERT_TRUE(ini.writeString("B", "z", "3"));
    EXPECT_EQ(contents(), "[A]\r\nx=1\r\n[B]\r\ny=2\r\nz=3\r\n");
}

TEST_F(IniProfileTest, TheFirstOfRepeatedSectionsAndKeysIsTheOneUsed)
{
    // x and X are the same key, and [a] is the same section as [A]. Only the first of each is read
    // or rewritten; the later copies stay as they are.
    put("[A]\r\nx=1\r\nX=2\r\n[a]\r\nx=3\r\n");
    IniProfile ini(path());
    EXPECT_EQ(ini.readString("A", "x"), "1");
    EXPECT_EQ(ini.keys("A"), QStringList({"x"}));
    ASSERT_TRUE(ini.writeString("A", "x", "9"));
    EXPECT_EQ(contents(), "[A]\r\nx=9\r\nX=2\r\n[a]\r\nx=3\r\n");
}

TEST_F(IniProfileTest, TextIsCp1252OnDisk)
{
    IniProfile ini(path());
    ASSERT_TRUE(ini.writeString(QStringLiteral("Configuração"), QStringLiteral("Opção"),
                                QStringLiteral("Não – €")));
    // Each accented character and symbol takes one byte on disk, not a UTF-8 sequence. Case
    // folding also works on the accented section name.
    EXPECT_EQ(contents(), "[Configura\xE7\xE3o]\r\nOp\xE7\xE3o=N\xE3o \x96 \x80\r\n");
    EXPECT_EQ(ini.readString(QStringLiteral("CONFIGURAÇÃO"), QStringLiteral("Opção")),
              QStringLiteral("Não – €"));

    // A file written in CP1252 by something else reads back as the right Unicode text.
    put("[Geral]\r\nNome=Jos\xE9\r\n", "other.ini");
    EXPECT_EQ(IniProfile(path("other.ini")).readString("Geral", "Nome"), QStringLiteral("José"));
}

TEST_F(IniProfileTest, DeleteKeyRemovesOnlyThatKey)
{
    put("[A]\r\nx=1\r\ny=2\r\n[B]\r\nx=3\r\n");
    IniProfile ini(path());
    // Names match regardless of case, and the x in [B] is untouched.
    ASSERT_TRUE(ini.deleteKey("a", "X"));
    EXPECT_EQ(contents(), "[A]\r\ny=2\r\n[B]\r\nx=3\r\n");
    EXPECT_EQ(ini.readString("A", "x", "gone"), "gone");
    // Deleting what is not there succeeds and changes nothing.
    ASSERT_TRUE(ini.deleteKey("A", "x"));
    ASSERT_TRUE(ini.deleteKey("C", "x"));
    EXPECT_EQ(contents(), "[A]\r\ny=2\r\n[B]\r\nx=3\r\n");
}

TEST_F(IniProfileTest, EraseSectionRemovesHeaderAndKeysOfEveryCopy)
{
    // Both [A] and [a] go, with their keys and the blank line after the first copy, leaving the
    // other sections adjacent.
    put("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n[a]\r\nz=3\r\n[C]\r\nw=4\r\n");
    IniProfile ini(path());
    ASSERT_TRUE(ini.eraseSection("A"));
    EXPECT_EQ(contents(), "[B]\r\ny=2\r\n[C]\r\nw=4\r\n");
    EXPECT_FALSE(ini.sectionExists("A"));
    ASSERT_TRUE(ini.eraseSection("Nenhuma"));
    EXPECT_EQ(contents(), "[B]\r\ny=2\r\n[C]\r\nw=4\r\n");
}

TEST_F(IniProfileTest, DeletingFromAMissingFileCreatesNothing)
{
    IniProfile ini(path());
    EXPECT_TRUE(ini.deleteKey("A", "x"));
    EXPECT_TRUE(ini.eraseSection("A"));
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(IniProfileTest, WritesFailWhenThePathIsAFolder)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("pasta.ini"));
    // A folder at the settings path is not taken for a file. Writes and deletes fail, reads give
    // the default, and the folder stays.
    IniProfile ini(path("pasta.ini"));
    EXPECT_FALSE(ini.fileExists());
    EXPECT_FALSE(ini.writeString("A", "x", "1"));
    EXPECT_FALSE(ini.deleteKey("A", "x"));
    EXPECT_FALSE(ini.eraseSection("A"));
    EXPECT_EQ(ini.readString("A", "x", "def"), "def");
    EXPECT_TRUE(QFileInfo(path("pasta.ini")).isDir());
}

TEST_F(IniProfileTest, WritesFailWhenTheFolderIsMissing)
{
    // A write does not create missing parent folders.
    IniProfile ini(m_dir.filePath("nao/existe/varnelo.ini"));
    EXPECT_FALSE(ini.writeString("A", "x", "1"));
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("nao")));
}

TEST_F(IniProfileTest, NamesAndValuesThatWouldBreakTheFileAreRefused)
{
    put("[A]\r\nx=1\r\n");
    IniProfile ini(path());
    // Refused: line breaks in a value or a key, = in a key, a key in brackets, a key that starts
    // with ;, a key of only blanks, ] in a section name, and an empty section name. The file must
    // stay unchanged.
    EXPECT_FALSE(ini.writeString("A", "x", "1\r\n[B]"));
    EXPECT_FALSE(ini.writeString("A", "y\nz", "1"));
    EXPECT_FALSE(ini.writeString("A", "k=v", "1"));
    EXPECT_FALSE(ini.writeString("A", "[k]", "1"));
    EXPECT_FALSE(ini.writeString("A", ";k", "1"));
    EXPECT_FALSE(ini.writeString("A", "  ", "1"));
    EXPECT_FALSE(ini.writeString("B]", "k", "1"));
    EXPECT_FALSE(ini.writeString("", "k", "1"));
    EXPECT_EQ(contents(), "[A]\r\nx=1\r\n");
}

// A disk that fills up half way through must not cost the settings already
// saved: the failed write leaves the old file byte for byte.
TEST_F(IniProfileTest, AFailedWriteLeavesTheOldFileWhole)
{
    const QByteArray original = "[Config]\r\nPorta=1001\r\nBaudRate=9600\r\n";
    put(original);
    IniProfile ini(path());

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process. Ignoring it
    // makes the write fail with an error instead. The 4096-character value cannot fit within 256
    // bytes.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = ini.writeString("Config", "Porta", QString(4096, u'x'));
    // The limit and the handler are restored before any check, so the reads and later tests are
    // not limited.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(contents(), original);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList({"varnelo.ini"}))
        << "no temporary file is left behind";
}

struct IntegerCase
{
    const char *name;
    QByteArray value;
    int expected;
};

void PrintTo(const IntegerCase &c, std::ostream *os)
{
    *os << c.name << " [" << c.value.constData() << "]";
}

class IniProfileInteger : public ::testing::TestWithParam<IntegerCase>
{
};

TEST_P(IniProfileInteger, ReadsLikeTheProfileApi)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("i.ini");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[S]\r\nk=" + GetParam().value + "\r\n");
    }
    // −77 is returned only when no number can be read at all.
    EXPECT_EQ(IniProfile(file).readInteger("S", "k", -77), GetParam().expected);
}

// Parsing takes an optional sign and leading decimal digits and stops at the first other
// character: "12abc" gives 12, and "0x10" gives 0. 4294967297 is 2^32 + 1 and wraps to 1 in 32
// bits. Quotes are dropped before parsing.
INSTANTIATE_TEST_SUITE_P(
    IniValues, IniProfileInteger,
    ::testing::Values(
        IntegerCase{"plain", "123", 123}, IntegerCase{"negative", "-45", -45},
        IntegerCase{"plusSign", "+7", 7}, IntegerCase{"zero", "0", 0},
        IntegerCase{"trailingText", "12abc", 12}, IntegerCase{"blanksAround", "  42  ", 42},
        IntegerCase{"hexIsDecimalZero", "0x10", 0}, IntegerCase{"noDigits", "abc", -77},
        IntegerCase{"empty", "", -77}, IntegerCase{"signOnly", "-", -77},
        IntegerCase{"largest", "2147483647", 2147483647},
        IntegerCase{"wrapsLike32Bits", "4294967297", 1}, IntegerCase{"quoted", "\"15\"", 15}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(IniProfileBool, NonZeroIsTrue)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("b.ini");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Any integer other than 0 is true. Text with no digits reads as the default, which is why
        // "text" follows the default passed in.
        f.write("[S]\r\nzero=0\r\none=1\r\ntwo=2\r\nneg=-1\r\ntext=sim\r\n");
    }
    const IniProfile ini(file);
    EXPECT_FALSE(ini.readBool("S", "zero", true));
    EXPECT_TRUE(ini.readBool("S", "one", false));
    EXPECT_TRUE(ini.readBool("S", "two", false));
    EXPECT_TRUE(ini.readBool("S", "neg", false));
    EXPECT_TRUE(ini.readBool("S", "text", true));
    EXPECT_FALSE(ini.readBool("S", "text", false));
}

struct DamageCase
{
    const char *name;
    QByteArray original;
    bool keptAside;
};

void PrintTo(const DamageCase &c, std::ostream *os)
{
    *os << c.name;
}

// Reuses the fixture's folder and helpers while taking a DamageCase parameter.
class IniProfileDamage : public IniProfileTest, public ::testing::WithParamInterface<DamageCase>
{
};

// A file that holds something other than settings is copied aside, unchanged,
// before the first write merges into it; a settings file with a stray line is not.
TEST_P(IniProfileDamage, DamagedFileIsKeptBeforeTheFirstWrite)
{
    const DamageCase &c = GetParam();
    put(c.original);
    IniProfile ini(path());
    // Two writes show the backup is made only before the first one; the second must not replace it
    // with the already merged file.
    ASSERT_TRUE(ini.writeString("Config", "PortaTCP", "1001"));
    ASSERT_TRUE(ini.writeString("Config", "PortaCOM", "1"));
    // The backup path is the settings path with ".danificado" added, whether or not a copy was
    // made.
    EXPECT_EQ(ini.backupPath(), path() + QStringLiteral(".danificado"));
    EXPECT_EQ(QFile::exists(ini.backupPath()), c.keptAside);
    if (c.keptAside) {
        EXPECT_EQ(contents(QStringLiteral("varnelo.ini.danificado")), c.original);
    }
    EXPECT_EQ(ini.readString("Config", "PortaTCP"), "1001");
}

// The binary case gives its length, 20, because of the embedded zero bytes, which would otherwise
// end the data early. Lines without = before any section make a file count as damaged. One stray
// line inside a section does not, and neither does a comment.
INSTANTIATE_TEST_SUITE_P(
    Files, IniProfileDamage,
    ::testing::Values(
        DamageCase{"binary",
                   QByteArray("\x7f"
                              "ELF\x02\x01\x01\0\0\0[Config]\r\n",
                              20),
                   true},
        DamageCase{"text", "Lista de compras\r\narroz\r\nfeijao\r\n[Config]\r\nPorta=1\r\n", true},
        DamageCase{"strayLine", "[Config]\r\nPortaTCP=2\r\nlinha solta\r\nRetry=4\r\n", false},
        DamageCase{"settings", "; nota\r\n[Config]\r\nPortaTCP=2\r\n", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(IniProfileTest, AnEarlierCopyOfADamagedFileIsNotReplaced)
{
    // A backup left by an earlier damaged file is kept as it is, not replaced by the newer damaged
    // file.
    put("primeiro\r\nlixo\r\n", QStringLiteral("varnelo.ini.danificado"));
    put("outro\r\nlixo\r\n");
    IniProfile ini(path());
    ASSERT_TRUE(ini.writeString("Config", "PortaTCP", "1001"));
    EXPECT_EQ(contents(QStringLiteral("varnelo.ini.danificado")), "primeiro\r\nlixo\r\n");
}
