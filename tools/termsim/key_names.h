#pragma once
// The keys of a terminal's keypad by name, as scripts write them, and the bytes
// the terminal sends for each.
//
// up/down/right/left   ESC[A ESC[B ESC[C ESC[D
// f0 .. f9             single bytes 0x80 .. 0x89
// f1-esc .. f9-esc     ESC O P, Q, R, S, t, u, v, l, w (the other form of F1..F9)
// f10                  ESC O x (F10 has no single-byte form)
// enter CR, esc ESC, bs BS, del DEL, lf LF, space ' '
// Any single printable character (a digit, a letter, '.') stands for itself.

#include <QByteArray>
#include <QStringList>
#include <optional>

namespace KeyNames {

// Names are matched without regard to case ("F1", "Enter").
[[nodiscard]] std::optional<QByteArray> bytesOf(const QByteArray &name);

// Every multi-character name, for help texts and error messages.
[[nodiscard]] QStringList names();

} // namespace KeyNames
