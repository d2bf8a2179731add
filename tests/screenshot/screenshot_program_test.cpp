// The varnelo-screenshot program: its command line and the single picture of
// the main window that the documentation has always been made with.

#include "app/tfm_varnelo.h"
#include "harness/program_run.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kProgram = QStringLiteral(VARNELO_BINARY_DIR "/tools/screenshot/varnelo-screenshot");
constexpr int kRunMs = 60000;

ProgramRun runScreenshot(const QStringList &args)
{
    ProgramOptions options;
    options.timeoutMs = kRunMs;
    return runProgram(kProgram, args, options);
}

struct UsageCase
{
    const char *name;
    QStringList args;
};

void PrintTo(const UsageCase &c, std::ostream *os)
{
    *os << c.name;
}

class ScreenshotUsage : public ::testing::TestWithParam<UsageCase>
{
};

TEST_P(ScreenshotUsage, IsShownAndNothingRuns)
{
    const ProgramRun run = runScreenshot(GetParam().args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("usage: varnelo-screenshot")) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    BadCommandLines, ScreenshotUsage,
    ::testing::Values(UsageCase{"none", {}}, UsageCase{"allWithoutFolder", {"--all"}},
                      UsageCase{"unknownOption", {"--every", "docs"}},
                      UsageCase{"twoFiles", {"a.png", "b.png"}},
                      UsageCase{"sizeWithoutFile", {"--size", "800x600"}},
                      UsageCase{"badSize", {"--size", "800", "a.png"}},
                      UsageCase{"zeroSize", {"--size", "0x600", "a.png"}},
                      UsageCase{"allWithSize", {"--all", "docs", "--size", "800x600"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ScreenshotProgram, SingleFileIsTheMainWindow)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("main.png"));
    const ProgramRun run = runScreenshot({path});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage picture(path);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.width(), TfmVarnelo::kNarrowWidth);
    // The program reports the file and the size it wrote.
    EXPECT_EQ(QString::fromLocal8Bit(run.out).trimmed(),
              QStringLiteral("%1 (%2x%3)").arg(path).arg(picture.width()).arg(picture.height()));
}

} // namespace

namespace {

// As maximised on a 1366x768 screen in a dark theme: the picture has that
// size and the memo's text is light on its dark background.
TEST(ScreenshotProgram, MainWindowAtAGivenSizeInADarkTheme)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("dark.png"));
    const ProgramRun run = runScreenshot({"--size", "1366x728", "--dark", path});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage picture(path);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(1366, 728));
    // The window's background, away from every control: dark.
    EXPECT_LT(qGray(picture.pixel(picture.width() - 3, picture.height() / 2)), 80);
}

} // namespace
