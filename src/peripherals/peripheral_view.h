#pragma once
// What the peripheral tests need of the main window besides the memo: the boxes
// that choose what a test sends, the console box cbComando with its history,
// the reception controls the kit test sets, and the controls the command mode
// shows or hides. The main window implements it over its widgets; boxes a
// window does not have read as unticked.

#include "peripherals/commands.h"

#include <QByteArray>
#include <QList>
#include <QString>

class PeripheralView
{
public:
    virtual ~PeripheralView() = default;

    [[nodiscard]] virtual bool protocolTicked() const = 0;     // cbProtocolo
    [[nodiscard]] virtual bool com0Ticked() const = 0;         // cbCOM0
    [[nodiscard]] virtual bool timerDisplayTicked() const = 0; // cbTimerDisplay
    [[nodiscard]] virtual bool timerSerialTicked() const = 0;  // cbTimerSerial
    [[nodiscard]] virtual bool kitTicked() const = 0;          // cbKit
    [[nodiscard]] virtual bool scaleTicked() const = 0;        // cbBalanca

    // The console box: its text as terminal bytes; setting it puts the caret at the end.
    [[nodiscard]] virtual QByteArray commandText() const = 0;
    virtual void setCommandText(const QByteArray &text) = 0;
    virtual void setCommandHistory(const QList<QByteArray> &entries) = 0;
    virtual void clearCommandSelection() = 0; // no list item selected
    virtual void focusCommand() = 0;

    // edTerminador, with its change rule; cbRecebe, changed as a click would.
    virtual void setTerminatorText(const QString &text) = 0;
    virtual void setReceiveTicked(bool ticked) = 0;
    // The memo's font back to regular weight (a key pressed in it).
    virtual void resetMemoWeight() = 0;

    // The console, the serial and kit boxes, the tab pages and the biometric box:
    // offered in VT100 mode only.
    virtual void setVt100ControlsShown(bool shown) = 0;
    // "Status Ativo" clicked, which flips status polling.
    virtual void clickStatusActive() = 0;

    [[nodiscard]] Commands::Mode mode() const
    {
        return protocolTicked() ? Commands::Mode::Protocol : Commands::Mode::Vt100;
    }
};
