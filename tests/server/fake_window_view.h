/*
 * Stands in for the window behind ServerView, ReceptionView and ErrorListView using public fields.
 * Each getter returns the field a test set beforehand, and each setter stores what the component
 * pushed so the test can assert on it. Connection lines are tracked by a key-to-index hash, so
 * closing a connection rewrites the line its opening added. clearMemo empties the memo and that
 * hash together and counts the call. The field initialisers give the start state, such as port
 * 1001 and echo, CR/LF and status ticked.
 */
#pragma once
// The main window as the server components see it, made of plain members a
// test sets and reads: the memo as a list of lines, the status bar, the
// boxes and menu ticks, and the error-list panel.

#include "server/error_list_view.h"
#include "server/reception_view.h"
#include "server/server_view.h"

#include <QHash>
#include <QStringList>

class FakeWindowView final : public ServerView, public ReceptionView, public ErrorListView
{
public:
    // ServerView
    [[nodiscard]] int memoLineCount() const override { return int(memo.size()); }
    // QList::value returns an empty string for an index outside the memo, so a bad index reads as
    // an empty line instead of failing.
    [[nodiscard]] QString memoLine(int index) const override { return memo.value(index); }
    [[nodiscard]] bool memoEmpty() const override { return memo.isEmpty(); }
    void addMemoLine(const QString &line) override { memo.append(line); }
    void replaceMemoLine(int index, const QString &line) override
    {
        // An out-of-range index is ignored, which lets replaceConnectionLine pass -1 for a key it
        // never recorded.
        if (index >= 0 && index < memo.size())
            memo[index] = line;
    }
    // The fake memo never drops lines, so a line's index stays its own.
    void addConnectionLine(quint64 key, const QString &line) override
    {
        // The index is taken before appending, so it is the new line's position: with three lines
        // already in the memo the key maps to 3.
        connectionLines[key] = int(memo.size());
        memo.append(line);
    }
    void replaceConnectionLine(quint64 key, const QString &line) override
    {
        // An unknown key yields -1, and replaceMemoLine then changes nothing.
        const int index = connectionLines.value(key, -1);
        // The key is dropped once used, so a second close for the same key finds -1 and leaves the
        // memo as it is.
        connectionLines.remove(key);
        replaceMemoLine(index, line);
    }
    void clearMemo() override
    {
        memo.clear();
        // Clearing the hash along with the memo keeps old indexes from pointing at lines added
        // after the clear.
        connectionLines.clear();
        // Counted so a test can check how often the memo was cleared.
        ++memoClears;
    }
    // Keyed by panel number; a later text for the same panel replaces the earlier one.
    void setStatusPanel(int panel, const QString &text) override { statusPanels[panel] = text; }
    void setStatusHint(const QString &text) override { statusHint = text; }
    void setStartCaption(const QString &caption) override { startCaption = caption; }
    void setBitButtonsEnabled(bool enabled) override { bitButtonsEnabled = enabled; }
    [[nodiscard]] QString portText() const override { return port; }
    [[nodiscard]] bool createLogTicked() const override { return createLog; }
    [[nodiscard]] bool protocolModeTicked() const override { return protocol; }
    [[nodiscard]] bool statusActiveTicked() const override { return statusActive; }
    [[nodiscard]] bool biometricTicked() const override { return biometric; }

    // ReceptionView
    [[nodiscard]] bool receiveTicked() const override { return receive; }
    [[nodiscard]] bool hexDecTicked() const override { return hexDec; }
    [[nodiscard]] QString terminatorText() const override { return terminator; }
    void setTerminatorShown(bool shown) override { terminatorShown = shown; }
    void setErrorPanelShown(bool shown) override { errorPanelShown = shown; }
    [[nodiscard]] bool displayEchoTicked() const override { return displayEcho; }
    [[nodiscard]] bool sendCrLfTicked() const override { return sendCrLf; }
    [[nodiscard]] bool sendEscTicked() const override { return sendEsc; }
    [[nodiscard]] bool autoTestWifiTicked() const override { return autoTestWifi; }
    [[nodiscard]] bool serialTestTicked() const override { return serialTest; }
    [[nodiscard]] bool serialTestNoEchoTicked() const override { return serialTestNoEcho; }
    [[nodiscard]] bool scaleTicked() const override { return scale; }
    [[nodiscard]] bool printViaTerminalTicked() const override { return printViaTerminal; }

    // ErrorListView
    [[nodiscard]] QString cycleText() const override { return cycle; }
    void setCycleText(const QString &text) override { cycle = text; }
    [[nodiscard]] QString validCodeText() const override { return validCode; }
    void setValidCodeText(const QString &text) override { validCode = text; }
    [[nodiscard]] QStringList errorEntries() const override { return errors; }
    void addErrorEntry(const QString &entry) override { errors.append(entry); }
    void removeErrorEntry(int index) override
    {
        // An index outside the list, such as -1 for no selection, removes nothing.
        if (index >= 0 && index < errors.size())
            errors.removeAt(index);
    }
    void clearErrorEntries() override { errors.clear(); }
    [[nodiscard]] int currentErrorEntry() const override { return currentError; }

    QStringList memo;
    QHash<quint64, int> connectionLines; // open connection key -> memo line
    int memoClears = 0;
    QHash<int, QString> statusPanels;
    QString statusHint;
    QString startCaption;
    bool bitButtonsEnabled = false;
    QString port = QStringLiteral("1001");
    bool createLog = false;
    bool protocol = false;
    bool statusActive = true;
    bool biometric = false;

    bool receive = false;
    bool hexDec = false;
    QString terminator;
    bool terminatorShown = false;
    bool errorPanelShown = false;
    bool displayEcho = true;
    bool sendCrLf = true;
    bool sendEsc = false;
    bool autoTestWifi = false;
    bool serialTest = false;
    bool serialTestNoEcho = false;
    bool scale = false;
    bool printViaTerminal = false;

    QString cycle = QStringLiteral("Iniciar ciclo");
    QString validCode;
    QStringList errors;
    // -1 is the start value and lies outside any list, so passing it to removeErrorEntry removes
    // nothing.
    int currentError = -1;
};
