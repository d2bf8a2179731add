/*
 * Converts between the command list file's text and a list of commands, decoding each line with
 * DecimalNotation on load and encoding each command on save.
 */
#include "peripherals/command_list.h"

#include "peripherals/decimal_notation.h"

namespace CommandList {

Entries parse(const QByteArray &content)
{
    Entries entries;
    entries.commands = content.split('\n');
    // A trailing line end leaves one empty last piece, which is dropped; other empty lines stay as
    // empty commands.
    if (!entries.commands.isEmpty() && entries.commands.last().isEmpty())
        entries.commands.removeLast();
    for (QByteArray &line : entries.commands) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (const std::optional<QByteArray> decoded = DecimalNotation::decode(line))
            line = *decoded;
        else
            entries.failed = true;
    }
    return entries;
}

QByteArray write(const QList<QByteArray> &commands)
{
    QByteArray content;
    for (const QByteArray &command : commands)
        content += DecimalNotation::encode(command) + "\r\n";
    return content;
}

} // namespace CommandList
