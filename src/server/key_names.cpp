#include "server/key_names.h"

#include <array>
#include <utility>

namespace {

using Entry = std::pair<const char *, const char *>;

// Arrow keys send ESC '[' letter; function keys send one byte 0x80+n, or
// ESC 'O' letter on keypads set to the escape encoding.
const std::array<Entry, 24> kNames = {{
    {"\x1b[A", "SA "}, {"\x1b[B", "SB "}, {"\x1b[C", "SD "}, {"\x1b[D", "SE "},  {"\x80", "F0 "},
    {"\x81", "F1 "},   {"\x82", "F2 "},   {"\x83", "F3 "},   {"\x84", "F4 "},    {"\x85", "F5 "},
    {"\x86", "F6 "},   {"\x87", "F7 "},   {"\x88", "F8 "},   {"\x89", "F9 "},    {"\x1bOP", "F1 "},
    {"\x1bOQ", "F2 "}, {"\x1bOR", "F3 "}, {"\x1bOS", "F4 "}, {"\x1bOt", "F5 "},  {"\x1bOu", "F6 "},
    {"\x1bOv", "F7 "}, {"\x1bOl", "F8 "}, {"\x1bOw", "F9 "}, {"\x1bOx", "F10 "},
}};

} // namespace

QByteArray KeyName(const QByteArray &data)
{
    for (const Entry &entry : kNames) {
        if (data == QByteArray(entry.first))
            return QByteArray(entry.second);
    }
    return data;
}
