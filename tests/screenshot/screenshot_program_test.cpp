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

// environment: more variables for the program, on top of this process's own.
ProgramRun runScreenshot(const QStringList &args, const QProcessEnvironment &environment = {})
{
    ProgramOptions options;
    options.timeoutMs = kRunMs;
    if (!environment.isEmpty()) {
        options.environment = QProcessEnvironment::systemEnvironment();
        options.environment.insert(environment);
    }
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
                      UsageCase{"allWithSize", {"--all", "docs", "--size", "800x600"}},
                      UsageCase{"windowWithoutName", {"--window"}},
                      UsageCase{"unknownWindow", {"--window", "nope.png", "a.png"}},
                      UsageCase{"allWithWindow", {"--all", "docs", "--window", "udp-window.png"}}),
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

namespace {

// One window other than the main one, at 100 % and on a 1366x768 screen at
// 200 %, where it is cut to the screen instead of running off it.
TEST(ScreenshotProgram, ConfigurationWindowAloneAndAt200Percent)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString normal = folder.filePath(QStringLiteral("config.png"));
    const ProgramRun run =
        runScreenshot({QStringLiteral("--window"), QStringLiteral("config-window.png"), normal});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QImage whole(normal);
    ASSERT_FALSE(whole.isNull());

    const QString doubled = folder.filePath(QStringLiteral("config-2x.png"));
    QProcessEnvironment at200;
    at200.insert(QStringLiteral("QT_QPA_PLATFORM"),
                 QStringLiteral("offscreen:configfile=" VARNELO_SOURCE_DIR
                                "/tools/screenshot/screen-1366x768.json"));
    at200.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    const ProgramRun run2x = runScreenshot(
        {QStringLiteral("--window"), QStringLiteral("config-window.png"), doubled}, at200);
    ASSERT_EQ(run2x.exitCode, 0) << run2x.err.toStdString();
    const QImage cut(doubled);
    ASSERT_FALSE(cut.isNull());
    EXPECT_LE(cut.width(), 1366);
    EXPECT_LE(cut.height(), 768);
    EXPECT_LT(cut.height(), 2 * whole.height()) << "cut to the screen's height";
    EXPECT_GT(cut.width(), whole.width()) << "drawn at 200 %";
}

} // namespace
