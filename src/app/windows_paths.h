#pragma once
// Paths the program keeps in the technicians' Windows notation, such as the
// Pelmora settings file on drive C, mapped to this system's files: the drive's
// root is the file system's root and the backslash is the separator.

#include <QString>

[[nodiscard]] QString LocalPathOf(const QString &windowsPath);
