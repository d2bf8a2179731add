#pragma once
// The main window's widgets as the peripheral tests see them.

#include "app/peripheral_panel.h"
#include "app/reception_panel.h"
#include "peripherals/peripheral_view.h"

class QAction;
class QCheckBox;
class QPlainTextEdit;
class QWidget;

class MainPeripheralView final : public PeripheralView
{
public:
    // The controls offered in VT100 mode only, by objectName; those a window
    // has not got are skipped.
    static const QStringList kVt100Controls;

    struct Widgets
    {
        QWidget *window = nullptr;
        PeripheralPanel panel;
        ReceptionPanel reception;
        QCheckBox *cbProtocolo = nullptr;
        QPlainTextEdit *mmDados = nullptr;
        QAction *Parar1 = nullptr;
        QCheckBox *cbBalanca = nullptr; // absent until the scale test is fitted
    };

    explicit MainPeripheralView(Widgets widgets) : m_w(std::move(widgets)) {}
    [[nodiscard]] const Widgets &widgets() const { return m_w; }

    [[nodiscard]] bool protocolTicked() const override;
    [[nodiscard]] bool com0Ticked() const override;
    [[nodiscard]] bool timerDisplayTicked() const override;
    [[nodiscard]] bool timerSerialTicked() const override;
    [[nodiscard]] bool kitTicked() const override;
    [[nodiscard]] bool scaleTicked() const override;

    [[nodiscard]] QByteArray commandText() const override;
    void setCommandText(const QByteArray &text) override;
    void setCommandHistory(const QList<QByteArray> &entries) override;
    void clearCommandSelection() override;
    void focusCommand() override;

    void setTerminatorText(const QString &text) override;
    void setReceiveTicked(bool ticked) override;
    void resetMemoWeight() override;

    void setVt100ControlsShown(bool shown) override;
    void clickStatusActive() override;

private:
    Widgets m_w;
};
