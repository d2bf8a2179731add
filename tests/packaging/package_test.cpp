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

// What the post-install grants is what an ordinary user needs: the program,
// run by nobody, listens on the terminals' port 1001 (and may send raw ICMP).
TEST_F(PackageTest, WithTheGrantedCapabilityAnOrdinaryUserListensOnPort1001)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to grant the capability and become another user";
    if (QStandardPaths::findExecutable(QStringLiteral("getcap")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("setpriv")).isEmpty())
        GTEST_SKIP() << "getcap (libcap2-bin) or setpriv (util-linux) is missing";
    QTcpSocket probe;
    probe.connectToHost(QStringLiteral("127.0.0.1"), kDefaultPort);
    if (probe.waitForConnected(1000))
        GTEST_SKIP() << "something already listens on port 1001 here";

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
    const ProgramRun postinst =
        runProgram(QStringLiteral("sh"),
                   {control + QStringLiteral("/postinst"), QStringLiteral("configure")}, asDpkg);
    ASSERT_EQ(postinst.exitCode, 0) << postinst.err.toStdString();
    const ProgramRun caps = runProgram(QStringLiteral("getcap"), {program});
    if (!caps.out.contains("cap_net_bind_service"))
        GTEST_SKIP() << "this file system keeps no capabilities: " << postinst.err.toStdString();
    EXPECT_TRUE(caps.out.contains("cap_net_raw")) << caps.out.toStdString();

    // nobody must reach the program and write its own folder.
    for (QString dir = root + QStringLiteral("/usr/bin"); dir.startsWith(scratch.path());
         dir = QFileInfo(dir).path())
        QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                       QFileDevice::ExeOther);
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

} // namespace
