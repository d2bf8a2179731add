/*
 * Tests of Folders::make and Folders::defaultProgramFolder. make turns an optional folder option
 * into an absolute program folder ending in a slash, creating it if needed, and a temporary
 * folder. The temporary folder goes under XDG_RUNTIME_DIR when that folder exists, and otherwise
 * under /tmp with the effective user id. It is accepted only as a real folder with mode 0700; when
 * it fails those checks, the program folder takes its place. A folder option that cannot be made
 * gives an error, with both paths left empty. RuntimeDir and the fixture's QTemporaryDir keep each
 * test's environment and files apart.
 */
#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// lstat judges a link itself rather than its target. Masking with 07777 keeps the permission,
// setuid, setgid and sticky bits. A missing path gives 0, which can never equal an expected 0700.
mode_t modeOf(const QString &path)
{
    struct stat info
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

// Sets XDG_RUNTIME_DIR for one test and puts the old value back.
class RuntimeDir
{
public:
    // Whether the variable was set is recorded separately from its value, because an empty value
    // and an unset variable differ and the destructor must restore the right one.
    explicit RuntimeDir(const QString &value)
        : m_had(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")), m_old(qgetenv("XDG_RUNTIME_DIR"))
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(value));
    }
    ~RuntimeDir()
    {
        if (m_had)
            qputenv("XDG_RUNTIME_DIR", m_old);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

private:
    bool m_had;
    QByteArray m_old;
};

} // namespace

class FoldersTest : public ::testing::Test
{
protected:
    // Every path built here lies inside a folder that is removed when the test ends.
    QString under(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

TEST_F(FoldersTest, DirOptionIsCreatedAndEndsInSlash)
{
    const RuntimeDir runtime(under("run"));
    QDir().mkdir(under("run"));
    const Folders f = Folders::make(under("dados/varnelo"));
    EXPECT_TRUE(f.error.isEmpty()) << f.error.toStdString();
    EXPECT_EQ(f.program, under("dados/varnelo") + "/");
    EXPECT_TRUE(QFileInfo(under("dados/varnelo")).isDir());
    EXPECT_EQ(f.settingsFile(), under("dados/varnelo/varnelo.ini"));
}

TEST_F(FoldersTest, RelativeDirOptionIsMadeAbsolute)
{
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_dir.path()));
    // The ".." is resolved against the current folder. That folder is restored right after make,
    // before any expectation can fail and leave it changed.
    const Folders f = Folders::make("rel/../pasta");
    QDir::setCurrent(before);
    EXPECT_TRUE(f.error.isEmpty());
    EXPECT_EQ(f.program, under("pasta") + "/");
}

TEST_F(FoldersTest, WithoutDirOptionTheExecutablesFolderIsUsed)
{
    const Folders f = Folders::make({});
    EXPECT_TRUE(f.error.isEmpty());
    EXPECT_EQ(f.program, QCoreApplication::applicationDirPath() + "/");
}

// An installed program (in a bin folder, which users cannot write) keeps each
// user's files in their data folder; one run from its build or unpacked
// folder keeps them beside itself.
TEST(DefaultProgramFolder, InstalledProgramsUseTheUsersDataFolder)
{
    // The data folder is passed in, so the result does not depend on the real home folder of
    // whoever runs the test.
    const QString data = QStringLiteral("/home/tec/.local/share");
    const struct
    {
        const char *executableDir;
        QString expected;
    } cases[] = {
        {"/usr/bin", data + "/varnelo"},
        {"/usr/local/bin", data + "/varnelo"},
        {"/home/tec/.local/bin", data + "/varnelo"},
        {"/home/tec/varnelo/build/src/app", "/home/tec/varnelo/build/src/app"},
        {"/opt/varnelo", "/opt/varnelo"},
        {"/opt/binarios", "/opt/binarios"},
    };
    // Only an executable folder named exactly bin moves files to the data folder. /opt/binarios
    // merely starts with "bin" and keeps its own folder, as do build and /opt folders.
    for (const auto &c : cases) {
        EXPECT_EQ(Folders::defaultProgramFolder(QString::fromLatin1(c.executableDir), data),
                  c.expected)
            << c.executableDir;
    }
    // An empty data folder falls back to the executable's folder even when that folder is bin.
    EXPECT_EQ(Folders::defaultProgramFolder(QStringLiteral("/usr/bin"), {}),
              QStringLiteral("/usr/bin"))
        << "no data folder known: the executable's folder, as before";
}

TEST_F(FoldersTest, DirOptionThatCannotBeAFolderGivesAnError)
{
    QFile file(under("arquivo"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Both a path that is a file and a path under a file cannot become folders. The error must
    // name either the path or the file that blocks it.
    for (const QString &bad : {under("arquivo"), under("arquivo/sub")}) {
        const Folders f = Folders::make(bad);
        EXPECT_FALSE(f.error.isEmpty()) << bad.toStdString();
        EXPECT_TRUE(f.error.contains(bad) || f.error.contains(under("arquivo")))
            << f.error.toStdString();
        // On error both folder paths are empty, so a caller cannot go on with half a result.
        EXPECT_TRUE(f.program.isEmpty());
        EXPECT_TRUE(f.temp.isEmpty());
    }
}

TEST_F(FoldersTest, TempFolderIsCreatedPrivateUnderTheRuntimeDir)
{
    ASSERT_TRUE(QDir().mkdir(under("run")));
    const RuntimeDir runtime(under("run"));
    const Folders f = Folders::make(under("prog"));
    EXPECT_EQ(f.temp, under("run/varnelo") + "/");
    EXPECT_EQ(modeOf(under("run/varnelo")), 0700u);
    // Made again, the same folder is accepted as it is.
    EXPECT_EQ(Folders::make(under("prog")).temp, f.temp);
}

TEST_F(FoldersTest, WithoutARuntimeDirTheTempFolderIsPerUserUnderTmp)
{
    // XDG_RUNTIME_DIR points at a folder that does not exist, which forces the /tmp fallback.
    const RuntimeDir runtime(under("nao-existe"));
    const Folders f = Folders::make(under("prog"));
    const QString expected = QStringLiteral("/tmp/varnelo-%1").arg(::geteuid());
    // A /tmp folder left by an earlier run or another user may already exist and fail the checks;
    // make then falls back to the program folder. The test skips in that case, because the state
    // of a shared /tmp is outside its control.
    if (f.temp == f.program)
        GTEST_SKIP() << expected.toStdString() << " exists and is not private; refused";
    EXPECT_EQ(f.temp, expected + "/");
    EXPECT_EQ(modeOf(expected), 0700u);
}

// prepare plants something at the temporary folder's path before make runs; elsewhere is a private
// folder a link can point to. needsRoot marks the case that must give a folder to another owner.
struct UnsafeTemp
{
    const char *name;
    std::function<void(const QString &path, const QString &elsewhere)> prepare;
    bool needsRoot;
};

void PrintTo(const UnsafeTemp &c, std::ostream *os)
{
    *os << c.name;
}

class FoldersUnsafeTemp : public ::testing::TestWithParam<UnsafeTemp>
{
};

// A folder someone else could plant files in is never used for temporary
// files; the program folder takes its place.
TEST_P(FoldersUnsafeTemp, IsRefusedForTheProgramFolder)
{
    if (GetParam().needsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "giving a folder to another user needs root";
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkdir(dir.filePath("run")));
    ASSERT_TRUE(QDir().mkdir(dir.filePath("elsewhere")));
    ::chmod(QFile::encodeName(dir.filePath("elsewhere")).constData(), 0700);
    const QString temp = dir.filePath("run/varnelo");
    GetParam().prepare(temp, dir.filePath("elsewhere"));
    // The mode is taken before make so the test can show that make neither fixed nor changed the
    // refused path.
    const mode_t before = modeOf(temp);

    const RuntimeDir runtime(dir.filePath("run"));
    const Folders f = Folders::make(dir.filePath("prog"));
    EXPECT_EQ(f.temp, f.program);
    EXPECT_EQ(f.program, dir.filePath("prog") + "/");
    EXPECT_EQ(modeOf(temp), before) << "the refused path is left as it was";
}

INSTANTIATE_TEST_SUITE_P(
    FoldersPaths, FoldersUnsafeTemp,
    ::testing::Values(UnsafeTemp{"symlinkToPrivateFolder",
                                 [](const QString &p, const QString &elsewhere) {
                                     QFile::link(elsewhere, p);
                                 },
                                 false},
                      UnsafeTemp{"regularFile",
                                 [](const QString &p, const QString &) {
                                     QFile f(p);
                                     f.open(QIODevice::WriteOnly);
                                 },
                                 false},
                      UnsafeTemp{"readableByOthers",
                                 [](const QString &p, const QString &) {
                                     QDir().mkdir(p);
                                     ::chmod(QFile::encodeName(p).constData(), 0755);
                                 },
                                 false},
                      UnsafeTemp{"writableByGroup",
                                 [](const QString &p, const QString &) {
                                     QDir().mkdir(p);
                                     ::chmod(QFile::encodeName(p).constData(), 0770);
                                 },
                                 false},
                      UnsafeTemp{"ownedByAnotherUser",
                                 [](const QString &p, const QString &) {
                                     QDir().mkdir(p);
                                     ::chmod(QFile::encodeName(p).constData(), 0700);
                                     // The return value is only held so it is not silently
                                     // discarded; the case runs only as root.
                                     [[maybe_unused]] int rc =
                                         ::chown(QFile::encodeName(p).constData(), 65534, 65534);
                                 },
                                 true}),
    [](const auto &info) { return std::string(info.param.name); });
