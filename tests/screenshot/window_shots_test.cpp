// Every window of a demonstration session rendered to PNG: each picture is
// the window's size and not blank, and each window showed what it is there to
// show when it was grabbed.

#include "app/biometric_components.h"
#include "app/tfm_varnelo.h"
#include "core/varnelo_core.h"
#include "demo_network.h"
#include "harness/widget_lookup.h"
#include "netconfig/tfm_config_term.h"
#include "peripherals/biometric_monitor.h"
#include "peripherals/tfm_finger.h"
#include "render_shots.h"
#include "server/display_lines.h"
#include "server/status_grid_model.h"
#include "server/terminal_server.h"
#include "shot_session.h"
#include "tcpconfig/batch_results_model.h"
#include "tcpconfig/tfm_config_lote.h"

#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

using DemoNetwork::Terminal;

// A blank or nearly blank picture has a handful of colours; text, frames and
// grid lines bring dozens.
constexpr int kFewestColours = 16;

// Counts the distinct pixel values over the whole image.
int distinctColours(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    }
    return int(colours.size());
}

// "02-a0-c1-d2-e1-23" as the grid shows it.
QString gridMac(const Terminal &t)
{
    // Drops the dashes and upper-cases the rest, so "02-a0-c1-d2-e1-23" becomes "02A0C1D2E123".
    return QString(t.mac).remove(QLatin1Char('-')).toUpper();
}

// The MAC the demonstration network gives the terminal at address, as the
// grid shows it; empty for an address it does not list.
QString networkMac(const QString &address)
{
    for (const Terminal &t : DemoNetwork::terminals()) {
        if (t.address == address)
            return gridMac(t);
    }
    return {};
}

// start() must run before render(). render() fills rendered with the written pictures and sizes
// with each window's size at grab time, both keyed by file name, and check() reads the live
// session.
class WindowShotsTest : public ::testing::Test
{
protected:
    void start(ShotSession::Options options)
    {
        // An ASSERT inside a helper only leaves the helper, so callers wrap start and render in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(folder.isValid());
        session = std::make_unique<ShotSession>(options);
        QString error;
        ASSERT_TRUE(session->start(&error)) << error.toStdString();
    }

    // Renders the named windows (all when none), checking each window with
    // check() before it is grabbed, and the pictures after.
    void render(const QStringList &files = {})
    {
        QString error;
        // Records each window's size before it is grabbed, so that each picture can later be
        // compared with the window it came from.
        const InspectShot inspect = [this](const WindowShot &shot, QWidget &window) {
            SCOPED_TRACE(shot.file.toStdString());
            sizes[shot.file] = window.size();
            check(shot.file, window);
        };
        ASSERT_TRUE(renderShots(*session, folder.path(), files, &rendered, &error, inspect))
            << error.toStdString();
        for (const RenderedShot &shot : std::as_const(rendered)) {
            const QString file = QFileInfo(shot.path).fileName();
            SCOPED_TRACE(file.toStdString());
            // Every picture must be written straight into the temporary folder, not into a
            // subfolder.
            EXPECT_EQ(QFileInfo(shot.path).path(), folder.path());
            const QImage picture(shot.path);
            ASSERT_FALSE(picture.isNull());
            EXPECT_EQ(picture.size(), sizes.value(file));
            EXPECT_EQ(shot.size, sizes.value(file));
            // More than kFewestColours distinct colours means the picture is not blank.
            EXPECT_GT(distinctColours(picture), kFewestColours);
        }
    }

    // Chooses the checks by file name. A file with no branch here fails the test, so each new
    // window shot needs its own branch.
    void check(const QString &file, QWidget &window)
    {
        TfmVarnelo &main = session->window();
        // The UDP and configuration windows must show this terminal.
        const QString selected = session->core().server().SelectedTerminal();
        if (file == QLatin1String("main-window.png")) {
            const StatusGridModel &grid = session->core().server().grid();
            // The grid has one row per demonstration terminal, and each row's ping cell is filled.
            ASSERT_EQ(grid.rowCount(), DemoNetwork::terminals().size());
            const QString memo = findNamed<QPlainTextEdit>(&window, "mmDados")->toPlainText();
            for (const Terminal &t : DemoNetwork::terminals()) {
                const int row = grid.FindGridRow(t.address);
                ASSERT_GE(row, 0) << t.address.toStdString();
                EXPECT_FALSE(grid.cell(row, StatusGridModel::Ping).isEmpty());
                EXPECT_TRUE(memo.contains(t.address + QStringLiteral(": ")))
                    << "no key from " << t.address.toStdString();
            }
            // The maker's terminals show their MAC.
            EXPECT_EQ(grid.cell(grid.FindGridRow(DemoNetwork::terminals().at(0).address),
                                StatusGridModel::Mac),
                      gridMac(DemoNetwork::terminals().at(0)));
        } else if (file == QLatin1String("udp-window.png")) {
            EXPECT_EQ(findNamed<QLineEdit>(&window, "edIPLOCAL")->text(), selected);
            // The PC's side comes from its own (made-up) interface.
            EXPECT_EQ(findNamed<QComboBox>(&window, "cbIP_Remoto")->currentText(),
                      DemoNetwork::kPcAddress);
            EXPECT_EQ(findNamed<QLineEdit>(&window, "edMASK")->text(), QStringLiteral("255.0.0.0"));
        } else if (file == QLatin1String("arp-window.png")) {
            const QString listed = findNamed<QTextEdit>(&window, "RichEdit1")->toPlainText();
            for (const Terminal &t : DemoNetwork::terminals()) {
                EXPECT_TRUE(listed.contains(t.address) && listed.contains(gridMac(t)))
                    << t.address.toStdString();
            }
        } else if (file == QLatin1String("batch-window.png")) {
            // This relies on the batch file's window being a TfmConfigLote; the object name is
            // checked right after.
            auto &batch = static_cast<TfmConfigLote &>(window);
            EXPECT_EQ(window.objectName(), QStringLiteral("ConfigLote1"));
            // Batch results exist only when port 23 could be served.
            if (session->configOnPort23()) {
                const BatchResultsModel &results = batch.results();
                // There is one row per demonstration terminal plus one extra last row, which
                // carries a different outcome text from the "OK" rows.
                ASSERT_EQ(results.rowCount(), DemoNetwork::terminals().size() + 1);
                for (int row = 0; row < results.rowCount() - 1; ++row) {
                    EXPECT_EQ(results.cell(row, BatchResultsModel::Outcome), QStringLiteral("OK"))
                        << row;
                    EXPECT_EQ(results.cell(row, BatchResultsModel::Mac),
                              networkMac(results.cell(row, BatchResultsModel::Address)));
                }
                EXPECT_EQ(results.cell(results.rowCount() - 1, BatchResultsModel::Outcome),
                          QStringLiteral("Terminal não localizado"));
            }
        } else if (file == QLatin1String("config-window.png")) {
            // The record read is the terminal's own: its address and the MAC
            // the network knows it by.
            EXPECT_EQ(findNamed<QLineEdit>(&window, "VIpLocal")->text(), selected);
            EXPECT_EQ(findNamed<QLineEdit>(&window, "edMac")->text(), networkMac(selected));
            // Without this, an address unknown to the network would pass the check above by
            // comparing two empty strings.
            EXPECT_FALSE(networkMac(selected).isEmpty());
            if (session->configOnPort23()) {
                EXPECT_EQ(findNamed<QLabel>(&window, "lbConectado")->text(),
                          QStringLiteral("Retorno de Leitura"));
            }
        } else if (file == QLatin1String("config-terminal.png")) {
            // The configuration terminal must hold a different terminal from the configuration
            // window. Its view must show that terminal's address and its non-empty MAC.
            auto &terminal = static_cast<TfmConfigTerm &>(window).terminal();
            const QString shown = terminal.view().join(QLatin1Char('\n'));
            EXPECT_NE(terminal.address(), selected) << "the configuration window holds that one";
            EXPECT_TRUE(shown.contains(terminal.address())) << shown.toStdString();
            const QString mac = networkMac(terminal.address());
            EXPECT_TRUE(!mac.isEmpty() && shown.contains(mac)) << shown.toStdString();
        } else if (file == QLatin1String("finger-window.png")) {
            EXPECT_TRUE(window.isVisible());
            EXPECT_GT(distinctColours(session->finger().image()), kFewestColours);
        } else if (file == QLatin1String("biometric-window.png")) {
            BiometricMonitor &monitor = main.biometric()->monitor();
            for (const Terminal &t : DemoNetwork::terminals())
                EXPECT_GE(monitor.rowOf(t.address), 0) << t.address.toStdString();
            // The second demonstration terminal's Cp1 cell carries a fixed card value.
            const int carded = monitor.rowOf(DemoNetwork::terminals().at(1).address);
            EXPECT_EQ(monitor.cell(carded, BiometricMonitor::Cp1), QStringLiteral("00012345"));
            EXPECT_TRUE(window.isVisible());
            EXPECT_FALSE(main.isVisible()) << "monitoring hides the main window";
        } else {
            ADD_FAILURE() << "no check for " << file.toStdString();
        }
    }

    // This is the output folder for every picture, and it is removed with the fixture.
    QTemporaryDir folder;
    std::unique_ptr<ShotSession> session;
    QList<RenderedShot> rendered;
    // Maps file name to window size, filled while windows are grabbed.
    QHash<QString, QSize> sizes;
};

// The file names must match windowShots() in content and in order.
TEST_F(WindowShotsTest, EveryWindowIsRenderedShowingItsContent)
{
    ASSERT_NO_FATAL_FAILURE(start({}));
    ASSERT_NO_FATAL_FAILURE(render());
    QStringList files;
    for (const RenderedShot &shot : std::as_const(rendered))
        files << QFileInfo(shot.path).fileName();
    QStringList expected;
    for (const WindowShot &shot : windowShots())
        expected << shot.file;
    EXPECT_EQ(files, expected);
    // Only the configuration and batch windows may have something to say, and
    // only when they could not use port 23.
    for (const RenderedShot &shot : std::as_const(rendered)) {
        // A shot may carry a note only if it is the configuration or batch window and port 23 was
        // not served.
        const bool needsPort23 = shot.path.endsWith(QLatin1String("config-window.png")) ||
                                 shot.path.endsWith(QLatin1String("batch-window.png"));
        if (!needsPort23 || session->configOnPort23()) {
            EXPECT_TRUE(shot.note.isEmpty()) << shot.note.toStdString();
        }
    }
    // No prompt may have been shown during the whole run.
    EXPECT_TRUE(session->platform().prompts().shown().isEmpty())
        << session->platform().prompts().shown().join(QLatin1Char('\n')).toStdString();
}

// Where port 23 cannot be served, the configuration window is shown the
// terminal's stored record and says so; the configuration terminal reaches
// the set-up menu on the terminal's own port.
TEST_F(WindowShotsTest, WithoutPort23TheConfigurationWindowShowsTheStoredRecord)
{
    // With configPort23 false, the session reports that port 23 is not in use.
    ShotSession::Options options;
    options.configPort23 = false;
    ASSERT_NO_FATAL_FAILURE(start(options));
    EXPECT_FALSE(session->configOnPort23());
    ASSERT_NO_FATAL_FAILURE(
        render({QStringLiteral("config-window.png"), QStringLiteral("config-terminal.png")}));
    // Only the two requested windows are rendered, and the note on the first rendered shot must
    // mention port 23.
    ASSERT_EQ(rendered.size(), 2);
    EXPECT_TRUE(rendered.first().note.contains(QStringLiteral("port 23")))
        << rendered.first().note.toStdString();
}

// The unknown name is listed after a valid one. The run must still fail, name the bad file, render
// nothing and never create the output folder. The session is never started.
TEST(WindowShotsNames, UnknownFileIsRefusedBeforeAnythingIsStaged)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString out = folder.path() + QStringLiteral("/out");
    ShotSession idle; // never started: nothing may be staged
    QList<RenderedShot> rendered;
    QString error;
    EXPECT_FALSE(renderShots(idle, out,
                             {QStringLiteral("main-window.png"), QStringLiteral("nothing.png")},
                             &rendered, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("nothing.png"))) << error.toStdString();
    EXPECT_TRUE(rendered.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(out));
}

} // namespace
