// The .deb that scripts/package makes: what it installs, what it depends on,
// what its post-install does, and that its programs run from it as installed,
// without a display and, with the capability it grants, as an ordinary user.

#include "harness/loopback_client.h"
#include "harness/program_run.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

constexpr int kPackMs = 300000;
constexpr quint16 kDefaultPort = 1001;
constexpr uint kNobody = 65534;

// A package built for one test in a scratch folder, so that tests and
// scripts/package never share an output.
class PackageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dpkg-deb")).isEmpty())
            GTEST_SKIP() << "dpkg-deb is missing (Debian's dpkg): no package to check";
        ASSERT_TRUE(scratch.isValid());
        ProgramOptions options;
        options.timeoutMs = kPackMs;
        const ProgramRun run = runProgram(QStringLiteral(VARNELO_CPACK),
                                          {QStringLiteral("--config"),
                                           QStringLiteral(VARNELO_BINARY_DIR "/CPackConfig.cmake"),
                                           QStringLiteral("-B"), scratch.path()},
                                          options);
        ASSERT_EQ(run.exitCode, 0)
            << run.problem.toStdString() << run.out.toStdString() << run.err.toStdString();
        const QStringList debs =
            QDir(scratch.path()).entryList({QStringLiteral("varnelo_*.deb")}, QDir::Files);
        ASSERT_EQ(debs.size(), 1) << run.out.toStdString();
        deb = scratch.filePath(debs.first());
    }

    QByteArray dpkgDeb(const QStringList &args)
    {
        const ProgramRun run = runProgram(QStringLiteral("dpkg-deb"), args);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return run.out;
    }

    // The package unpacked as dpkg would install it, into root.
    QString extract()
    {
        const QString root = scratch.filePath(QStringLiteral("root"));
        dpkgDeb({QStringLiteral("-x"), deb, root});
        return root;
    }

    QTemporaryDir scratch;
    QString deb;
};

// Only what a desktop has: no display, no Qt platform chosen.
QProcessEnvironment bareEnvironment()
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    env.insert(QStringLiteral("HOME"), QDir::tempPath());
    return env;
}

TEST_F(PackageTest, InstallsTheProgramsMenuEntryIconMetainfoAndManualPages)
{
    const QString listing = QString::fromUtf8(dpkgDeb({QStringLiteral("-c"), deb}));
    for (const char *path :
         {"./usr/bin/varnelo", "./usr/bin/varnelo-termsim",
          "./usr/share/applications/org.varnelo.Varnelo.desktop",
          "./usr/share/metainfo/org.varnelo.Varnelo.metainfo.xml",
          "./usr/share/icons/hicolor/scalable/apps/varnelo.svg",
          "./usr/share/icons/hicolor/48x48/apps/varnelo.png",
          "./usr/share/icons/hicolor/256x256/apps/varnelo.png", "./usr/share/man/man1/varnelo.1.gz",
          "./usr/share/man/man1/varnelo-termsim.1.gz", "./usr/share/doc/varnelo/guia.md"})
        EXPECT_TRUE(listing.contains(QString::fromLatin1(path) + QLatin1Char('\n')))
            << path << " is not in the package:\n"
            << listing.toStdString();
    EXPECT_TRUE(listing.contains(
        QRegularExpression(QStringLiteral("rwxr-xr-x root/root .* ./usr/bin/varnelo\n"))))
        << "the program belongs to root and is not setuid";

    const auto field = [&](const char *name) {
        return QString::fromUtf8(dpkgDeb({QStringLiteral("-f"), deb, QString::fromLatin1(name)}))
            .trimmed();
    };
    EXPECT_EQ(field("Package"), QStringLiteral("varnelo"));
    EXPECT_EQ(field("Version"), QStringLiteral(VARNELO_VERSION));
    const QString depends = field("Depends");
    for (const char *runtime :
         {"libqt6widgets6", "libqt6network6", "libqt6serialport6", "libjpeg", "libcap2-bin"})
        EXPECT_TRUE(depends.contains(QString::fromLatin1(runtime)))
            << runtime << " missing from Depends: " << depends.toStdString();
    EXPECT_TRUE(field("Recommends").contains(QStringLiteral("qt6-translations-l10n")));

    const QString control = scratch.filePath(QStringLiteral("control"));
    dpkgDeb({QStringLiteral("-e"), deb, control});
    QFile postinst(control + QStringLiteral("/postinst"));
    ASSERT_TRUE(postinst.open(QIODevice::ReadOnly));
    EXPECT_TRUE(postinst.permissions() & QFileDevice::ExeOwner);
    EXPECT_TRUE(
        postinst.readAll().contains("setcap cap_net_bind_service,cap_net_raw+ep \"$program\""));
}

// Every option the program's --help names is in its manual page.
TEST_F(PackageTest, ManualPagesFollowTheProgramsHelp)
{
    const QString root = extract();
    for (const char *program : {"varnelo", "varnelo-termsim"}) {
        const QString name = QString::fromLatin1(program);
        const ProgramRun help =
            runProgram(root + QStringLiteral("/usr/bin/") + name, {QStringLiteral("--help")});
        ASSERT_EQ(help.exitCode, 0) << program << help.err.toStdString();
        const ProgramRun page =
            runProgram(QStringLiteral("zcat"), {root + QStringLiteral("/usr/share/man/man1/") +
                                                name + QStringLiteral(".1.gz")});
        ASSERT_EQ(page.exitCode, 0);
        // groff writes the minus of an option as \-.
        const QString man =
            QString::fromUtf8(page.out).replace(QStringLiteral("\\-"), QStringLiteral("-"));
        const QRegularExpression option(QStringLiteral("^\\s+(--[a-z-]+)"),
                                        QRegularExpression::MultilineOption);
        int options = 0;
        for (const auto &match : option.globalMatch(QString::fromUtf8(help.out))) {
            ++options;
            EXPECT_TRUE(man.contains(match.captured(1)))
                << program << ": " << match.captured(1).toStdString() << " not in its page";
        }
        EXPECT_GT(options, 2) << program << " --help names its options";
    }
}

TEST_F(PackageTest, ExtractedProgramsAnswerVersionAndHelpWithoutADisplay)
{
    const QString root = extract();
    ProgramOptions bare;
    bare.environment = bareEnvironment();
    const ProgramRun version =
        runProgram(root + QStringLiteral("/usr/bin/varnelo"), {QStringLiteral("--version")}, bare);
    EXPECT_EQ(version.exitCode, 0) << version.problem.toStdString() << version.err.toStdString();
    EXPECT_EQ(version.out, QByteArray("varnelo " VARNELO_VERSION "\n"));

    const ProgramRun help =
        runProgram(root + QStringLiteral("/usr/bin/varnelo"), {QStringLiteral("--help")}, bare);
    EXPECT_EQ(help.exitCode, 0) << help.problem.toStdString() << help.err.toStdString();
    EXPECT_TRUE(help.out.startsWith("Usage: varnelo")) << help.out.toStdString();

    const ProgramRun wrong =
        runProgram(root + QStringLiteral("/usr/bin/varnelo"), {QStringLiteral("--bogus")}, bare);
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.err.contains("unknown option: --bogus"));
}

// A root, where the package was unpacked and its post-install run the way
// dpkg runs it, for programs run there by nobody.
struct GrantedInstall
{
    QString program;
    QString skip; // why nothing can be run as nobody here
};

// A program run by nobody inside a network namespace of its own, with only
// loopback up and the kernel's ping sockets closed to every group, so that
// only a capability of the program file lets it send ICMP echoes.
ProgramRun runAsNobodyWithoutPingSockets(const QString &program, const QStringList &arguments)
{
    ProgramOptions options;
    options.environment = bareEnvironment();
    options.environment.insert(QStringLiteral("PATH"),
                               QStringLiteral("/usr/sbin:/sbin:/usr/bin:/bin"));
    const QString script =
        QStringLiteral("ip link set lo up && sysctl -q -w net.ipv4.ping_group_range='1 0' && "
                       "test \"$(sysctl -n net.ipv4.ping_group_range)\" = \"$(printf '1\\t0')\" && "
                       "exec setpriv --reuid=%1 --regid=%1 --clear-groups -- \"$@\"")
            .arg(kNobody);
    return runProgram(QStringLiteral("unshare"),
                      QStringList{QStringLiteral("-n"), QStringLiteral("sh"), QStringLiteral("-c"),
                                  script, QStringLiteral("sh"), program} +
                          arguments,
                      options);
}

class GrantedPackageTest : public PackageTest
{
protected:
    // Unpacks the package, runs its post-install and opens the way to the
    // program for nobody; skip is set where that cannot be done here.
    GrantedInstall install()
    {
        GrantedInstall result;
        if (::geteuid() != 0) {
            result.skip =
                QStringLiteral("needs root to grant the capability and become another user");
            return result;
        }
        for (const char *tool : {"getcap", "setcap", "setpriv", "unshare", "ip", "sysctl"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool),
                                               {QStringLiteral("/usr/sbin"),
                                                QStringLiteral("/sbin"), QStringLiteral("/usr/bin"),
                                                QStringLiteral("/bin")})
                    .isEmpty()) {
                result.skip = QStringLiteral("%1 is missing (libcap2-bin, util-linux, iproute2, "
                                             "procps)")
                                  .arg(QString::fromLatin1(tool));
                return result;
            }
        }
        const QString root = extract();
        const QString program = root + QStringLiteral("/usr/bin/varnelo");
        // The package's own post-install, as dpkg runs it for an install into root.
        const QString control = scratch.filePath(QStringLiteral("control"));
        dpkgDeb({QStringLiteral("-e"), deb, control});
        ProgramOptions asDpkg;
        asDpkg.environment = bareEnvironment();
        asDpkg.environment.insert(QStringLiteral("PATH"),
                                  QStringLiteral("/usr/sbin:/sbin:/usr/bin:/bin"));
        asDpkg.environment.insert(QStringLiteral("DPKG_ROOT"), root);
        const ProgramRun postinst = runProgram(
            QStringLiteral("sh"),
            {control + QStringLiteral("/postinst"), QStringLiteral("configure")}, asDpkg);
        EXPECT_EQ(postinst.exitCode, 0) << postinst.err.toStdString();
        const ProgramRun caps = runProgram(QStringLiteral("getcap"), {program});
        if (!caps.out.contains("cap_net_bind_service")) {
            result.skip = QStringLiteral("this file system keeps no capabilities: ") +
                          QString::fromLocal8Bit(postinst.err);
            return result;
        }
        EXPECT_TRUE(caps.out.contains("cap_net_raw")) << caps.out.toStdString();

        // nobody must reach the program.
        for (QString dir = root + QStringLiteral("/usr/bin"); dir.startsWith(scratch.path());
             dir = QFileInfo(dir).path())
            QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                           QFileDevice::ExeOther);
        result.program = program;
        return result;
    }
};

// What the post-install grants is what an ordinary user needs: the program,
// run by nobody, listens on the terminals' port 1001.
TEST_F(GrantedPackageTest, WithTheGrantedCapabilityAnOrdinaryUserListensOnPort1001)
{
    QTcpSocket probe;
    probe.connectToHost(QStringLiteral("127.0.0.1"), kDefaultPort);
    if (probe.waitForConnected(1000))
        GTEST_SKIP() << "something already listens on port 1001 here";
    const GrantedInstall installed = install();
    if (!installed.skip.isEmpty())
        GTEST_SKIP() << installed.skip.toStdString();
    ASSERT_FALSE(installed.program.isEmpty());
    const QString &program = installed.program;

    // nobody must write its own folder.
    const QString data = scratch.filePath(QStringLiteral("dados"));
    ASSERT_TRUE(QDir().mkpath(data));
    QFile settings(data + QStringLiteral("/varnelo.ini"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("[Config]\r\nArquivo=C:\\\r\nPortaCOM=1\r\nPortaTCP=1001\r\nRetry=4\r\n"
                   "Log=0\r\nAutoTesteWiFi=0\r\nConectaAuto=1\r\n");
    settings.close();
    ASSERT_EQ(::chown(QFile::encodeName(data).constData(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown(QFile::encodeName(settings.fileName()).constData(), kNobody, kNobody), 0);

    QProcess varnelo;
    QProcessEnvironment env = bareEnvironment();
    env.insert(QStringLiteral("HOME"), data);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    varnelo.setProcessEnvironment(env);
    varnelo.start(QStringLiteral("setpriv"),
                  {QStringLiteral("--reuid=%1").arg(kNobody),
                   QStringLiteral("--regid=%1").arg(kNobody), QStringLiteral("--clear-groups"),
                   QStringLiteral("--"), program, QStringLiteral("--dir"), data});
    ASSERT_TRUE(varnelo.waitForStarted());
    const bool listening = waitUntil(
        [&] {
            QTcpSocket client;
            client.connectToHost(QStringLiteral("127.0.0.1"), kDefaultPort);
            return client.waitForConnected(200);
        },
        30000);
    varnelo.kill();
    varnelo.waitForFinished();
    EXPECT_TRUE(listening) << "nobody's Varnelo did not listen on 1001:\n"
                           << varnelo.readAllStandardError().toStdString();
}

// The raw ICMP socket the post-install grants is what lets an ordinary user
// ping: nobody, where the kernel's ping sockets are closed to every group,
// gets a reply from loopback with it and, once it is withdrawn, the reason
// echoes are unavailable instead.
TEST_F(GrantedPackageTest, WithTheGrantedCapabilityAnOrdinaryUserPings)
{
    const GrantedInstall installed = install();
    if (!installed.skip.isEmpty())
        GTEST_SKIP() << installed.skip.toStdString();
    ASSERT_FALSE(installed.program.isEmpty());
    const QStringList pingLoopback{QStringLiteral("--ping"), QStringLiteral("127.0.0.1")};

    const ProgramRun granted = runAsNobodyWithoutPingSockets(installed.program, pingLoopback);
    EXPECT_EQ(granted.exitCode, 0) << granted.problem.toStdString() << granted.err.toStdString();
    EXPECT_TRUE(granted.out.startsWith("reply from 127.0.0.1: time=")) << granted.out.toStdString();

    const ProgramRun withdraw =
        runProgram(QStringLiteral("setcap"), {QStringLiteral("-r"), installed.program});
    ASSERT_EQ(withdraw.exitCode, 0) << withdraw.err.toStdString();
    const ProgramRun withdrawn = runAsNobodyWithoutPingSockets(installed.program, pingLoopback);
    EXPECT_EQ(withdrawn.exitCode, 3)
        << withdrawn.problem.toStdString() << withdrawn.err.toStdString();
    EXPECT_TRUE(withdrawn.out.isEmpty()) << withdrawn.out.toStdString();
    const QString reason = QString::fromUtf8(withdrawn.err);
    EXPECT_TRUE(reason.startsWith(QStringLiteral("varnelo: Eco ICMP indisponível (")))
        << withdrawn.err.toStdString();
    EXPECT_TRUE(reason.contains(QStringLiteral("net.ipv4.ping_group_range")))
        << "the reason names the ways to allow it";
}

} // namespace
