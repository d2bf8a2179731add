/*
 * Maps key names from scripts to the bytes a terminal's keypad sends. A lazily built table holds
 * the named keys, f0..f9 as single bytes, the escape forms of F1..F9 and F10; bytesOf looks a name
 * up in it, and names lists it in the same order.
 */
#include "key_names.h"

#include <array>
#include <utility>

namespace KeyNames {

namespace {

// The escape forms of F1..F9 in the order the keypad sends them.
constexpr std::array<char, 9> kEscLetters{'P', 'Q', 'R', 'S', 't', 'u', 'v', 'l', 'w'};

const QList<std::pair<QByteArray, QByteArray>> &table()
{
    // Built once, on the first call, by the static local's initializer.
    static const QList<std::pair<QByteArray, QByteArray>> keys = [] {
        QList<std::pair<QByteArray, QByteArray>> t{
            {"up", "\x1b[A"}, {"down", "\x1b[B"}, {"right", "\x1b[C"}, {"left", "\x1b[D"},
            {"enter", "\r"},  {"esc", "\x1b"},    {"bs", "\x08"},      {"del", "\x7f"},
            {"lf", "\n"},     {"space", " "},
        };
        for (int n = 0; n <= 9; ++n)
            t.append(std::pair{"f" + QByteArray::number(n), QByteArray(1, char(0x80 + n))});
        for (int n = 1; n <= 9; ++n) {
            // kEscLetters is indexed from 0, so "f1-esc" takes the first letter.
            t.append(std::pair{"f" + QByteArray::number(n) + "-esc",
                               QByteArray("\x1bO") + kEscLetters[std::size_t(n - 1)]});
        }
        t.append(std::pair{QByteArray("f10"), QByteArray("\x1bOx")});
        return t;
    }();
    return keys;
}

} // namespace

std::optional<QByteArray> bytesOf(const QByteArray &name)
{
    if (name.size() == 1) {
        const auto b = static_cast<unsigned char>(name.at(0));
        // A single character from '!' to '~' is sent as written, with its case kept; a lone space
        // falls through and must be named "space".
        if (b > 0x20 && b < 0x7F)
            return name;
    }
    // Table keys are lower case, so lowering the name makes "F1" and "f1" match.
    const QByteArray lower = name.toLower();
    for (const auto &[key, bytes] : table()) {
        if (key == lower)
            return bytes;
    }
    return std::nullopt;
}

QStringList names()
{
    QStringList all;
    for (const auto &entry : table())
        all.append(QString::fromLatin1(entry.first));
    return all;
}

} // namespace KeyNames
