#pragma once
// What the serial loop-back, printer and scale tests need of the main window
// besides the memo's lines: their boxes and fields, the CTS label, the
// speed and flow-control menu items, and the memo's emphasis. The main window
// implements it over its widgets.

#include <QString>

class PeripheralTestsView
{
public:
    enum class Cts
    {
        Unknown, // empty label: the port is closed
        OnLine,  // "On-line" in blue
        OffLine, // "Off-line" in red
    };

    virtual ~PeripheralTestsView() = default;

    [[nodiscard]] virtual bool serialTestTicked() const = 0; // cbTesteSerial
    // Sets the box without running its click handler.
    virtual void setSerialTestTicked(bool ticked) = 0;
    [[nodiscard]] virtual QString comPortText() const = 0; // edPortaCom
    virtual void setComPortEnabled(bool enabled) = 0;
    virtual void showCts(Cts state) = 0;                      // lbStatusCts
    [[nodiscard]] virtual bool flowControlTicked() const = 0; // ControledeFluxo1
    // Ticks the speed item of that speed and unticks the others.
    virtual void tickSpeed(int baudRate) = 0;

    // Emphasis of the memo mmDados (the memo's own clearing resets it), and
    // cutting it down to its first lines.
    virtual void setMemoBold() = 0;
    virtual void setMemoRed() = 0;
    virtual void focusMemo() = 0;
    virtual void keepMemoLines(int count) = 0;

    [[nodiscard]] virtual QString copiesText() const = 0;          // edCopia
    virtual void setCopyCaption(const QString &caption) = 0;       // Label4
    [[nodiscard]] virtual bool printViaTerminalTicked() const = 0; // cbImprimeP
    [[nodiscard]] virtual bool scaleTicked() const = 0;            // cbBalanca
};
