#pragma once
// The configuration terminal's text screen: 7 rows of 100 characters driven by
// the small subset of VT100 a terminal's set-up menu uses (BS, LF, CR, cursor
// placement ESC[r;cH, home ESC[H and clear ESC[J). Pure state, no widgets.

#include <QByteArray>
#include <QByteArrayList>

class ScreenEmulator
{
public:
    static constexpr int kRows = 7;
    static constexpr int kColumns = 100;

    ScreenEmulator();

    // Appends received bytes to the receive buffer and runs the whole buffer
    // through the screen. Returns true when the data asked the user whether to
    // update ("Update?", "Atualizar?" or "Actualizar?").
    bool receive(const QByteArray &data);

    // The clear of ESC[J: blank the rows from the cursor row down, then home.
    void clearFromCursorRow();

    // Row r (1..kRows), always kColumns bytes.
    [[nodiscard]] const QByteArray &line(int row) const { return m_lines.at(row - 1); }
    [[nodiscard]] const QByteArrayList &lines() const { return m_lines; }
    [[nodiscard]] int row() const { return m_row; }
    [[nodiscard]] int column() const { return m_column; }

    // True when the text holds one of the terminal's update questions.
    [[nodiscard]] static bool asksForUpdate(const QByteArray &text);

private:
    void backspace();
    void lineFeed();
    void put(char ch);
    // Handles the control sequence whose introducer ended just before pos;
    // returns the position processing continues from.
    qsizetype controlSequence(qsizetype pos);
    void home();

    QByteArrayList m_lines;
    int m_row = 1;
    int m_column = 1;
    QByteArray m_buffer;
};
