#pragma once
// The printer tests: the memo, a default test page or a chosen text file,
// printed on the terminal's parallel or serial port, in VT100 mode as counted
// port writes and in protocol mode as the acknowledged one-character queue
// that the peripheral timer drives. Also "Imprime LTP via Terminal", which
// lets the terminal's Enter key start a parallel print.

#include "peripherals/print_text.h"
#include "platform/later.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <optional>

class Clock;
class CommandConsole;
class IniProfile;
class PeripheralTestsView;
class PeripheralView;
class Prompts;
class QTimer;
class ServerView;
class TerminalServer;
struct MessageState;
struct SessionState;

class PrinterTests
{
public:
    static const QString kFileFilter; // the open dialog's filter

    struct Parts
    {
        TerminalServer &server;
        ServerView &memo;
        PeripheralView &view;
        PeripheralTestsView &tests;
        SessionState &session;
        MessageState &messages; // the print queue's state
        CommandConsole &console;
        QTimer &tmPeriferico;
        Prompts &prompts;
        IniProfile &settings;
        const Clock &clock;
        QString programFolder; // with its trailing separator
    };

    explicit PrinterTests(Parts parts);

    void btCarregaClick();
    void btImpParClick();
    void btImpSerClick();
    void cbImprimePClick();
    // A tick of tmPeriferico with no periodic test ticked: one step of the
    // protocol-mode queue; the timer is re-armed or stopped here.
    void printStep();

    [[nodiscard]] const QString &printFile() const { return m_printFile; }
    // A VT100 print of the file is still going out, write by write.
    [[nodiscard]] bool filePrintRunning() const { return m_filePrint.has_value(); }
    // Tests replace the scheduler of the pauses between writes.
    void setLater(Later later) { m_later = std::move(later); }

private:
    void print(PrintText::Port port);
    void printVt100(PrintText::Port port, char letter);
    void printProtocol(PrintText::Port port);
    [[nodiscard]] QByteArray memoOrDefaultPage(PrintText::Port port);
    // The print file's lines; nothing when it cannot be read (reported).
    [[nodiscard]] std::optional<QList<QByteArray>> readPrintFile();
    [[nodiscard]] std::optional<int> copies();
    struct FileJob
    {
        QList<QByteArray> lines;
        int copies = 0;
    };
    // The print file's lines and the copies wanted; nothing when either fails (reported).
    [[nodiscard]] std::optional<FileJob> fileJob();

    // A VT100 file print in progress: the terminal's printer buffer needs a
    // pause between full writes, during which the window goes on working.
    struct FilePrint
    {
        QString address;
        char letter = 0;
        FileJob job;
        int copy = 0;             // 1-based copy being sent
        QList<QByteArray> writes; // that copy's writes
        qsizetype next = 0;       // next write to send
        int pauseMs = 0;
    };
    // Sends the print's next write, then pauses or moves on to the next copy.
    void sendNextWrite();

    TerminalServer &m_server;
    ServerView &m_memo;
    PeripheralView &m_view;
    PeripheralTestsView &m_tests;
    SessionState &m_session;
    MessageState &m_messages;
    CommandConsole &m_console;
    QTimer &m_tmPeriferico;
    Prompts &m_prompts;
    IniProfile &m_settings;
    const Clock &m_clock;
    QString m_programFolder;
    QString m_printFile;
    std::optional<FilePrint> m_filePrint;
    QObject m_waits; // owns the pending pause's timer
    Later m_later = LaterOn(&m_waits);
};
