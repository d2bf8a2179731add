#pragma once
// Logo files: text files of 40 lines, each six two-digit hexadecimal numbers
// apart by one character of any kind, giving the 240 bytes of a terminal's
// logo; and where the last one chosen is remembered in the settings file.

#include <QByteArray>
#include <QString>

class IniProfile;

namespace LogoFile {

inline constexpr int kLines = 40;
inline constexpr int kValuesPerLine = 6;
inline constexpr int kBytes = kLines * kValuesPerLine;
// Where the logo goes in the configuration record.
inline constexpr int kRecordOffset = 2;

inline const QString kSection = QStringLiteral("Arquivo");
inline const QString kPathKey = QStringLiteral("Caminho");
inline const QString kDefaultPath = QStringLiteral("C:\\");
// The open-file dialog's filter.
inline const QString kFilter = QStringLiteral("Arquivo Texto (*.txt)|*.txt");

struct Values
{
    QByteArray bytes;      // the values read, in file order
    bool complete = false; // all kBytes values were read
};

// Reads the values of a logo file's text. Reading stops at the first fault (a
// missing line, a line too short, a character that is no hexadecimal digit);
// the values before it are kept. Lines end in CR LF, LF or CR; anything after
// a line's sixth number and every line after the 40th is ignored.
[[nodiscard]] Values parse(const QByteArray &text);
// Reads a logo file; a file that cannot be opened gives no values.
[[nodiscard]] Values read(const QString &path);

// The last logo file chosen, kDefaultPath when none was.
[[nodiscard]] QString readPath(const IniProfile &settings);
[[nodiscard]] bool writePath(IniProfile &settings, const QString &path);

} // namespace LogoFile
