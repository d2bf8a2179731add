/*
 * Holds the fixed, ordered list of shots in a function-local static that is built once on the
 * first call and then shared by every caller. renderShots walks the list in this order and checks
 * requested names against its file fields.
 */
#include "window_shots.h"

const QList<WindowShot> &windowShots()
{
    static const QList<WindowShot> shots{
        {QStringLiteral("main-window.png"), QStringLiteral("the main window"), Stage::mainWindow},
        {QStringLiteral("udp-window.png"), QStringLiteral("the UDP window"), Stage::udpWindow},
        {QStringLiteral("arp-window.png"), QStringLiteral("the ARP window"), Stage::arpWindow},
        // Before the configuration window and terminal, which hold their
        // terminals' port 23 once they have connected.
        {QStringLiteral("batch-window.png"), QStringLiteral("the batch configuration window"),
         Stage::batchWindow},
        {QStringLiteral("config-window.png"), QStringLiteral("the configuration window"),
         Stage::configWindow},
        {QStringLiteral("config-terminal.png"), QStringLiteral("the configuration terminal"),
         Stage::configTerminal},
        {QStringLiteral("finger-window.png"), QStringLiteral("the fingerprint image"),
         Stage::fingerWindow},
        {QStringLiteral("biometric-window.png"), QStringLiteral("the biometric window"),
         Stage::biometricWindow},
    };
    // The reference points to a static, so it stays valid for the rest of the program.
    return shots;
}
