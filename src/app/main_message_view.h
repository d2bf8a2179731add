#pragma once
// The main window's widgets as the read handler and the log exports see them:
// the reception controls, the echo options of the menu, the boxes of the
// peripheral tests and the error-list panel.

#include "app/error_list_panel.h"
#include "app/reception_panel.h"
#include "server/error_list_view.h"
#include "server/reception_view.h"

#include <functional>

class QAction;
class QCheckBox;

class MainMessageView final : public ReceptionView, public ErrorListView
{
public:
    struct Widgets
    {
        ReceptionPanel reception;
        ErrorListPanel errors;
        QAction *Echo1 = nullptr;
        QAction *EnviaCr1 = nullptr;
        QAction *EnviaESC1 = nullptr;
        QAction *DesativarAutoTeste1 = nullptr;
        // Boxes of the peripheral tests; absent ones read as unticked.
        QCheckBox *cbTesteSerial = nullptr;
        QCheckBox *cbTesteSerialSemEcho = nullptr;
        QCheckBox *cbBalanca = nullptr;
        QCheckBox *cbImprimeP = nullptr;
        // Widens or narrows the window around the error panel.
        std::function<void(bool)> setWindowWide;
    };

    explicit MainMessageView(Widgets widgets) : m_w(std::move(widgets)) {}
    [[nodiscard]] Widgets &widgets() { return m_w; }

    [[nodiscard]] bool receiveTicked() const override;
    [[nodiscard]] bool hexDecTicked() const override;
    [[nodiscard]] QString terminatorText() const override;
    void setTerminatorShown(bool shown) override;
    void setErrorPanelShown(bool shown) override;
    [[nodiscard]] bool displayEchoTicked() const override;
    [[nodiscard]] bool sendCrLfTicked() const override;
    [[nodiscard]] bool sendEscTicked() const override;
    [[nodiscard]] bool autoTestWifiTicked() const override;
    [[nodiscard]] bool serialTestTicked() const override;
    [[nodiscard]] bool serialTestNoEchoTicked() const override;
    [[nodiscard]] bool scaleTicked() const override;
    [[nodiscard]] bool printViaTerminalTicked() const override;

    [[nodiscard]] QString cycleText() const override;
    void setCycleText(const QString &text) override;
    [[nodiscard]] QString validCodeText() const override;
    void setValidCodeText(const QString &text) override;
    [[nodiscard]] QStringList errorEntries() const override;
    void addErrorEntry(const QString &entry) override;
    void removeErrorEntry(int index) override;
    void clearErrorEntries() override;
    [[nodiscard]] int currentErrorEntry() const override;

private:
    Widgets m_w;
};
