#pragma once
// The biometric monitoring window: lists the terminals that talk to the server
// and what their readers, keypads and inputs report; made at start, hidden.

#include "peripherals/biometric_view.h"

#include <QWidget>

class BiometricMonitor;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QTimer;
class QToolButton;

class TfmBiometrico : public QWidget, public BiometricView
{
    Q_OBJECT
public:
    explicit TfmBiometrico(QWidget *parent = nullptr);
    ~TfmBiometrico() override;

    // Shows the monitor's grid and hands the controls' events to it.
    void connectTo(BiometricMonitor &monitor);
    [[nodiscard]] QTimer &timer1() { return *m_timer1; }

    void setTemplateText(const QString &text) override;
    [[nodiscard]] QString templateText() const override;
    void setStatusPanel(int panel, const QString &text) override;
    [[nodiscard]] bool saveTemplateTicked() const override;
    [[nodiscard]] bool minutiaeTicked() const override;
    [[nodiscard]] bool acionamentoTicked() const override;
    void setAcionamentoTicked(bool ticked) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildLegend();

    BiometricMonitor *m_monitor = nullptr;
    QTableView *m_sgStatus = nullptr;
    QTimer *m_timer1 = nullptr;
    QCheckBox *m_cbAcionamento = nullptr;
    QCheckBox *m_cbSaveTemplete = nullptr;
    QCheckBox *m_checkBox1 = nullptr;
    QPushButton *m_btnLimpar = nullptr;
    QToolButton *m_tbExplorer = nullptr;
    QPlainTextEdit *m_mmTemplate = nullptr;
    QList<QLabel *> m_panels;
    std::unique_ptr<QObject> m_memoKeys;
};
