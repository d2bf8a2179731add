#pragma once
// The main window's widgets as the terminal server sees them.

#include "server/server_view.h"

class QAction;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTextBlock;
class QWidget;
class StatusPanels;

class MainServerView final : public ServerView
{
public:
    struct Widgets
    {
        QWidget *window = nullptr;
        QPlainTextEdit *mmDados = nullptr;
        StatusPanels *status = nullptr;
        QPushButton *BtIniciar = nullptr;
        QLineEdit *VPorta = nullptr;
        QCheckBox *cbCriaLog = nullptr;
        QCheckBox *cbProtocolo = nullptr;
        QAction *Parar1 = nullptr;
        QCheckBox *cbBiometrico = nullptr; // absent until the biometric test is fitted
    };

    explicit MainServerView(Widgets widgets) : m_w(widgets) {}

    [[nodiscard]] int memoLineCount() const override;
    [[nodiscard]] QString memoLine(int index) const override;
    [[nodiscard]] bool memoEmpty() const override;
    void addMemoLine(const QString &line) override;
    void addMemoLines(const QStringList &lines) override;
    void replaceMemoLine(int index, const QString &line) override;
    // The memo keeps its first line and open connections past kMaxMemoLines.
    void addConnectionLine(quint64 key, const QString &line) override;
    void replaceConnectionLine(quint64 key, const QString &line) override;
    void clearMemo() override;

    void setStatusPanel(int panel, const QString &text) override;
    void setStatusHint(const QString &text) override;
    void setStartCaption(const QString &caption) override;
    void setBitButtonsEnabled(bool enabled) override;

    [[nodiscard]] QString portText() const override;
    [[nodiscard]] bool createLogTicked() const override;
    [[nodiscard]] bool protocolModeTicked() const override;
    [[nodiscard]] bool statusActiveTicked() const override;
    [[nodiscard]] bool biometricTicked() const override;

private:
    void trim();
    // Rewrites one line as a new block, with no layout until it is shown.
    static void replaceBlockText(const QTextBlock &block, const QString &text);

    Widgets m_w;
};
