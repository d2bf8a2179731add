#pragma once
// What the biometric monitor needs of its window besides the grid: the
// template memo, the status bar, the boxes that choose what is shown, saved
// and cycled.

#include <QString>

class BiometricView
{
public:
    virtual ~BiometricView() = default;

    virtual void setTemplateText(const QString &text) = 0; // mmTemplate; CR LF or CR end lines
    [[nodiscard]] virtual QString templateText() const = 0;
    virtual void setStatusPanel(int panel, const QString &text) = 0; // panels 0 to 2

    [[nodiscard]] virtual bool saveTemplateTicked() const = 0; // cbSaveTemplete
    [[nodiscard]] virtual bool minutiaeTicked() const = 0;     // CheckBox1
    [[nodiscard]] virtual bool acionamentoTicked() const = 0;  // cbAcionamento
    virtual void setAcionamentoTicked(bool ticked) = 0;
};
