/*
 * Emulates a terminal's character display from the bytes sent to it. feed runs each byte through a
 * state machine (ground, escape, CSI, counted blocks and, in protocol mode, STX/ETX frames) that
 * either draws on the grid or appends to a per-letter port log. ESC[5i opens the selected port and
 * ESC[4i closes it; while one is open, every byte except these envelope commands goes to it.
 * Parser state carries across feed calls, so a sequence split between chunks is still read.
 */
#include "display_model.h"

#include "platform/control_bytes.h"

#include <algorithm>

namespace {

using namespace ControlBytes;

// Sequences longer than this are garbage, not commands; dropping them keeps a
// stream of junk from growing the buffer.
constexpr qsizetype kMaxSequence = 32;
// A simulator may run for days in a demo; the port logs keep their newest bytes.
constexpr qsizetype kPortLogLimit = 4 * 1024 * 1024;

bool printable(char c)
{
    // Bytes from 0x80 up count as printable and are drawn as they are; only C0 controls and DEL
    // are dropped.
    const auto b = static_cast<unsigned char>(c);
    return (b >= 0x20 && b < 0x7F) || b >= 0x80;
}

// The numeric parameters of a CSI sequence ("5;12" -> {5, 12}); empty ones are 0.
QList<int> parameters(const QByteArray &sequence)
{
    QList<int> values;
    for (const QByteArray &part : sequence.split(';')) {
        int value = 0;
        for (const char c : part) {
            if (c >= '0' && c <= '9')
                value = std::min(value * 10 + (c - '0'), 9999);
        }
        values.append(value);
    }
    return values;
}

} // namespace

DisplayModel::DisplayModel(int rows, int columns, Mode mode)
    : m_rows(std::max(rows, 1)), m_columns(std::max(columns, 1)), m_mode(mode)
{
    reset();
}

void DisplayModel::reset()
{
    m_screen = QList<QByteArray>(m_rows, QByteArray(m_columns, ' '));
    m_row = 0;
    m_column = 0;
    m_wrapPending = false;
    m_port = kSerial1;
    m_portOpen = false;
    // Unlike clearPortLogs, reset also blanks the screen, homes the cursor, closes the port and
    // selects serial port 1.
    m_portLogs.clear();
    resetParser();
}

void DisplayModel::resetParser()
{
    m_state = State::Ground;
    m_sequence.clear();
    m_countLeft = 0;
    m_frameLetter = 0;
}

void DisplayModel::clearPortLogs()
{
    m_portLogs.clear();
}

QByteArray DisplayModel::text() const
{
    QByteArray all;
    for (const QByteArray &r : m_screen)
        all += r;
    return all;
}

void DisplayModel::feed(const QByteArray &bytes)
{
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        switch (m_state) {
        case State::Ground:
            ground(c);
            break;
        case State::Escape:
            escapeByte(c);
            break;
        case State::EscapeSingle:
            m_state = State::Ground;
            break;
        case State::Csi:
            csiByte(c);
            break;
        case State::CountDigits:
            // The count arrives digit by digit, possibly across feed calls: ESC[?24w then "012"
            // announces 12 bytes, and a zero count returns straight to ground.
            if (c >= '0' && c <= '9') {
                m_sequence.append(c);
                if (m_sequence.size() == m_countDigits) {
                    m_countLeft = m_sequence.toInt();
                    m_sequence.clear();
                    m_state = m_countLeft > 0 ? State::Counted : State::Ground;
                }
            } else {
                // Not a count after all: drop the header and read c afresh.
                m_sequence.clear();
                m_state = State::Ground;
                ground(c);
            }
            break;
        case State::Counted: {
            // Copies as much of the counted block as this chunk holds in one step. Example: with 5
            // bytes owed and 3 left in the chunk, 3 go to the port and 2 stay in m_countLeft for
            // the next feed. n is at least 1, and i ends on the block's last byte so the loop's
            // increment moves past it.
            const qsizetype n = std::min<qsizetype>(m_countLeft, bytes.size() - i);
            toPort(m_port, bytes.mid(i, n));
            m_countLeft -= int(n);
            i += n - 1;
            if (m_countLeft == 0)
                m_state = State::Ground;
            break;
        }
        case State::FrameLetter:
        case State::FrameData:
            frameByte(c);
            break;
        }
    }
}

void DisplayModel::ground(char c)
{
    if (c == kEsc) {
        m_state = State::Escape;
        return;
    }
    // An open port takes every byte, STX too: a reader command such as
    // Habilita (0x02 0x00) must reach the device in protocol mode as well.
    if (m_portOpen) {
        toPort(m_port, c);
        return;
    }
    // In any other mode, or when STX is not the byte, it falls to writeText, where control bytes
    // other than CR, LF and BS are dropped.
    if (m_mode == Mode::Protocol && c == kStx) {
        m_state = State::FrameLetter;
        return;
    }
    writeText(c);
}

void DisplayModel::escapeByte(char c)
{
    if (c == '[') {
        m_sequence.clear();
        m_state = State::Csi;
    } else if (m_portOpen) {
        // An escape that is no command of ours belongs to the port's data.
        toPort(m_port, kEsc);
        // For ESC ESC the first goes to the port and the state stays Escape, so the second is
        // judged together with the byte after it.
        if (c != kEsc) {
            toPort(m_port, c);
            m_state = State::Ground;
        }
    } else if (c == 'O') {
        // ESC O swallows exactly one following byte on the display.
        m_state = State::EscapeSingle;
    } else if (c != kEsc) {
        m_state = State::Ground;
    }
}

void DisplayModel::csiByte(char c)
{
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x40 && b <= 0x7E) {
        m_state = State::Ground;
        runCsi(c);
    } else if (b >= 0x20 && b <= 0x3F && m_sequence.size() < kMaxSequence) {
        m_sequence.append(c);
    } else if (c == kEsc) {
        m_state = State::Escape;
    } else {
        // Broken sequence: on the display it is dropped, to an open port it is
        // data; c is then read as an ordinary byte.
        if (m_portOpen)
            toPort(m_port, QByteArray("\x1b[") + m_sequence);
        m_sequence.clear();
        m_state = State::Ground;
        ground(c);
    }
}

void DisplayModel::runCsi(char final)
{
    const QByteArray seq = m_sequence;
    m_sequence.clear();

    // ESC[?24 and the 5i/4i pair are handled even while a port is open, so the envelope can switch
    // or close ports at any time; ESC[?24 with any other final letter selects that port.
    if (seq == "?24") {
        if (final == 'w' || final == 'W') {
            // 'w' announces a three-digit byte count, 'W' a four-digit one.
            m_countDigits = final == 'w' ? 3 : 4;
            m_state = State::CountDigits;
        } else {
            m_port = final;
        }
        return;
    }
    if (final == 'i') {
        if (seq == "5")
            m_portOpen = true;
        else if (seq == "4")
            m_portOpen = false;
        return;
    }
    if (m_portOpen) {
        // Only the envelope's own commands act while a port is open.
        toPort(m_port, QByteArray("\x1b[") + seq + final);
        return;
    }

    const QList<int> p = parameters(seq);
    const int first = p.value(0);
    // A movement count of 0 or none means 1, so ESC[A and ESC[0A both move one row.
    const int count = std::max(first, 1);
    switch (final) {
    case 'H':
    case 'f':
        // Positions are 1-based and clamped: on 4 rows by 20 columns, ESC[99;0H puts the cursor on
        // row 3, column 0, counting from zero.
        m_row = std::clamp(std::max(p.value(0), 1), 1, m_rows) - 1;
        m_column = std::clamp(std::max(p.value(1), 1), 1, m_columns) - 1;
        m_wrapPending = false;
        break;
    case 'J':
        // 0 erases from the cursor to the end, 1 from the start through the cursor, 2 everything;
        // the cursor does not move, and other values do nothing.
        if (first == 0)
            erase(m_row, m_column, m_rows - 1, m_columns - 1);
        else if (first == 1)
            erase(0, 0, m_row, m_column);
        else if (first == 2)
            erase(0, 0, m_rows - 1, m_columns - 1);
        break;
    case 'K':
        if (first == 0)
            erase(m_row, m_column, m_row, m_columns - 1);
        else if (first == 1)
            erase(m_row, 0, m_row, m_column);
        else if (first == 2)
            erase(m_row, 0, m_row, m_columns - 1);
        break;
    case 'A':
        m_row = std::max(m_row - count, 0);
        m_wrapPending = false;
        break;
    case 'B':
        m_row = std::min(m_row + count, m_rows - 1);
        m_wrapPending = false;
        break;
    case 'C':
        m_column = std::min(m_column + count, m_columns - 1);
        m_wrapPending = false;
        break;
    case 'D':
        m_column = std::max(m_column - count, 0);
        m_wrapPending = false;
        break;
    default:
        // Attributes (ESC[7m ...) and display-model switches change nothing
        // this character model shows.
        break;
    }
}

void DisplayModel::frameByte(char c)
{
    // An STX inside a frame ends the current letter's data and starts a new letter.
    if (c == kStx) {
        m_state = State::FrameLetter;
        return;
    }
    if (m_state == State::FrameLetter) {
        if (c == kEtx) {
            m_state = State::Ground;
            return;
        }
        m_frameLetter = c;
        m_state = State::FrameData;
        // 'L' clears the screen and homes the cursor; its data bytes then fall to the default case
        // and are dropped.
        if (c == 'L') {
            erase(0, 0, m_rows - 1, m_columns - 1);
            m_row = 0;
            m_column = 0;
            m_wrapPending = false;
        }
        return;
    }
    if (c == kEtx) {
        m_state = State::Ground;
        return;
    }
    // D draws text, S goes to serial port 1, R to serial port 0, P to the printer; any other
    // letter's data is dropped.
    switch (m_frameLetter) {
    case 'D':
        writeText(c);
        break;
    case 'S':
        toPort(kSerial1, c);
        break;
    case 'R':
        toPort(kSerial0, c);
        break;
    case 'P':
        toPort(kPrinter, c);
        break;
    default:
        break;
    }
}

void DisplayModel::writeText(char c)
{
    switch (c) {
    case kCr:
        m_column = 0;
        m_wrapPending = false;
        return;
    case kLf:
        lineFeed();
        m_wrapPending = false;
        return;
    case kBs:
        // Right after a wrap became pending, backspace only cancels it, leaving the cursor on the
        // last cell written.
        if (m_wrapPending)
            m_wrapPending = false;
        else if (m_column > 0)
            --m_column;
        return;
    default:
        if (printable(c))
            put(c);
        return;
    }
}

void DisplayModel::put(char c)
{
    // Wrapping is deferred: a byte in the last column only sets the flag, so a full row followed
    // by CR LF moves down one line, not two.
    if (m_wrapPending) {
        m_wrapPending = false;
        m_column = 0;
        lineFeed();
    }
    m_screen[m_row][m_column] = c;
    if (m_column + 1 < m_columns)
        ++m_column;
    else
        m_wrapPending = true;
}

void DisplayModel::lineFeed()
{
    if (m_row + 1 < m_rows) {
        ++m_row;
        return;
    }
    // On the last row the top line scrolls off and a blank one is appended, while the cursor stays
    // on the last row.
    m_screen.removeFirst();
    m_screen.append(QByteArray(m_columns, ' '));
}

void DisplayModel::erase(int fromRow, int fromColumn, int toRow, int toColumn)
{
    // Rows strictly between the two ends are cleared whole; callers pass cells inside the grid
    // with fromRow not after toRow.
    for (int r = fromRow; r <= toRow; ++r) {
        const int first = r == fromRow ? fromColumn : 0;
        const int last = r == toRow ? toColumn : m_columns - 1;
        for (int col = first; col <= last; ++col)
            m_screen[r][col] = ' ';
    }
}

void DisplayModel::toPort(char letter, char c)
{
    toPort(letter, QByteArray(1, c));
}

void DisplayModel::toPort(char letter, const QByteArray &bytes)
{
    QByteArray &log = m_portLogs[letter];
    log += bytes;
    // Only the newest kPortLogLimit bytes (4 MiB) of each port's log are kept; older ones are
    // dropped from the front.
    if (log.size() > kPortLogLimit)
        log.remove(0, log.size() - kPortLogLimit);
}
