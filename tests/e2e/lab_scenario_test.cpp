// The ready lab a technician trains with (tools/lab/scenario.sh): six
// simulated terminals in their namespaces, the product's main window in the
// pc namespace. The grid colours the MACs by the maker's ranges, the silent
// terminal is dropped, the UDP window's broadcast gives the factory-fresh
// terminal an address it then answers on, and `down` leaves nothing behind.

#include "app/udp_tool.h"
#include "harness/lab_network.h"
#include "harness/lab_product.h"
#include "harness/loopback_client.h"
#include "harness/program_run.h"
#include "harness/widget_lookup.h"
#include "netconfig/tfm_udp.h"
#include "netconfig/udp_widgets.h"
#include "netconfig/udp_window_state.h"
#include "server/terminal_server.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace {

using Col = StatusGridModel::Column;

// The script comes from the source tree and the simulator from the build tree;
// SKIP_WITHOUT_SCENARIO checks that the simulator is executable.
const QString kScript = QStringLiteral(VARNELO_SOURCE_DIR "/tools/lab/scenario.sh");
const QString kTermsim = QStringLiteral(VARNELO_BINARY_DIR "/tools/termsim/varnelo-termsim");
// Upper bound for each single run of the script.
constexpr int kScriptTimeoutMs = 60000;

// Result of one script run: the exit code stays -1 unless runProgram sets it, and error holds
// stderr, or runProgram's problem text when it reports one.
struct ScriptRun
{
    int exitCode = -1;
    QString output;
    QString error;
};

// Runs the scenario script with its state kept in a folder of the test's own.
class ScenarioScript
{
public:
    // Names are "vs", the pid, "x" and a per-process counter; the second scenario of process 4242
    // is "vs4242x1". This keeps names apart across tests and across test processes run at the same
    // time.
    ScenarioScript() : m_name(QStringLiteral("vs%1x%2").arg(::getpid()).arg(s_count++)) {}
    // Tears the lab down only when up() was called and down() was not called since, so a test that
    // stops at a failed assertion still leaves nothing behind.
    ~ScenarioScript()
    {
        if (m_up)
            run({QStringLiteral("down"), m_name});
    }
    ScenarioScript(const ScenarioScript &) = delete;
    ScenarioScript &operator=(const ScenarioScript &) = delete;

    // Each run gets VARNELO_SCENARIO_DIR set to the temporary folder, so the script's state lands
    // there. With a wrapper, its first entry is the program that is run, followed by the wrapper's
    // own arguments, the copied script's path and then the script's arguments.
    ScriptRun run(const QStringList &arguments, const QStringList &wrapper = {})
    {
        ProgramOptions options;
        options.environment = QProcessEnvironment::systemEnvironment();
        options.environment.insert(QStringLiteral("VARNELO_SCENARIO_DIR"), m_state.path());
        options.timeoutMs = kScriptTimeoutMs;
        if (wrapper.isEmpty()) {
            const ProgramRun run = runProgram(kScript, arguments, options);
            return {run.exitCode, QString::fromLocal8Bit(run.out),
                    run.problem.isEmpty() ? QString::fromLocal8Bit(run.err) : run.problem};
        }
        // A wrapper that drops root runs a copy the dropped user can read
        // wherever the checkout lies.
        const SharedLabScripts shared(QFileInfo(kScript).absolutePath());
        // The shared copy lives until this runProgram call returns.
        const ProgramRun run = runProgram(
            wrapper.first(), wrapper.mid(1) + QStringList{shared.path("scenario.sh")} + arguments,
            options);
        return {run.exitCode, QString::fromLocal8Bit(run.out),
                run.problem.isEmpty() ? QString::fromLocal8Bit(run.err) : run.problem};
    }
    ScriptRun up(const QStringList &options)
    {
        // Set before running, so a failed up is still cleaned by the destructor.
        m_up = true;
        return run(QStringList{QStringLiteral("up"), m_name} + options);
    }
    ScriptRun down()
    {
        // Cleared before running, so the destructor does not repeat the teardown.
        m_up = false;
        return run({QStringLiteral("down"), m_name});
    }

    [[nodiscard]] QString name() const { return m_name; }
    [[nodiscard]] QString namespaceOf(const QString &node) const
    {
        return m_name + QLatin1Char('-') + node;
    }
    [[nodiscard]] QString stateDir() const { return m_state.path() + QLatin1Char('/') + m_name; }
    // The processes the scenario started, from its pid files.
    [[nodiscard]] QList<int> pids() const
    {
        QList<int> list;
        const QDir dir(stateDir());
        for (const QString &file : dir.entryList({QStringLiteral("*.pid")}, QDir::Files)) {
            QFile pidFile(dir.filePath(file));
            if (pidFile.open(QIODevice::ReadOnly))
                list.append(pidFile.readAll().trimmed().toInt());
        }
        return list;
    }
    // Namespaces of this scenario that still exist.
    [[nodiscard]] QStringList namespaces() const
    {
        // An empty list means every namespace of this scenario is gone.
        return QDir(QStringLiteral("/run/netns"))
            .entryList({m_name + QStringLiteral("-*")}, QDir::Files | QDir::System);
    }

private:
    static inline int s_count = 0;
    QTemporaryDir m_state;
    QString m_name;
    bool m_up = false;
};

// A pid counts as running only when it is positive and its /proc entry exists.
bool running(int pid)
{
    return pid > 0 && QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
}

// Skips when the lab is unavailable or the simulator is not built. The final statement has no
// semicolon, so the call site supplies it.
#define SKIP_WITHOUT_SCENARIO()                                                                    \
    SKIP_WITHOUT_LAB();                                                                            \
    if (!QFileInfo(kTermsim).isExecutable())                                                       \
    GTEST_SKIP() << "the terminal simulator is not built: " << kTermsim.toStdString()

TEST(LabScenario, TechnicianSessionFromUpToDown)
{
    SKIP_WITHOUT_SCENARIO();
    ScenarioScript scenario;
    // Long enough for every terminal to connect before the silent one's
    // link goes down, even on a loaded machine.
    const ScriptRun up =
        scenario.up({"--termsim", kTermsim, "--silent-after", "20", "--reconnect-delay", "500"});
    ASSERT_EQ(up.exitCode, 0) << up.error.toStdString();
    EXPECT_TRUE(up.output.contains(QStringLiteral("lab.sh exec %1 pc").arg(scenario.name())))
        << up.output.toStdString();
    for (const char *mac : {"02:a0:c1:d2:e1:23", "02:b4:e6:00:10:02", "06:c8:f0:00:00:00",
                            "02:00:0a:e7:00:14", "02:b4:e6:00:10:05", "02:b4:e6:00:10:06"})
        EXPECT_TRUE(up.output.contains(QLatin1String(mac))) << "the table names " << mac;
    const QList<int> pids = scenario.pids();
    ASSERT_EQ(pids.size(), 7) << "six simulators and the silencer";

    {
        // The product lives in this scope and is closed before the scenario is taken down.
        LabProduct product(scenario.namespaceOf(QStringLiteral("pc")));
        START_LAB_PRODUCT(product, "PortaTCP=1001\r\nStatus=200\r\n");
        TfmVarnelo *window = &product.window();
        // The UDP tool is installed so that UDPConfig1Click can open the UDP window used below.
        InstallUdpTool(*window, product.core(), std::make_shared<UdpWindowState>());
        TerminalServer &server = product.core().server();
        StatusGridModel &grid = server.grid();
        server.BtIniciarClick();
        ASSERT_TRUE(server.isListening());

        // The addressed terminals find the PC by themselves; a MAC outside
        // every range is not shown, only flagged.
        struct Expected
        {
            const char *ip;
            const char *mac;
            QColor colour;
        };
        const Expected addressed[] = {
            {"10.231.0.11", "02A0C1D2E123", Qt::white},  {"10.231.0.12", "02B4E6001002", Qt::white},
            {"10.231.0.13", "06C8F0000000", Qt::yellow}, {"10.231.0.14", "MAC.DESC", Qt::red},
            {"10.231.0.15", "02B4E6001005", Qt::white},
        };
        // Waits up to 15 s until all five addressed terminals are connected, reporting how many
        // were on failure.
        ASSERT_TRUE(waitUntil(
            [&] {
                for (const Expected &e : addressed) {
                    if (server.FindConnection(QString::fromLatin1(e.ip)) < 0)
                        return false;
                }
                return true;
            },
            15000))
            << server.connections().size() << " connected";
        auto *view = findNamed<QTableView>(window, "sgStatus");
        ASSERT_NE(view, nullptr);
        for (const Expected &e : addressed) {
            const int row = grid.FindGridRow(QString::fromLatin1(e.ip));
            ASSERT_GE(row, 0) << e.ip;
            EXPECT_EQ(grid.cell(row, Col::Mac), QString::fromLatin1(e.mac)) << e.ip;
            EXPECT_EQ(cellCorner(view, row, Col::Mac), e.colour) << e.ip;
        }

        // The factory-fresh terminal is given 10.231.0.16 by broadcast from
        // the UDP window, as the technician does it.
        window->UDPConfig1Click();
        // existing() gives the window the click opened; the cast yields null if it is not a
        // TfmUDP.
        auto *udp =
            qobject_cast<TfmUDP *>(window->toolWindows().existing(ToolWindows::Tool::UdpConfig));
        ASSERT_NE(udp, nullptr);
        const auto field = [&](const char *name) { return findNamed<QLineEdit>(udp, name); };
        field("edMAC")->setText(QStringLiteral("02B4E6001006"));
        field("edIPLOCAL")->setText(QStringLiteral("10.231.0.16"));
        findNamed<QComboBox>(udp, "cbIP_Remoto")->setEditText(QStringLiteral("10.231.0.1"));
        field("edPORTAR")->setText(QStringLiteral("1001"));
        field("edMASK")->setText(QStringLiteral("255.255.255.0"));
        setComboText(findNamed<QComboBox>(udp, "cbGATEWAY"), QStringLiteral("0.0.0.0"));
        findNamed<QPushButton>(udp, "btBroadcast")->click();

        auto *memo = findNamed<QPlainTextEdit>(udp, "Memo1");
        // Waits up to 60 s for a received count in the memo, then requires no zero count of
        // received or failed echoes and no warning.
        ASSERT_TRUE(waitUntil([&] { return memo->toPlainText().contains("Recebido:"); }, 60000))
            << memo->toPlainText().toStdString();
        const QString series = memo->toPlainText();
        EXPECT_FALSE(series.contains(QStringLiteral("Recebido:0"))) << series.toStdString();
        EXPECT_FALSE(series.contains(QStringLiteral("Falha:0")))
            << "its restart costs echoes: " << series.toStdString();
        EXPECT_FALSE(series.contains(QStringLiteral("AVISO"))) << series.toStdString();

        const QString fresh = QStringLiteral("10.231.0.16");
        ASSERT_TRUE(waitUntil([&] { return server.FindConnection(fresh) >= 0; }, 15000))
            << "the addressed terminal connects to the PC";
        ASSERT_TRUE(waitUntil([&] { return grid.FindGridRow(fresh) >= 0; }));
        const int freshRow = grid.FindGridRow(fresh);
        EXPECT_EQ(grid.cell(freshRow, Col::Mac), QStringLiteral("02B4E6001006"));
        EXPECT_EQ(cellCorner(view, freshRow, Col::Mac), QColor(Qt::white));

        // The silent terminal's link goes down and the poll drops it; the
        // others stay.
        const QString silent = QStringLiteral("10.231.0.15");
        // The silent terminal must be dropped within 60 s and lose its grid row, while the other
        // four addressed terminals and the newly addressed one stay connected.
        ASSERT_TRUE(waitUntil([&] { return server.FindConnection(silent) < 0; }, 60000))
            << grid.cell(grid.FindGridRow(silent), Col::Ping).toStdString();
        EXPECT_EQ(grid.FindGridRow(silent), -1);
        for (const char *ip : {"10.231.0.11", "10.231.0.12", "10.231.0.13", "10.231.0.14"})
            EXPECT_GE(server.FindConnection(QString::fromLatin1(ip)), 0) << ip;
        EXPECT_GE(server.FindConnection(fresh), 0);
    }

    // down must exit with 0, remove every namespace, stop every process the scenario started and
    // delete its state folder; a second down with nothing left must also succeed.
    const ScriptRun down = scenario.down();
    EXPECT_EQ(down.exitCode, 0) << down.error.toStdString();
    EXPECT_EQ(scenario.namespaces(), QStringList());
    for (int pid : pids)
        EXPECT_FALSE(running(pid)) << "pid " << pid;
    EXPECT_FALSE(QFileInfo::exists(scenario.stateDir()));
    EXPECT_EQ(scenario.down().exitCode, 0) << "nothing to do is fine";
}

// With /bin/false as the simulator, up must fail, report that the simulators did not start, and
// remove the namespaces and state folder it made.
TEST(LabScenario, UpWhoseSimulatorsCannotStartCleansUp)
{
    SKIP_WITHOUT_SCENARIO();
    ScenarioScript scenario;
    const ScriptRun up = scenario.up({"--termsim", "/bin/false"});
    EXPECT_NE(up.exitCode, 0);
    EXPECT_TRUE(up.error.contains(QStringLiteral("did not start"))) << up.error.toStdString();
    EXPECT_EQ(scenario.namespaces(), QStringList());
    EXPECT_FALSE(QFileInfo::exists(scenario.stateDir()));
}

// One refused invocation: the arguments after "up NAME", whether to run without root, and the text
// stderr must contain.
struct Refusal
{
    const char *name;
    QStringList arguments; // after "up NAME"
    bool asNobody;         // run without root
    const char *message;
};

// Lets gtest print a case by its name rather than as raw bytes.
void PrintTo(const Refusal &r, std::ostream *os)
{
    *os << r.name;
}

class ScenarioRefuses : public ::testing::TestWithParam<Refusal>
{
};

TEST_P(ScenarioRefuses, WithAClearMessageAndNothingBuilt)
{
    // Only the lab is required: no case needs a built simulator, since NoSimulator points at a
    // path that does not exist.
    SKIP_WITHOUT_LAB();
    const Refusal &r = GetParam();
    ScenarioScript scenario;
    QStringList wrapper;
    // setpriv runs the script as user and group 65534 with no supplementary groups, so it runs
    // without root.
    if (r.asNobody)
        wrapper = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    // Calls run() rather than up(), so m_up stays false and the destructor issues no down.
    const ScriptRun run =
        scenario.run(QStringList{QStringLiteral("up"), scenario.name()} + r.arguments, wrapper);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.error.contains(QString::fromUtf8(r.message))) << run.error.toStdString();
    EXPECT_EQ(scenario.namespaces(), QStringList());
}

// Five refusals, each named after its case: missing root, a port of 70000, an unknown option, an
// option without a value and a simulator path that does not exist.
INSTANTIATE_TEST_SUITE_P(
    Options, ScenarioRefuses,
    ::testing::Values(
        Refusal{"NotRoot", {}, true, "must run as root"},
        Refusal{"PortOutOfRange", {"--port", "70000"}, false, "port must be a number"},
        Refusal{"UnknownOption", {"--colour", "red"}, false, "unknown option '--colour'"},
        Refusal{"OptionWithoutValue", {"--port"}, false, "option --port needs a value"},
        Refusal{"NoSimulator",
                {"--termsim", "/nonexistent/varnelo-termsim"},
                false,
                "no simulator at /nonexistent/varnelo-termsim"}),
    [](const ::testing::TestParamInfo<Refusal> &info) { return std::string(info.param.name); });

} // namespace
