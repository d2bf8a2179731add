#pragma once
// State the read handler keeps between reads, shared with the peripheral
// tests that start and end what it collects (fingerprint capture, serial
// loop-back, print queue, scale request, output kit). Every buffer a terminal
// fills is bounded.

#include "server/key_echo.h"

#include <QByteArray>
#include <QDateTime>
#include <QTime>
#include <optional>

struct MessageState
{
    bool FingerCapture = false;
    QByteArray FingerBuffer; // data since "FINGER_init01:"
    QDateTime FingerLastTime;

    QByteArray SerialReceiveBuffer; // bytes received during the serial loop-back test
    QDateTime SerialReceiveTime;

    QByteArray PendingPrintText; // protocol-mode text still to print
    bool PrinterReplyAwaited = false;
    QTime PrinterAckTime;

    bool PcKeySent = false; // the next data is displayed, not echoed
    QDateTime ScaleRequestTime;
    bool KitOnConverter = false; // received data is displayed, never echoed

    EchoState echo; // PrintBuffering, PrintBuffer, ScaleRequestPending

    std::optional<char> TerminatorChar; // none until a valid terminator is typed
    QByteArray CodeBuffer;              // characters since the last terminator
};
