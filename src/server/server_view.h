#pragma once
// What the terminal server needs of the window that shows it: the memo with
// the connection list, the status bar, the start button and the check boxes
// and menu ticks it reads. The main window implements it over its widgets.

#include <QString>
#include <QStringList>

class ServerView
{
public:
    // Lines a memo keeps at most: a terminal that sends for days must not fill
    // the memory. Past it the oldest lines go, never the first (the header).
    static constexpr int kMaxMemoLines = 20000;

    virtual ~ServerView() = default;

    // The memo mmDados, line by line.
    [[nodiscard]] virtual int memoLineCount() const = 0;
    [[nodiscard]] virtual QString memoLine(int index) const = 0;
    [[nodiscard]] virtual bool memoEmpty() const = 0;
    virtual void addMemoLine(const QString &line) = 0;
    // Several lines at once, in order; a view that can add them in one step
    // spares a burst of received codes a redraw per line.
    virtual void addMemoLines(const QStringList &lines)
    {
        for (const QString &line : lines)
            addMemoLine(line);
    }
    virtual void replaceMemoLine(int index, const QString &line) = 0;
    // A line of the connection list, added like any other and remembered under
    // key, so that it can be rewritten when its connection closes wherever it
    // has moved since. A memo that must drop lines keeps it while it is open.
    virtual void addConnectionLine(quint64 key, const QString &line) = 0;
    // Rewrites the line added under key and forgets the key; nothing when the
    // memo no longer has that line (it was cleared since).
    virtual void replaceConnectionLine(quint64 key, const QString &line) = 0;
    // Empties the memo and sets its font back to normal style and black.
    virtual void clearMemo() = 0;

    // Status bar panel text (panel 2 carries the server's reports) and hint.
    virtual void setStatusPanel(int panel, const QString &text) = 0;
    virtual void setStatusHint(const QString &text) = 0;

    virtual void setStartCaption(const QString &caption) = 0;
    // Every bit-button of the window except BtIniciar and BtSair.
    virtual void setBitButtonsEnabled(bool enabled) = 0;

    [[nodiscard]] virtual QString portText() const = 0;        // VPorta
    [[nodiscard]] virtual bool createLogTicked() const = 0;    // cbCriaLog
    [[nodiscard]] virtual bool protocolModeTicked() const = 0; // cbProtocolo
    [[nodiscard]] virtual bool statusActiveTicked() const = 0; // Parar1
    [[nodiscard]] virtual bool biometricTicked() const = 0;    // cbBiometrico
};
