/*
 * Turns a run of output-port code bytes into readable words by looking each byte up in a fixed
 * name table, with blanks between the words.
 */
#include "output_codes.h"

#include "peripherals/commands.h"

#include <utility>

namespace {

using Commands::OutputCode;

constexpr std::pair<OutputCode, const char *> kNames[] = {
    {OutputCode::Vermelho, "vermelho"}, {OutputCode::Verde, "verde"},
    {OutputCode::Amarelo, "amarelo"},   {OutputCode::Lilas, "lilas"},
    {OutputCode::Acende, "acende"},     {OutputCode::Apaga, "apaga"},
};

QByteArray nameOf(char code)
{
    for (const auto &[value, name] : kNames) {
        if (static_cast<char>(value) == code)
            return name;
    }
    // An unknown byte such as 0xC8 becomes "<200>"; the cast keeps bytes above 127 from printing
    // as negative numbers.
    return '<' + QByteArray::number(static_cast<unsigned char>(code)) + '>';
}

} // namespace

QByteArray OutputCodeNames(const QByteArray &codes)
{
    QByteArray names;
    for (const char code : codes) {
        if (!names.isEmpty())
            names += ' ';
        names += nameOf(code);
    }
    return names;
}
