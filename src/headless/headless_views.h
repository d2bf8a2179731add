#pragma once
// The views the core shows on when there is no window: the memo is kept in
// memory (it carries the connection list, and Log.csv is made of it), the
// boxes read as a technician leaves them at start except that the log and the
// status poll are on, and whatever the server would put on the status bar goes
// to a notice callback.

#include "server/error_list_view.h"
#include "server/reception_view.h"
#include "server/server_view.h"

#include <QStringList>
#include <functional>

class HeadlessServerView final : public ServerView
{
public:
    explicit HeadlessServerView(std::function<void(const QString &)> notice)
        : m_notice(std::move(notice))
    {
    }

    // The port the server starts on and the command mode, from the settings
    // or the command line.
    void setPort(const QString &port) { m_port = port; }
    void setProtocolMode(bool ticked) { m_protocolMode = ticked; }

    [[nodiscard]] int memoLineCount() const override { return int(m_memo.size()); }
    [[nodiscard]] QString memoLine(int index) const override { return m_memo.value(index); }
    [[nodiscard]] bool memoEmpty() const override { return m_memo.isEmpty(); }
    // Past kMaxMemoLines the oldest lines that are not an open connection go
    // first.
    void addMemoLine(const QString &line) override;
    void replaceMemoLine(int index, const QString &line) override;
    void addConnectionLine(quint64 key, const QString &line) override;
    void replaceConnectionLine(quint64 key, const QString &line) override;
    void clearMemo() override
    {
        m_memo.clear();
        m_keys.clear();
    }

    void setStatusPanel(int panel, const QString &text) override;
    void setStatusHint(const QString &) override {}
    void setStartCaption(const QString &) override {}
    void setBitButtonsEnabled(bool) override {}

    [[nodiscard]] QString portText() const override { return m_port; }
    [[nodiscard]] bool createLogTicked() const override { return true; }
    [[nodiscard]] bool protocolModeTicked() const override { return m_protocolMode; }
    [[nodiscard]] bool statusActiveTicked() const override { return true; }
    [[nodiscard]] bool biometricTicked() const override { return false; }

    [[nodiscard]] const QStringList &memo() const { return m_memo; }

private:
    void trim();

    QStringList m_memo;
    // Beside each memo line, the key of the open connection it shows, or 0.
    QList<quint64> m_keys;
    QString m_port;
    bool m_protocolMode = false;
    std::function<void(const QString &)> m_notice;
    QString m_lastNotice;
};

// Reception and the error list: nothing ticked, nothing shown.
class HeadlessReceptionView final : public ReceptionView, public ErrorListView
{
public:
    [[nodiscard]] bool receiveTicked() const override { return false; }
    [[nodiscard]] bool hexDecTicked() const override { return false; }
    [[nodiscard]] QString terminatorText() const override { return {}; }
    void setTerminatorShown(bool) override {}
    void setErrorPanelShown(bool) override {}
    [[nodiscard]] bool displayEchoTicked() const override { return false; }
    [[nodiscard]] bool sendCrLfTicked() const override { return false; }
    [[nodiscard]] bool sendEscTicked() const override { return false; }
    [[nodiscard]] bool autoTestWifiTicked() const override { return false; }
    [[nodiscard]] bool serialTestTicked() const override { return false; }
    [[nodiscard]] bool serialTestNoEchoTicked() const override { return false; }
    [[nodiscard]] bool scaleTicked() const override { return false; }
    [[nodiscard]] bool printViaTerminalTicked() const override { return false; }

    [[nodiscard]] QString cycleText() const override { return m_cycle; }
    void setCycleText(const QString &text) override { m_cycle = text; }
    [[nodiscard]] QString validCodeText() const override { return m_validCode; }
    void setValidCodeText(const QString &text) override { m_validCode = text; }
    [[nodiscard]] QStringList errorEntries() const override { return {}; }
    void addErrorEntry(const QString &) override {}
    void removeErrorEntry(int) override {}
    void clearErrorEntries() override {}
    [[nodiscard]] int currentErrorEntry() const override { return -1; }

private:
    QString m_cycle;
    QString m_validCode;
};
