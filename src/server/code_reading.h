#pragma once
// The code-reading check: codes a reader sends to a terminal end with a chosen
// terminator byte; each code becomes a numbered memo line stamped to the
// millisecond, with the interval since the previous code, and a code that is
// not among the accepted ones becomes an entry of the error list.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace CodeReading {

inline const QString kAwaiting = QStringLiteral("Aguardando...");
inline const QString kCycleIdle = QStringLiteral("Iniciar ciclo");
inline const QString kCyclePrefix = QStringLiteral("Ciclo:");
inline const QString kEntrySeparator = QStringLiteral(":- ");
// The memo is cleared, and the cycle number advanced, once it holds this many lines.
inline constexpr int kCycleLines = 10000;

// The terminator typed in edTerminador: its first character when that is not a
// digit, else the byte whose code is the number typed. Nothing for an empty
// text, a number that is not whole, or a code above 255.
[[nodiscard]] std::optional<char> terminatorFrom(const QString &text);

// "[hh:mm:ss:zzz] IP a Seq-nnn:  code" (the code followed by its terminator).
[[nodiscard]] QString codeLine(const QDateTime &now, const QString &address, int sequence,
                               const QByteArray &codeAndTerminator);
// The last line with " - [hh:mm:ss:zzz]" appended, the time since the previous
// line; nothing when either line does not start with such a stamp. A stamp
// earlier than the previous one is taken to be on the next day.
[[nodiscard]] std::optional<QString> withElapsed(const QString &previous, const QString &last);

// "dd/mm-hh:mm:- code".
[[nodiscard]] QString errorEntry(const QDateTime &now, const QString &code);
// The code of an error entry: everything after the first ":- ", or the
// whole entry when it has none.
[[nodiscard]] QString entryCode(const QString &entry);
// Letter case does not matter when codes are compared.
[[nodiscard]] bool isKnown(const QStringList &knownCodes, const QString &code);

// The cycle label once the memo has filled: "Ciclo:" and the next number.
[[nodiscard]] QString nextCycleText(const QString &cycleText);

} // namespace CodeReading
