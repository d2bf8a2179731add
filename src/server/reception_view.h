#pragma once
// What the read handler needs of the window besides the memo: the reception
// controls (cbRecebe, edTerminador, cbHexa), the echo options of the menu and
// the boxes of the peripheral tests that change where a terminal's bytes go.
// Boxes a window does not have read as unticked.

#include <QString>

class ReceptionView
{
public:
    virtual ~ReceptionView() = default;

    [[nodiscard]] virtual bool receiveTicked() const = 0;     // cbRecebe "Recebe Dados"
    [[nodiscard]] virtual bool hexDecTicked() const = 0;      // cbHexa "Dados em Hexa/Dec"
    [[nodiscard]] virtual QString terminatorText() const = 0; // edTerminador
    // lbFinalizador and edTerminador, the field getting the focus when shown.
    virtual void setTerminatorShown(bool shown) = 0;
    // pnLogErro, with the window widened to 725 or narrowed to 540.
    virtual void setErrorPanelShown(bool shown) = 0;

    [[nodiscard]] virtual bool displayEchoTicked() const = 0;  // "Display Echo"
    [[nodiscard]] virtual bool sendCrLfTicked() const = 0;     // "Envia CrLf"
    [[nodiscard]] virtual bool sendEscTicked() const = 0;      // "Envia ESC"
    [[nodiscard]] virtual bool autoTestWifiTicked() const = 0; // "Auto-Teste WiFi"

    [[nodiscard]] virtual bool serialTestTicked() const = 0;       // cbTesteSerial
    [[nodiscard]] virtual bool serialTestNoEchoTicked() const = 0; // cbTesteSerialSemEcho
    [[nodiscard]] virtual bool scaleTicked() const = 0;            // cbBalanca
    [[nodiscard]] virtual bool printViaTerminalTicked() const = 0; // cbImprimeP
};
