#pragma once
// The rule for the serial port letter the tests put after ESC[?24 (or use as
// the protocol frame letter): serial 0 when "Seleciona Porta COM 0" is ticked,
// else serial 1, written as the mode writes it.

#include <QString>

[[nodiscard]] inline QString PortLetterFor(bool protocol, bool com0)
{
    if (protocol)
        return com0 ? QStringLiteral("R") : QStringLiteral("S");
    return com0 ? QStringLiteral("r") : QStringLiteral("h");
}
