#pragma once
// Process-wide state of the main window that several of its components share:
// made at start-up, read and changed by the server, the message handling, the
// status poll and the peripheral tests.

#include <QString>
#include <QStringList>
#include <array>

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
    std::array<quint8, kBiometricRows> biometricRowStates{};
};
