#pragma once
// The biometric monitoring mode: the grid of terminals with their reader,
// cards, inputs, outputs and last text; the decoding of every chunk a terminal
// sends while monitoring is on; received templates shown and saved; the two
// outputs of each terminal toggled by a click or cycled every second.

#include <QByteArray>
#include <QStandardItemModel>
#include <QString>
#include <functional>

class BiometricView;
class Clock;
class Desktop;
class QTimer;
class TerminalServer;
struct SessionState;

class BiometricMonitor
{
public:
    enum Column
    {
        Ip = 0,
        Bio = 1,
        Cp1 = 2,
        Cp2 = 3,
        E1 = 4,
        S1 = 8,
        S2 = 9,
        Template = 10,
        ColumnCount = 11
    };
    static const QStringList kHeadings;
    static const QList<int> kColumnWidths;
    static const QString kTemplateFolder; // "Template/" under the program folder

    struct Parts
    {
        TerminalServer &server;
        SessionState &session; // the output state of each row
        BiometricView &view;
        const Clock &clock;
        Desktop &desktop;
        QString programFolder; // ends in '/'
        QTimer &Timer1;
        std::function<void()> closed; // the window closed: monitoring ends
    };

    explicit BiometricMonitor(Parts parts);

    // The grid: one row per terminal from row 0, the headings as its
    // horizontal header (kHeadings).
    [[nodiscard]] QStandardItemModel &grid() { return m_grid; }
    [[nodiscard]] QString cell(int row, int column) const;
    [[nodiscard]] int rowOf(const QString &address) const; // -1 when absent

    // Empties the grid to its headings and one blank row, clears the memo.
    void reset();
    void btnLimparClick();

    // The decoder of the read handler: returns the text it goes on with.
    QByteArray receive(const QString &address, const QByteArray &chunk);
    // A terminal accepted while monitoring: its row, without the output frame
    // (the server sends that itself).
    void registerTerminal(const QString &address);
    // "  !" in column BIO of the terminal's row, when it has one.
    void markOffline(const QString &address);

    void sgStatusSelectCell(int column, int row);
    void sgStatusDblClick(int column, int row);
    void Timer1Timer();
    void cbAcionamentoClick();
    void tbExplorerClick();
    // Esc (27) clears the memo.
    void mmTemplateKeyPress(int key);
    void FormCloseQuery();

    [[nodiscard]] QString templateFolder() const;
    [[nodiscard]] quint8 outputState(int row) const;

private:
    int assignRow(const QString &address);
    void setCell(int row, int column, const QString &text);
    void updateStatusPanels();
    void showTemplate(int row, const QString &address, const QByteArray &bytes);
    void toggleOutput(int row, int column);
    quint8 &stateOf(int row);

    TerminalServer &m_server;
    SessionState &m_session;
    BiometricView &m_view;
    const Clock &m_clock;
    Desktop &m_desktop;
    QString m_programFolder;
    QTimer &m_timer1;
    std::function<void()> m_closed;
    QStandardItemModel m_grid;
    bool m_selector = false; // which output the next cycling tick toggles
};
