/*
 * Builds the byte payloads the printer tests send: the fixed test pages, a print file split at CR
 * LF, and a text cut into writes no longer than kMaxWrite.
 */
#include "peripherals/print_text.h"

namespace PrintText {

namespace {
constexpr qsizetype kBufferFull = kMaxWrite + 1;
const QByteArray kCrLf("\r\n");
} // namespace

QByteArray defaultPage(Port port)
{
    const QByteArray feed = kCrLf.repeated(7);
    if (port == Port::Parallel) {
        return "ALTO - TESTE DE IMPRESSAO PARALELA\r\nbaixa - teste de impressao Paralela\r\n" +
               feed;
    }
    return "ALTO - TESTE DE IMPRESSAO SERIAL\r\nbaixa - teste de impressao serial\r\n" + feed;
}

QList<QByteArray> fileLines(const QByteArray &content)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    // Example: "A\r\nB" gives "A\r\n" and "B\r\n"; an empty file gives no lines.
    for (qsizetype end = content.indexOf(kCrLf); end >= 0; end = content.indexOf(kCrLf, start)) {
        lines.append(content.mid(start, end - start) + kCrLf);
        start = end + kCrLf.size();
    }
    if (start < content.size())
        lines.append(content.mid(start) + kCrLf);
    return lines;
}

QList<QByteArray> copyWrites(const QList<QByteArray> &lines)
{
    QList<QByteArray> writes;
    QByteArray buffer;
    for (const QByteArray &line : lines) {
        buffer += line;
        // A line longer than a write fills the buffer more than once.
        while (buffer.size() >= kBufferFull) {
            writes.append(buffer.left(kMaxWrite));
            buffer.remove(0, kMaxWrite);
        }
    }
    // Example: one 1500-byte line hands out 999 bytes and leaves 501, which this final write
    // carries; with no lines at all it is the single empty write.
    writes.append(buffer);
    return writes;
}

QList<QByteArray> textWrites(const QByteArray &text)
{
    QList<QByteArray> writes;
    // Example: 2000 bytes give writes of 999, 999 and 2.
    for (qsizetype start = 0; start < text.size(); start += kMaxWrite)
        writes.append(text.mid(start, kMaxWrite));
    if (writes.isEmpty())
        writes.append(QByteArray());
    return writes;
}

QByteArray withoutFinalLineEnd(const QByteArray &text)
{
    return text.endsWith(kCrLf) ? text.chopped(kCrLf.size()) : text;
}

} // namespace PrintText
