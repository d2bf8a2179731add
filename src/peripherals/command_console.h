#pragma once
// The command console: the technician composes any text or escape sequence in
// cbComando (in decimal notation, "<27>" for ESC), sends it to the selected
// terminal and keeps a history of sent commands, which the pop-up menu
// PopupMenu2 saves to and loads from "Comandos.txt" in the program folder.
// The menu's items also insert control characters and ready-made sequences.

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class Desktop;
class PeripheralView;
class Prompts;
class ServerView;
class TerminalServer;

class CommandConsole
{
public:
    static const QString kFileName;   // "Comandos.txt"
    static const QByteArray kFailure; // "ERRO!"

    struct Parts
    {
        TerminalServer &server;
        PeripheralView &view;
        ServerView &memo;
        Prompts &prompts;
        Desktop &desktop;
        QString programFolder; // with its trailing separator
        // Clicks "Enviar" (Enter in the box).
        std::function<void()> enviaClick;
    };

    explicit CommandConsole(Parts parts);

    // Decodes the box, adds the command to the history when new, empties the box
    // and sends it to the selected terminal; a decoding failure shows "ERRO!"
    // in the box and sends nothing. False when nothing was sent for that reason.
    bool sendCommand();
    // Decodes the box, adds the command to the history when new and empties
    // the box; a decoding failure shows "ERRO!" in the box and gives nothing.
    [[nodiscard]] std::optional<QByteArray> takeCommand();

    // A key typed in the box: true when the console handled it (Enter and the
    // control keys Ctrl+E, Ctrl+G, LF, Esc and DEL, which are appended as bytes).
    bool cbComandoKeyPress(int key);

    // PopupMenu2.
    void ESC1Click();
    void Cr1Click();
    void CrLf1Click();
    void ESCHESCH1Click();
    void ESC4i1Click();
    void ESC5i1Click();
    // The five port items share this handler; their bytes come from their caption.
    void ESC24hSerial11Click(const QString &caption);
    void Chr1Click();
    void CHAR21Click();
    void ESCLCHLC1Click();
    void Abrir1Click();
    void Carregar1Click();
    void SalvarLista1Click();
    void ExcluirLista1Click();
    void LimparLista1Click();

    // A key pressed in the memo; true when it was Esc, which clears the memo.
    bool mmDadosKeyPress(int key);

    [[nodiscard]] const QList<QByteArray> &history() const { return m_history; }
    [[nodiscard]] QString filePath() const;

private:
    void append(const QByteArray &bytes);
    void setHistory(QList<QByteArray> entries);
    void reportFileError(const QString &what);

    TerminalServer &m_server;
    PeripheralView &m_view;
    ServerView &m_memo;
    Prompts &m_prompts;
    Desktop &m_desktop;
    QString m_programFolder;
    std::function<void()> m_enviaClick;
    QList<QByteArray> m_history; // decoded commands, newest first
};
