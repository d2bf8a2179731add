#pragma once
// What the configuration terminal keeps for the whole run, outside any window:
// the emulated screen (with its cursor and receive buffer) and the MAC of the
// terminal last connected to, which answers the terminal's update question.

#include "network/screen_emulator.h"

#include <QString>
#include <functional>

struct ConfigTermState
{
    ScreenEmulator screen;

    // MAC shown in the main window's grid for the terminal connected to; empty
    // when that address is not in the grid. Cleared after each update answer.
    QString terminalMac;

    // The six-digit maker prefix (the fourth of the maker's MAC prefixes) that
    // the update answer is preset with when the terminal's MAC is unknown. Set
    // by the main window from its prefix table.
    QString fourthVendorPrefix;

    // Looks an address up in the main window's grid and gives its MAC cell,
    // or an empty text when the address has no row. Set by the main window.
    std::function<QString(const QString &address)> gridMacFor;

    [[nodiscard]] QString lookUpMac(const QString &address) const
    {
        return gridMacFor ? gridMacFor(address) : QString();
    }
};
