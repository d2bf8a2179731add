#include "platform/folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString withSlash(QString path)
{
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

// Creates path as a 0700 directory, or accepts it when it already is one that
// only this user can reach. Files such as the ARP listing are written there
// and read back, so a folder another user could plant or swap files in is
// never used. lstat, not stat: a symlink is refused even when it points at a
// good directory, since its target could be changed underneath us.
bool privateDirectory(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info
    {
    };
    if (::lstat(native.constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

QString privateTempFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return QDir(runtime).filePath(QStringLiteral("varnelo"));
    return QStringLiteral("/tmp/varnelo-%1").arg(::geteuid());
}

} // namespace

QString Folders::defaultProgramFolder(const QString &executableDir, const QString &dataHome)
{
    // Installed (/usr/bin, /usr/local/bin, ~/.local/bin): a folder shared by
    // every user and program, which an ordinary user cannot write. Each user
    // keeps the settings and logs in a data folder of their own.
    if (QFileInfo(executableDir).fileName() == QLatin1String("bin") && !dataHome.isEmpty())
        return QDir(dataHome).filePath(QStringLiteral("varnelo"));
    return executableDir;
}

Folders Folders::make(const QString &dirOption)
{
    Folders folders;
    const QString executableDir = QCoreApplication::applicationDirPath();
    const QString chosen =
        dirOption.isEmpty()
            ? defaultProgramFolder(executableDir, QStandardPaths::writableLocation(
                                                      QStandardPaths::GenericDataLocation))
            : dirOption;
    if (chosen == executableDir) {
        folders.program = withSlash(executableDir);
    } else {
        const QString dir = QDir::cleanPath(QDir::current().absoluteFilePath(chosen));
        if (QFileInfo(dir).exists() && !QFileInfo(dir).isDir()) {
            folders.error = QStringLiteral("%1 is not a folder").arg(dir);
            return folders;
        }
        errno = 0;
        if (!QDir().mkpath(dir)) {
            folders.error = QStringLiteral("cannot create the folder %1").arg(dir);
            if (errno != 0)
                folders.error +=
                    QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
            return folders;
        }
        folders.program = withSlash(dir);
    }
    const QString temp = privateTempFolder();
    // Refused: the program folder is the technician's own choice and holds
    // the settings already, so it is no less private than anything else left.
    folders.temp = privateDirectory(temp) ? withSlash(temp) : folders.program;
    return folders;
}
