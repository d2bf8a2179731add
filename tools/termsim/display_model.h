#pragma once
// What a simulated terminal does with the bytes its host sends: a character
// display (4x16 or 8x20) driven by VT100 sequences or, in protocol mode, by
// STX letter data ETX frames, and the logs of the peripheral ports that the
// port envelope (ESC[?24x ESC[5i ... ESC[4i) and counted writes address.
//
// Display rules, chosen to behave like the VT100 subset the host uses:
// - ESC[H / ESC[r;cH (also 'f'): 1-based row and column, clamped to the screen.
// - ESC[J clears from the cursor to the end of the screen, cursor included, and
//   leaves the cursor where it is (ESC[1J: start of screen to cursor, ESC[2J: all);
//   so the host's clear sequence ESC[H ESC[J blanks the whole screen.
// - ESC[K erases within the row likewise; ESC[nA..D move the cursor, clamped.
// - CR goes to column 1; LF goes down a row keeping the column and scrolls the
//   screen up at the last row; BS moves left without erasing and stops at column 1.
// - A printable byte (0x20-0x7E, 0x80-0xFF) is written at the cursor. Writing in
//   the last column leaves the cursor there; the next printable byte wraps to the
//   next row first (the VT100 rule), so a full-width line followed by CR LF does
//   not leave an empty row behind it.
// - Other control bytes and unknown escape sequences are consumed and ignored.
//
// Port envelope: ESC[?24x selects port x ("h" serial 1, "r" serial 0, "l" printer,
// "c" outputs, "f" biometric, "v" graphic; any letter is accepted and logged under
// its own name), ESC[5i opens it and ESC[4i closes it. While it is open every byte
// goes to that port's log instead of the display. ESC[?24w followed by three digits
// (ESC[?24W and four digits for the graphic display) writes exactly that many
// following bytes to the selected port, whatever they are.
//
// Protocol mode: STX 'L' ETX clears the screen; STX 'D' text ETX writes the text
// (CR, LF and BS act as above); STX 'S'/'R'/'P' data ETX send the data to serial 1,
// serial 0 and the printer ("h", "r", "l" logs). Other letters are ignored. Bytes
// outside frames are still read as VT100, so port envelopes work in both modes.

#include <QByteArray>
#include <QList>
#include <QMap>

class DisplayModel
{
public:
    enum class Mode
    {
        Vt100,
        Protocol
    };

    static constexpr char kSerial1 = 'h';
    static constexpr char kSerial0 = 'r';
    static constexpr char kPrinter = 'l';

    DisplayModel(int rows, int columns, Mode mode = Mode::Vt100);

    void feed(const QByteArray &bytes);

    // Forgets a sequence or frame cut off by a lost connection.
    void resetParser();
    // Blank screen, cursor home, ports closed, logs emptied: a power cycle.
    void reset();
    // Empties the port logs only.
    void clearPortLogs();

    [[nodiscard]] int rows() const { return m_rows; }
    [[nodiscard]] int columns() const { return m_columns; }
    [[nodiscard]] Mode mode() const { return m_mode; }
    // Row 0 is the top row; each row is exactly columns() bytes.
    [[nodiscard]] QByteArray row(int index) const { return m_screen.value(index); }
    [[nodiscard]] const QList<QByteArray> &screen() const { return m_screen; }
    // All rows one after the other, no separator, so wrapped text reads whole.
    [[nodiscard]] QByteArray text() const;
    [[nodiscard]] int cursorRow() const { return m_row; }
    [[nodiscard]] int cursorColumn() const { return m_column; }

    [[nodiscard]] QByteArray portLog(char letter) const { return m_portLogs.value(letter); }
    [[nodiscard]] const QMap<char, QByteArray> &portLogs() const { return m_portLogs; }
    [[nodiscard]] bool portOpen() const { return m_portOpen; }
    [[nodiscard]] char selectedPort() const { return m_port; }

private:
    enum class State
    {
        Ground,
        Escape,
        EscapeSingle,
        Csi,
        CountDigits,
        Counted,
        FrameLetter,
        FrameData
    };

    void ground(char c);
    void escapeByte(char c);
    void csiByte(char c);
    void runCsi(char final);
    void frameByte(char c);

    void writeText(char c); // printable bytes and the controls CR, LF, BS
    void put(char c);
    void lineFeed();
    void erase(int fromRow, int fromColumn, int toRow, int toColumn);
    void toPort(char letter, char c);
    void toPort(char letter, const QByteArray &bytes);

    int m_rows;
    int m_columns;
    Mode m_mode;
    QList<QByteArray> m_screen;
    int m_row = 0;
    int m_column = 0;
    bool m_wrapPending = false;

    State m_state = State::Ground;
    QByteArray m_sequence; // CSI parameters, or the digits of a count
    int m_countDigits = 0;
    int m_countLeft = 0;
    char m_frameLetter = 0;

    char m_port = kSerial1;
    bool m_portOpen = false;
    QMap<char, QByteArray> m_portLogs;
};
