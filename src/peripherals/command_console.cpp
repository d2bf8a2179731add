/*
 * Backs the command box. takeCommand decodes the typed decimal notation and records new commands
 * in a newest-first history that is mirrored into the view; sendCommand wraps the result for the
 * view's mode and sends it to the selected terminal. Menu items edit the box text through append
 * or rewrite its tail. The file items keep the history in the program folder's command list file
 * through CommandList.
 */
#include "peripherals/command_console.h"

#include "peripherals/command_list.h"
#include "peripherals/commands.h"
#include "peripherals/decimal_notation.h"
#include "peripherals/peripheral_view.h"
#include "platform/desktop.h"
#include "platform/prompts.h"
#include "server/server_view.h"
#include "server/terminal_server.h"

#include <QFile>
#include <QSaveFile>

const QString CommandConsole::kFileName = QStringLiteral("Comandos.txt");
const QByteArray CommandConsole::kFailure = "ERRO!";

namespace {

constexpr int kEnter = 13;
constexpr char kEscByte = '\x1b';
// Keys the box takes as bytes instead of editing keys.
constexpr int kAppendedKeys[] = {5, 7, 10, 27, 127};
// Line and column beyond any display; keeps the number from overflowing.
constexpr int kMaxCursorNumber = 9999;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isSeparator(char c)
{
    return c == ',' || c == '.' || c == ':' || c == ';';
}

} // namespace

CommandConsole::CommandConsole(Parts parts)
    : m_server(parts.server), m_view(parts.view), m_memo(parts.memo), m_prompts(parts.prompts),
      m_desktop(parts.desktop), m_programFolder(std::move(parts.programFolder)),
      m_enviaClick(std::move(parts.enviaClick))
{
}

QString CommandConsole::filePath() const
{
    return m_programFolder + kFileName;
}

std::optional<QByteArray> CommandConsole::takeCommand()
{
    const std::optional<QByteArray> decoded = DecimalNotation::decode(m_view.commandText());
    if (!decoded) {
        m_view.setCommandText(kFailure);
        return std::nullopt;
    }
    // A command already in the history keeps its place; only a new one goes to the front, so
    // takeCommand adds no duplicates.
    if (!m_history.contains(*decoded)) {
        m_history.prepend(*decoded);
        m_view.setCommandHistory(m_history);
    }
    m_view.setCommandText({});
    return decoded;
}

bool CommandConsole::sendCommand()
{
    const std::optional<QByteArray> decoded = takeCommand();
    if (!decoded)
        return false;
    m_server.SendToTerminal(m_server.SelectedTerminal(),
                            Commands::displayText(*decoded, m_view.mode()));
    return true;
}

// Enter runs the send callback when one is set and still counts as handled without one; each
// listed key is appended as a single byte.
bool CommandConsole::cbComandoKeyPress(int key)
{
    if (key == kEnter) {
        if (m_enviaClick)
            m_enviaClick();
        m_view.clearCommandSelection();
        return true;
    }
    for (const int appended : kAppendedKeys) {
        if (key == appended) {
            append(QByteArray(1, char(key)));
            return true;
        }
    }
    return false;
}

void CommandConsole::append(const QByteArray &bytes)
{
    m_view.setCommandText(m_view.commandText() + bytes);
}

void CommandConsole::ESC1Click()
{
    append(QByteArray(1, kEscByte));
}

void CommandConsole::Cr1Click()
{
    append("\r");
}

void CommandConsole::CrLf1Click()
{
    append("\r\n");
}

void CommandConsole::ESCHESCH1Click()
{
    append(Commands::clearDisplay(Commands::Mode::Vt100));
}

void CommandConsole::ESC4i1Click()
{
    append(Commands::portClose());
}

void CommandConsole::ESC5i1Click()
{
    append(Commands::portOpen());
}

void CommandConsole::ESC24hSerial11Click(const QString &caption)
{
    append(Commands::portItemBytes(caption));
    m_view.focusCommand();
}

void CommandConsole::Chr1Click()
{
    QByteArray text = m_view.commandText();
    if (text.isEmpty() || !isDigit(text.back()))
        return;
    // Turns the last typed digit into the byte of that value: a text ending in '7' ends in byte 7
    // instead.
    text.back() = char(text.back() - '0');
    m_view.setCommandText(text);
}

void CommandConsole::CHAR21Click()
{
    QByteArray text = m_view.commandText();
    if (text.size() < 2)
        return;
    const char tens = text.at(text.size() - 2);
    const char units = text.back();
    if (!isDigit(tens) || !isDigit(units))
        return;
    text.chop(2);
    // Two trailing digits become one byte: "ab12" becomes "ab" followed by byte 12; with fewer
    // than two trailing digits the text is left alone.
    text.append(char((tens - '0') * 10 + (units - '0')));
    m_view.setCommandText(text);
}

void CommandConsole::ESCLCHLC1Click()
{
    const QByteArray text = m_view.commandText();
    // The box is emptied first, so a text without both a line and a column leaves it empty.
    m_view.setCommandText({});
    int line = -1;
    int column = -1;
    bool afterSeparator = false;
    for (const char c : text) {
        if (isSeparator(c)) {
            afterSeparator = true;
        } else if (isDigit(c)) {
            int &number = afterSeparator ? column : line;
            // max(number, 0) turns the -1 that marks "no digit yet" into 0 before the first digit
            // is added.
            number = std::min(std::max(number, 0) * 10 + (c - '0'), kMaxCursorNumber);
        }
    }
    if (line >= 0 && column >= 0)
        m_view.setCommandText(Commands::cursorPosition(line, column));
}

void CommandConsole::Abrir1Click()
{
    const QString path = filePath();
    // A missing file is first created empty so the desktop has something to open; if that fails
    // the error is shown and nothing is opened.
    if (!QFile::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            reportFileError(file.errorString());
            return;
        }
    }
    m_desktop.openFile(path);
}

void CommandConsole::Carregar1Click()
{
    QFile file(filePath());
    // A missing or unreadable file silently leaves the history as it was.
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return;
    CommandList::Entries entries = CommandList::parse(file.readAll());
    // The loaded list replaces the history, including lines that did not decode, which stay as
    // written.
    setHistory(std::move(entries.commands));
    if (entries.failed)
        m_view.setCommandText(kFailure);
}

void CommandConsole::SalvarLista1Click()
{
    const QByteArray content = CommandList::write(m_history);
    QSaveFile file(filePath());
    // QSaveFile writes to a temporary file and replaces the list only on commit, so a failed step
    // leaves the previous file in place.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        reportFileError(file.errorString());
}

void CommandConsole::ExcluirLista1Click()
{
    // The remove result is ignored; the history and box are cleared either way.
    QFile::remove(filePath());
    LimparLista1Click();
}

void CommandConsole::LimparLista1Click()
{
    setHistory({});
    m_view.setCommandText({});
}

bool CommandConsole::mmDadosKeyPress(int key)
{
    // The memo weight is reset for every key, before Esc is tested.
    m_view.resetMemoWeight();
    if (key != int(kEscByte))
        return false;
    m_memo.clearMemo();
    return true;
}

void CommandConsole::setHistory(QList<QByteArray> entries)
{
    m_history = std::move(entries);
    m_view.setCommandHistory(m_history);
}

void CommandConsole::reportFileError(const QString &what)
{
    m_prompts.message(
        QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(filePath(), what),
        QStringLiteral("Erro"), Prompts::Icon::Error);
}
