/*
 * Drops a leading drive letter and turns backslashes into slashes, so C:\Pelmora gives /Pelmora.
 */
#include "app/windows_paths.h"

QString LocalPathOf(const QString &windowsPath)
{
    QString path = windowsPath;
    const bool hasDrive =
        path.size() >= 2 && path.at(0).isLetter() && path.at(1) == QLatin1Char(':');
    if (hasDrive)
        path.remove(0, 2);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A drive path without a leading separator, such as C:x, is rooted and gives /x.
    if (hasDrive && !path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    return path;
}
