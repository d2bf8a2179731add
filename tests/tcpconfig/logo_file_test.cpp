// Logo files: reading their values, choosing one and loading it into the record.

#include "config_window_fixture.h"
#include "platform/ini_profile.h"
#include "tcpconfig/logo_file.h"

#include <QDir>
#include <QFile>

namespace {

// The 240 bytes the generated files hold.
QByteArray logoBytes()
{
    QByteArray bytes;
    // Each byte is (i * 37 + 11) & 0xFF. Index 0 gives 0x0B and index 1 gives 0x30, so
    // neighbouring values always differ and a shifted read shows up in a comparison.
    for (int i = 0; i < LogoFile::kBytes; ++i)
        bytes.append(char((i * 37 + 11) & 0xFF));
    return bytes;
}

// Sets how logoText lays out each line. The defaults give upper-case values split by blanks and
// ended by CR LF, and afterSixth is put between the sixth value and the line end.
struct Layout
{
    char separator = ' ';
    QByteArray lineEnd = "\r\n";
    bool upperCase = true;
    QByteArray afterSixth = {};
};

// A logo file's text of the given number of lines holding logoBytes() in order.
QByteArray logoText(int lines, const Layout &layout = {})
{
    const QByteArray bytes = logoBytes();
    QByteArray text;
    for (int line = 0; line < lines; ++line) {
        for (int n = 0; n < LogoFile::kValuesPerLine; ++n) {
            const QByteArray hex =
                QByteArray::number(quint8(bytes.at((line * 6 + n) % LogoFile::kBytes)), 16)
                    .rightJustified(2, '0');
            text += layout.upperCase ? hex.toUpper() : hex;
            // The separator goes only between values, so nothing separates the sixth value from
            // afterSixth.
            if (n < LogoFile::kValuesPerLine - 1)
                text += layout.separator;
        }
        text += layout.afterSixth + layout.lineEnd;
    }
    return text;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written; QFile closes the file when it
    // leaves scope.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

TEST(LogoFileValues, TheSpacedExampleLineGivesItsBytes)
{
    QByteArray text;
    // Forty copies of one line with lower-case digits and a blank after the sixth value. Only the
    // first six bytes are compared, plus the total count.
    for (int line = 0; line < LogoFile::kLines; ++line)
        text += "FF 00 a5 10 20 30 \r\n";
    const LogoFile::Values values = LogoFile::parse(text);
    ASSERT_TRUE(values.complete);
    EXPECT_EQ(values.bytes.left(6), QByteArray::fromHex("ff00a5102030"));
    EXPECT_EQ(values.bytes.size(), LogoFile::kBytes);
}

// The name feeds both PrintTo and the test-name generator, so it must hold only letters, digits or
// underscores, as gtest names require.
struct LayoutCase
{
    const char *name;
    QByteArray text;
};

// Lets gtest print the case's name in failure output instead of its raw bytes.
void PrintTo(const LayoutCase &c, std::ostream *os)
{
    *os << c.name;
}

class LogoFileLayouts : public ::testing::TestWithParam<LayoutCase>
{
};

TEST_P(LogoFileLayouts, GiveTheSameBytes)
{
    const LogoFile::Values values = LogoFile::parse(GetParam().text);
    EXPECT_TRUE(values.complete);
    EXPECT_EQ(values.bytes, logoBytes());
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, LogoFileLayouts,
    ::testing::Values(
        LayoutCase{"blanks", logoText(40)}, LayoutCase{"commas", logoText(40, {.separator = ','})},
        LayoutCase{"tabsLowerCase", logoText(40, {.separator = '\t', .upperCase = false})},
        LayoutCase{"lineFeedsOnly", logoText(40, {.lineEnd = "\n"})},
        LayoutCase{"carriageReturnsOnly", logoText(40, {.lineEnd = "\r"})},
        LayoutCase{"textAfterTheSixth", logoText(40, {.afterSixth = ",FF; fim"})},
        LayoutCase{"noLastLineEnd", logoText(40).chopped(2)},
        LayoutCase{"linesAfterTheFortieth", logoText(40) + "zz zz\r\n" + logoText(3)}),
    [](const auto &info) { return std::string(info.param.name); });

struct FaultCase
{
    const char *name;
    QByteArray text;
    // The number of leading bytes of logoBytes() that parse must keep from the text before the
    // fault.
    int valuesKept;
};

void PrintTo(const FaultCase &c, std::ostream *os)
{
    *os << c.name;
}

class LogoFileFaults : public ::testing::TestWithParam<FaultCase>
{
};

TEST_P(LogoFileFaults, KeepTheValuesReadBefore)
{
    const LogoFile::Values values = LogoFile::parse(GetParam().text);
    EXPECT_FALSE(values.complete);
    EXPECT_EQ(values.bytes, logoBytes().left(GetParam().valuesKept));
}

QByteArray withLine(int index, const QByteArray &line)
{
    // Splitting on LF leaves each line ending in its CR, plus an empty last element because the
    // text ends in CR LF. The replacement gets its CR back so the other lines keep their endings.
    QList<QByteArray> lines = logoText(40).split('\n');
    lines[index] = line + '\r';
    return lines.join('\n');
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LogoFileFaults,
    ::testing::Values(
        FaultCase{"thirtyNineLines", logoText(39), 39 * 6}, FaultCase{"empty", {}, 0},
        FaultCase{"shortLine", withLine(4, logoText(5).split('\n').at(4).left(16)), 4 * 6 + 5},
        FaultCase{"notHexadecimal",
                  withLine(1, logoText(2).split('\n').at(1).left(6) + "G0 00 00 00"), 6 + 2},
        FaultCase{"blankLine", withLine(2, ""), 2 * 6}),
    [](const auto &info) { return std::string(info.param.name); });

class LogoWindowTest : public ConfigWindowTest
{
protected:
    QString logoPath() const { return programFolder() + "logo.txt"; }
    QString shownPath() { return findNamed<QLabel>(window.data(), "lbCaminho")->text(); }

    // Queues the path the file dialog will return, then presses the button that shows the dialog.
    void choose(const QString &path)
    {
        prompts.fileAnswers.enqueue(path);
        click("btAbrirArquivo");
    }
};

TEST_F(LogoWindowTest, ChoosingAFileKeepsItsPathAndEnablesReading)
{
    choose(logoPath());

    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().kind, ShownPrompt::Kind::OpenFile);
    EXPECT_EQ(prompts.shown.first().text, "Arquivo Texto (*.txt)|*.txt");
    EXPECT_EQ(prompts.shown.first().initialText, programFolder());
    EXPECT_EQ(shownPath(), logoPath());
    EXPECT_TRUE(button("btLerArquivo")->isEnabled());
    EXPECT_FALSE(button("btEscreverArquivo")->isEnabled());
    EXPECT_EQ(IniProfile(settingsFile()).readString("Arquivo", "Caminho"), logoPath());

    // The next window shows it, but reading needs choosing again.
    window->close();
    open();
    EXPECT_EQ(shownPath(), logoPath());
    EXPECT_FALSE(button("btLerArquivo")->isEnabled());
}

TEST_F(LogoWindowTest, CancellingChangesNothing)
{
    // No answer is queued, so the dialog ends as cancelled. The label keeps its default and no
    // settings file is made.
    click("btAbrirArquivo");
    EXPECT_EQ(shownPath(), "C:\\");
    EXPECT_FALSE(button("btLerArquivo")->isEnabled());
    EXPECT_FALSE(QFile::exists(settingsFile()));
}

TEST_F(LogoWindowTest, ASettingsFileThatCannotBeWrittenIsReported)
{
    // A folder made at the settings file's path makes writing that file fail.
    ASSERT_TRUE(QDir().mkpath(settingsFile()));
    choose(logoPath());

    // Two prompts are expected: the file dialog, then the error.
    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(prompts.shown.last().caption, "Erro");
    EXPECT_EQ(prompts.shown.last().text,
              QStringLiteral("Erro ao escrever no arquivo de configuração em:\r") +
                  programFolder());
    EXPECT_EQ(shownPath(), "C:\\");
    EXPECT_FALSE(button("btLerArquivo")->isEnabled());
}

TEST_F(LogoWindowTest, ReadingPutsTheValuesIntoTheRecord)
{
    // Bytes 1 and 242 lie just outside the logo area at offsets 2 to 241, so they must survive the
    // read.
    session.configRecord.set(1, 'G');
    session.configRecord.set(242, 0x77);
    ASSERT_TRUE(writeFile(logoPath(), logoText(40)));
    choose(logoPath());
    click("btLerArquivo");

    EXPECT_EQ(session.configRecord.slice(2, 240), logoBytes());
    EXPECT_EQ(session.configRecord.at(1), 'G');
    EXPECT_EQ(session.configRecord.at(242), 0x77);
    EXPECT_TRUE(button("btEscreverArquivo")->isEnabled());
    EXPECT_EQ(prompts.shown.size(), 1) << "only the file dialog";
}

TEST_F(LogoWindowTest, AShortFileIsReportedAndWhatWasReadStays)
{
    // Fills the logo area with 0x55 so that bytes a short file leaves untouched can be seen.
    session.configRecord.write(2, QByteArray(240, char(0x55)));
    ASSERT_TRUE(writeFile(logoPath(), logoText(39)));
    choose(logoPath());
    click("btLerArquivo");

    ASSERT_EQ(prompts.shown.size(), 2);
    EXPECT_EQ(prompts.shown.last().text, QStringLiteral("Não foi possível lêr o arquivo!"));
    // 39 lines give 234 values at offsets 2 to 235, so offsets 236 to 241 keep 0x55.
    EXPECT_EQ(session.configRecord.slice(2, 234), logoBytes().left(234));
    EXPECT_EQ(session.configRecord.slice(236, 6), QByteArray(6, char(0x55)));
    EXPECT_TRUE(button("btEscreverArquivo")->isEnabled());
}

TEST_F(LogoWindowTest, AMissingFileIsSkippedQuietly)
{
    session.configRecord.write(2, QByteArray(240, char(0x55)));
    choose(logoPath());
    click("btLerArquivo");

    EXPECT_EQ(prompts.shown.size(), 1) << "only the file dialog";
    // With no file at the chosen path, the record keeps its fill and no message is shown, yet
    // writing becomes enabled.
    EXPECT_EQ(session.configRecord.slice(2, 240), QByteArray(240, char(0x55)));
    EXPECT_TRUE(button("btEscreverArquivo")->isEnabled());
}
