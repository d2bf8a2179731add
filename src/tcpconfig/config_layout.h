#pragma once
// Where each control of the configuration window lives in the 260-byte record
// and how its bytes are read, as one table the window, the codec and the tests
// share.

#include <QList>
#include <QString>
#include <QStringList>

// A drop-down list of fixed items whose byte is the chosen item's position
// (or, for the terminal-number and channel lists, the number itself).
struct ListField
{
    QString name;
    int offset;
    QStringList items;
    bool numeric = false; // stores the number in its text, not the position
};

// A text box and its bytes.
struct TextField
{
    enum class Shown
    {
        WithoutZeros, // every 0x00 byte left out
        UpToZero      // up to the first 0x00 byte
    };
    QString name;
    int offset;
    int width;     // bytes the box's changes store
    int maxLength; // characters the box accepts
    Shown shown = Shown::WithoutZeros;
    int shownWidth = 0; // bytes shown, when fewer than width

    [[nodiscard]] int bytesShown() const { return shownWidth > 0 ? shownWidth : width; }
};

// A check box that is one on/off byte.
struct FlagField
{
    QString name;
    int offset;
};

namespace RecordLayout {

inline constexpr int kReplyStart = 0;
inline constexpr int kReplyLetter = 1;
inline constexpr int kRadio = 15;
inline constexpr int kConnectionMode = 19;
inline constexpr int kProtocol = 107;
inline constexpr int kCom0 = 130;
inline constexpr int kCom1 = 131;
inline constexpr int kNewPassword = 170;
inline constexpr int kNewPasswordLength = 6;
// Bytes 0..256 are cleared at each new connection.
inline constexpr int kClearedOnConnect = 257;
// The bytes a terminal keeps of a written record: a frame's bytes 0, 1 and
// 259 are its own and never stored.
inline constexpr int kStoredFirst = 2;
inline constexpr int kStoredLast = 258;

enum ConnectionMode : quint8
{
    ModeNone = 0,
    ModeClient = 1,
    ModeServer = 2,
    ModeSystem = 3
};
enum Protocol : quint8
{
    ProtocolVt100 = 0,
    ProtocolQuorvel = 1,
    ProtocolTelNet = 2
};

[[nodiscard]] const QList<ListField> &lists();
[[nodiscard]] const QList<TextField> &texts();
[[nodiscard]] const QList<FlagField> &flags();

// nullptr when the name is not a field of that kind.
[[nodiscard]] const ListField *list(const QString &name);
[[nodiscard]] const TextField *text(const QString &name);
[[nodiscard]] const FlagField *flag(const QString &name);

// The boxes that keep their text in lower case.
[[nodiscard]] bool holdsLowerCase(const QString &box);

// Offsets no control reads or writes; a read record's bytes there go back unchanged.
[[nodiscard]] QList<int> uninterpretedOffsets();

// The controls that store the bytes at these offsets, each named once in the
// order of its first offset; a byte no control stores is named "byte N".
[[nodiscard]] QStringList fieldsAt(const QList<int> &offsets);

} // namespace RecordLayout
