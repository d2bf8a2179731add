#pragma once
// What the server sends back to a terminal for the bytes it received: the key
// echo to its display (VT100 or protocol mode, CR/LF as names, ESC as a clear,
// the "*"-to-"&" block of the WiFi self-test printed in one piece) and the echo
// to its print port while the serial test runs.

#include <QByteArray>
#include <QList>

struct EchoOptions
{
    bool protocol = false;     // frames STX letter data ETX instead of VT100
    bool sendCrLfNames = true; // CR and LF are echoed as the words "CR" and "LF"
    bool sendEsc = false;      // ESC and DEL do not clear the display
    bool autoTestWifi = false; // "*" ... "&" is collected and printed as one block
    QByteArray printPortLetter = "h";
};

// Echo state that lives between reads.
struct EchoState
{
    bool PrintBuffering = false; // inside a "*" ... "&" block
    QByteArray PrintBuffer;      // the block so far, bounded
    bool ScaleRequestPending = false;
};

// The sends, in order, each one its own send to the terminal, for data (a key
// name already substituted).
[[nodiscard]] QList<QByteArray> KeyEcho(const QByteArray &data, const EchoOptions &options,
                                        EchoState &state);

// ESC[?24 letter ESC[5i ESC[?24w NNN payload ESC[4i: a counted write to a port.
[[nodiscard]] QByteArray CountedPortWrite(const QByteArray &letter, const QByteArray &payload);

// The one frame that copies data to the terminal's print port. Empty for empty data.
[[nodiscard]] QByteArray PrintPortEcho(const QByteArray &data, bool protocol,
                                       const QByteArray &letter);
