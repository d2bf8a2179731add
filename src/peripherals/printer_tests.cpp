/*
 * Carries out the printer test buttons against the selected terminal. print reports the attempt
 * and then takes one of two paths. The protocol path loads the whole text into the PrintQueue
 * state held in MessageState, and printStep steps it on each tmPeriferico tick. The VT100 path
 * sends the console command (serial only), the memo, or the chosen file as counted port writes. A
 * VT100 file print is held in m_filePrint and continued by sendNextWrite through m_later.
 * m_printFile, which is remembered in the ini profile, decides between file and memo.
 */
#include "peripherals/printer_tests.h"

#include "peripherals/command_console.h"
#include "peripherals/commands.h"
#include "peripherals/memo_lines.h"
#include "peripherals/peripheral_tests_view.h"
#include "peripherals/peripheral_view.h"
#include "peripherals/port_letter.h"
#include "peripherals/print_queue.h"
#include "platform/clock.h"
#include "platform/ini_profile.h"
#include "platform/prompts.h"
#include "server/message_state.h"
#include "server/server_view.h"
#include "server/session_state.h"
#include "server/terminal_server.h"

#include <QFile>
#include <QTimer>

const QString PrinterTests::kFileFilter = QStringLiteral("Arquivo[txt]|*.txt|Todos[*.*]|*.*");

namespace {
constexpr int kPauseMsPerCopy = 50;
// A pause beyond a minute between writes helps no printer; it only keeps a
// mistyped copies count (and its arithmetic) from stalling the print for days.
constexpr qint64 kLongestPauseMs = 60 * 1000;
// All copies of a file print together, in either mode: the protocol-mode
// queue goes one character per 10 ms tick and a VT100 print queues its writes
// on the connection, so more than this would take days and gigabytes of
// memory and is a mistyped copies count, not a print.
constexpr qsizetype kPrintLimit = 16 * 1024 * 1024;

// An empty letter falls back to 'h', the VT100 letter for serial 1.
char firstLetter(const QString &letter)
{
    return letter.isEmpty() ? 'h' : letter.at(0).toLatin1();
}
} // namespace

PrinterTests::PrinterTests(Parts parts)
    : m_server(parts.server), m_memo(parts.memo), m_view(parts.view), m_tests(parts.tests),
      m_session(parts.session), m_messages(parts.messages), m_console(parts.console),
      m_tmPeriferico(parts.tmPeriferico), m_prompts(parts.prompts), m_settings(parts.settings),
      m_clock(parts.clock), m_programFolder(std::move(parts.programFolder))
{
}

void PrinterTests::btCarregaClick()
{
    m_printFile =
        m_settings.readString(QStringLiteral("Config"), QStringLiteral("Arquivo"), m_programFolder);
    // If the remembered file no longer exists, the dialog starts at the program folder.
    const QString start = QFile::exists(m_printFile) ? m_printFile : m_programFolder;
    const std::optional<QString> chosen = m_prompts.openFile(kFileFilter, start);
    if (!chosen)
        return;
    (void)m_settings.writeString(QStringLiteral("Config"), QStringLiteral("Arquivo"), *chosen);
    m_printFile = *chosen;
    QFile file(*chosen);
    if (!file.open(QIODevice::ReadOnly)) {
        m_prompts.message(QStringLiteral("Falha ao abrir o arquivo!"), QStringLiteral("Falha"),
                          Prompts::Icon::Error);
        return;
    }
    m_memo.clearMemo();
    AddMemoBytes(m_memo, file.readAll());
}

void PrinterTests::btImpParClick()
{
    print(PrintText::Port::Parallel);
}

void PrinterTests::btImpSerClick()
{
    print(PrintText::Port::Serial);
}

void PrinterTests::print(PrintText::Port port)
{
    const QString address = m_server.SelectedTerminal();
    // The send is reported as made whenever the terminal has a connection, before either path
    // runs.
    m_server.testEvents().reportSend(address, PeripheralTestEvents::Test::Printer,
                                     m_server.FindConnection(address) >= 0,
                                     port == PrintText::Port::Parallel
                                         ? QStringLiteral("Impressão paralela")
                                         : QStringLiteral("Impressão serial"));
    if (m_view.protocolTicked()) {
        printProtocol(port);
        return;
    }
    if (port == PrintText::Port::Parallel) {
        printVt100(port, Commands::kPortParallel);
        return;
    }
    // Only the VT100 serial print updates the session's port letter; the parallel print passes
    // Commands::kPortParallel as its letter.
    m_session.PrintPortLetter = PortLetterFor(false, m_view.com0Ticked());
    printVt100(port, firstLetter(m_session.PrintPortLetter));
}

QByteArray PrinterTests::memoOrDefaultPage(PrintText::Port port)
{
    // An empty memo gets the default page added, so the page stays visible after printing.
    if (m_memo.memoLineCount() == 0)
        AddMemoBytes(m_memo, PrintText::defaultPage(port));
    return MemoBytes(m_memo);
}

std::optional<QList<QByteArray>> PrinterTests::readPrintFile()
{
    QFile file(m_printFile);
    if (!file.open(QIODevice::ReadOnly)) {
        m_prompts.message(QStringLiteral("Não foi possivel abrir o arquivo!\r") + m_printFile,
                          QStringLiteral("Varnelo"), Prompts::Icon::None);
        return std::nullopt;
    }
    return PrintText::fileLines(file.readAll());
}

std::optional<PrinterTests::FileJob> PrinterTests::fileJob()
{
    std::optional<QList<QByteArray>> lines = readPrintFile();
    if (!lines)
        return std::nullopt;
    const std::optional<int> count = copies();
    if (!count)
        return std::nullopt;
    qsizetype copySize = 0;
    for (const QByteArray &line : std::as_const(*lines))
        copySize += line.size();
    // Dividing the limit avoids overflowing copySize times the count; for example, 100 copies
    // allow at most 167772 bytes per copy. Zero or negative counts skip the check and print
    // nothing.
    if (*count > 0 && copySize > kPrintLimit / *count) {
        m_prompts.message(QStringLiteral("Texto grande demais para a fila de impressão."),
                          QStringLiteral("Erro"), Prompts::Icon::Error);
        return std::nullopt;
    }
    return FileJob{std::move(*lines), *count};
}

std::optional<int> PrinterTests::copies()
{
    const QString text = m_tests.copiesText();
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok) {
        m_prompts.message(QStringLiteral("'%1' não é um valor inteiro válido.").arg(text),
                          QStringLiteral("Erro"), Prompts::Icon::Error);
        return std::nullopt;
    }
    return value;
}

void PrinterTests::printVt100(PrintText::Port port, char letter)
{
    const QString address = m_server.SelectedTerminal();
    // A serial print with text in the console box sends only that command, and sends nothing when
    // takeCommand yields nothing.
    if (port == PrintText::Port::Serial && !m_view.commandText().isEmpty()) {
        // A count has three digits: a longer command goes in several writes,
        // as the memo does, or the terminal would read the fourth digit as text.
        if (const std::optional<QByteArray> command = m_console.takeCommand()) {
            for (const QByteArray &write : PrintText::textWrites(*command))
                m_server.SendToTerminal(address, Commands::printSerial(letter, write));
        }
        return;
    }
    if (m_printFile.isEmpty()) {
        // Without a file, the memo goes out in one burst, with no pause between writes.
        for (const QByteArray &write : PrintText::textWrites(memoOrDefaultPage(port)))
            m_server.SendToTerminal(address, Commands::printSerial(letter, write));
        return;
    }
    // One file print at a time: a second press while the first is still
    // pausing between writes would interleave the two on the printer.
    if (m_filePrint)
        return;
    std::optional<FileJob> job = fileJob();
    if (!job)
        return;
    // The pause grows by 50 ms per copy up to a minute, in 64-bit arithmetic so a huge count
    // cannot overflow: 3 copies wait 150 ms, 2000 copies wait 60000 ms.
    const int pauseMs =
        int(std::min<qint64>(qint64(kPauseMsPerCopy) * job->copies, kLongestPauseMs));
    m_filePrint = FilePrint{.address = address,
                            .letter = letter,
                            .job = std::move(*job),
                            .copy = 0,
                            .writes = {},
                            .next = 0,
                            .pauseMs = pauseMs};
    sendNextWrite();
}

void PrinterTests::sendNextWrite()
{
    for (;;) {
        // The reference is taken again on each pass and is never used after m_filePrint.reset(),
        // which destroys what it refers to.
        FilePrint &print = *m_filePrint;
        if (print.next < print.writes.size()) {
            m_server.SendToTerminal(
                print.address, Commands::printSerial(print.letter, print.writes.at(print.next++)));
            if (print.next < print.writes.size()) {
                // The pause comes only between writes of the same copy; the last write of one copy
                // and the first of the next go out in the same call.
                m_later(print.pauseMs, [this] { sendNextWrite(); });
                return;
            }
        }
        // That copy is out; the next one follows at once.
        if (print.copy >= print.job.copies) {
            m_filePrint.reset();
            return;
        }
        // Example with 2 copies: copy goes from 0 to 1 and then to 2, each time building its
        // writes afresh, and the print ends when copy reaches 2; with 0 copies it ends at the
        // first check.
        ++print.copy;
        m_tests.setCopyCaption(QStringLiteral("Cópia...") + QString::number(print.copy));
        print.writes = PrintText::copyWrites(print.job.lines);
        print.next = 0;
        if (print.writes.isEmpty()) { // every copy is the same: nothing to print
            m_filePrint.reset();
            return;
        }
    }
}

void PrinterTests::printProtocol(PrintText::Port port)
{
    // The letter is kept in the session because printStep reads it for every frame: P for
    // parallel, R or S for serial.
    m_session.PrintPortLetter = port == PrintText::Port::Parallel
                                    ? QStringLiteral("P")
                                    : PortLetterFor(true, m_view.com0Ticked());
    QByteArray text;
    if (m_printFile.isEmpty()) {
        text = PrintText::withoutFinalLineEnd(memoOrDefaultPage(port));
    } else {
        const std::optional<FileJob> job = fileJob();
        if (!job)
            return;
        // The file's lines already end in CR LF, so joining them rebuilds the file as read. A
        // negative count is treated as zero, which gives an empty text that finishes on the first
        // tick.
        text = job->lines.join().repeated(std::max(job->copies, 0));
    }
    PrintQueue::start(
        {m_messages.PendingPrintText, m_messages.PrinterReplyAwaited, m_messages.PrinterAckTime},
        text, m_clock.now().time());
    // printStep sets the interval back to kIdleTickMs when the queue is finished.
    m_tmPeriferico.setInterval(PrintQueue::kTickMs);
    m_tmPeriferico.start();
}

void PrinterTests::printStep()
{
    const PrintQueue::Step step = PrintQueue::step(
        {m_messages.PendingPrintText, m_messages.PrinterReplyAwaited, m_messages.PrinterAckTime},
        m_clock.now().time());
    using Kind = PrintQueue::Step::Kind;
    if (step.kind == Kind::Finished) {
        m_tmPeriferico.stop();
        m_tmPeriferico.setInterval(PrintQueue::kIdleTickMs);
        return;
    }
    // A frame goes out on a Sent tick and also on a TimedOut tick that still offers its character,
    // using the letter printProtocol stored, or 'h' if there is none.
    if (step.kind == Kind::Sent || step.sentBeforeTimeout) {
        m_server.SendToTerminal(
            m_server.SelectedTerminal(),
            Commands::protocolPrintFrame(firstLetter(m_session.PrintPortLetter), step.character));
    }
    // After a timeout the queue is empty, so the next restarted tick returns Finished and stops
    // the timer.
    if (step.kind == Kind::TimedOut) {
        m_memo.clearMemo();
        m_memo.addMemoLine(step.timeoutLine);
    }
    m_tmPeriferico.start();
}

void PrinterTests::cbImprimePClick()
{
    if (!m_tests.printViaTerminalTicked())
        return;
    m_memo.clearMemo();
    AddMemoText(m_memo, QStringLiteral("PARA IMPRIMIR NA LPT DO TERMINAL\r\n\r\n  - CLIQUE BOTÃO "
                                       "\"IMPRIMIR PARALELA\""));
    m_memo.addMemoLine(QStringLiteral("  - OU PRESSIONE ENTER NO TERMINAL"));
    m_messages.CodeBuffer.clear();
}
