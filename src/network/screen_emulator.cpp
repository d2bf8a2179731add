#include "network/screen_emulator.h"

#include "platform/control_bytes.h"

#include <optional>

namespace {

using namespace ControlBytes;

// A control parameter longer than this is ignored (the cursor stays put).
constexpr qsizetype kMaxParameterLength = 2;

// A decimal number with an optional sign and nothing else; the terminal's
// parameters are short, so anything else means "not a number".
std::optional<int> parseNumber(const QByteArray &text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    int value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

// Position of the first of the stop bytes at or after from, or size when none.
qsizetype findAny(const QByteArray &buffer, qsizetype from, char stop1, char stop2)
{
    for (qsizetype i = from; i < buffer.size(); ++i) {
        if (buffer[i] == stop1 || buffer[i] == stop2)
            return i;
    }
    return buffer.size();
}

// Applies a parameter to a cursor coordinate: a short number sets it, anything
// else keeps it, and a value off the screen goes back to the first position.
void applyParameter(const QByteArray &parameter, int &coordinate, int maximum)
{
    if (parameter.size() <= kMaxParameterLength) {
        if (const auto value = parseNumber(parameter))
            coordinate = *value;
    }
    if (coordinate < 1 || coordinate > maximum)
        coordinate = 1;
}

} // namespace

ScreenEmulator::ScreenEmulator()
{
    for (int r = 0; r < kRows; ++r)
        m_lines.append(QByteArray(kColumns, ' '));
}

bool ScreenEmulator::asksForUpdate(const QByteArray &text)
{
    return text.contains("Update?") || text.contains("Atualizar?") || text.contains("Actualizar?");
}

bool ScreenEmulator::receive(const QByteArray &data)
{
    m_buffer += data;
    const bool update = asksForUpdate(m_buffer);

    qsizetype pos = 0;
    while (pos < m_buffer.size()) {
        const char ch = m_buffer[pos++];
        switch (ch) {
        case kBs:
            backspace();
            break;
        case kLf:
            lineFeed();
            break;
        case kCr:
            m_column = 1;
            break;
        case kEsc:
            pos = controlSequence(pos);
            break;
        default:
            put(ch);
            break;
        }
    }
    m_buffer.clear();
    return update;
}

void ScreenEmulator::backspace()
{
    if (m_column > 1) {
        --m_column;
        return;
    }
    // Backing over the left edge lands on the last character written on the
    // row above, as the terminal's own editor does.
    m_row = m_row == 1 ? kRows : m_row - 1;
    m_column = kColumns;
    const QByteArray &text = m_lines[m_row - 1];
    while (m_column > 1 && text[m_column - 1] == ' ')
        --m_column;
}

void ScreenEmulator::lineFeed()
{
    // The set-up screen never scrolls: the cursor wraps to the top.
    m_row = m_row == kRows ? 1 : m_row + 1;
}

void ScreenEmulator::put(char ch)
{
    m_lines[m_row - 1][m_column - 1] = ch;
    if (++m_column > kColumns) {
        m_column = 1;
        lineFeed();
    }
}

void ScreenEmulator::home()
{
    m_row = 1;
    m_column = 1;
}

void ScreenEmulator::clearFromCursorRow()
{
    for (int r = m_row; r <= kRows; ++r)
        m_lines[r - 1].fill(' ');
    home();
}

qsizetype ScreenEmulator::controlSequence(qsizetype pos)
{
    while (pos < m_buffer.size() && m_buffer[pos] != kEsc) {
        const char ch = m_buffer[pos];
        if (ch == '[') {
            ++pos;
        } else if (ch >= '0' && ch <= '9') {
            const qsizetype end = findAny(m_buffer, pos, ';', kEsc);
            applyParameter(m_buffer.mid(pos, end - pos), m_row, kRows);
            pos = end;
        } else if (ch == ';') {
            ++pos;
            const qsizetype end = findAny(m_buffer, pos, 'H', kEsc);
            applyParameter(m_buffer.mid(pos, end - pos), m_column, kColumns);
            // Only the final 'H' is swallowed: an ESC that cut the parameter
            // short starts the next sequence.
            if (end < m_buffer.size() && m_buffer[end] == 'H')
                return end + 1;
            return end;
        } else if (ch == 'H') {
            home();
            return pos + 1;
        } else if (ch == 'J') {
            clearFromCursorRow();
            return pos + 1;
        } else {
            // A command this screen does not know (the final letter of another
            // VT100 sequence): drop it and end the sequence, so the text after
            // it is shown.
            return pos + 1;
        }
    }
    return pos;
}
