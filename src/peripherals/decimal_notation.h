#pragma once
// The console's decimal notation: "<27>" in a command text stands for the byte
// 27 (ESC). Decoding turns what the technician typed into terminal bytes;
// encoding writes bytes back as text that survives a text file.

#include <QByteArray>
#include <optional>

namespace DecimalNotation {

// Replaces every group "<digits>" by the byte with that decimal code, modulo 256
// (so "<283>" is ESC as well). An empty group "<>" is removed. An opening bracket
// with no closing bracket after it ends the decoding: it and the rest of the text
// stay as typed ("<65" is sent as those three bytes). A group holding anything but
// decimal digits ("<1b>", "<-5>", "< 27>") makes the whole decoding fail
// (std::nullopt) so that nothing half-decoded is ever sent.
//
// Details that matter for texts users actually type:
// - The closing bracket is searched after the opening one, so a stray '>' before
//   any group ("a>b<27>") is an ordinary character.
// - Scanning continues after each decoded byte: a decoded '<' ("<60>") is an
//   ordinary character and never starts a group with what follows it.
// - Texts of any length are decoded the same way. Tracking positions in a single
//   byte would silently mangle commands longer than 255 characters (a graphic or
//   print payload easily is), so no such limit is imposed.
[[nodiscard]] std::optional<QByteArray> decode(const QByteArray &text);

// Writes every byte below 32 or above 126 as "<code>" (ESC as "<27>", 0xFF as
// "<255>") and every other byte as itself.
[[nodiscard]] QByteArray encode(const QByteArray &bytes);

} // namespace DecimalNotation
