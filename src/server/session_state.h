#pragma once
// Process-wide state of the main window that several of its components share:
// made at start-up, read and changed by the server, the message handling, the
// status poll and the peripheral tests.

#include <QList>
#include <QString>
#include <QStringList>

struct SessionState
{
    static constexpr int kBiometricRows = 32;
    static constexpr int kDefaultRetryLimit = 4;

    QStringList KnownCodes;     // accepted codes of the code-reading check
    QStringList LocalAddresses; // the PC's IPv4 addresses, four entries
    QString OsKind;             // "Win95", "Win98" or "WinNT"
    QString PrintPortLetter = QStringLiteral("h");
    int retryLimit = kDefaultRetryLimit; // failed echoes before a terminal is dropped
    int baudRate = 9600;                 // speed of the PC's COM port
    // Output state byte of each biometric grid row (bit 0 S1, bit 1 S2); the
    // monitor grows it with its grid, so any number of terminals fits.
    QList<quint8> biometricRowStates = QList<quint8>(kBiometricRows, 0xFF);
};
