#pragma once
// The OS facilities a screenshot session hands the program: dialogs answered
// at once, echoes only on loopback, no program ever started, the made-up
// network's listings, the real clock and a temporary folder of its own.

#include "listing_runner.h"
#include "loopback_echo.h"
#include "platform/clock.h"
#include "platform/icmp_echo.h"
#include "platform/local_addresses.h"
#include "platform/platform.h"
#include "quiet_prompts.h"

#include <QTemporaryDir>

class ShotPlatform
{
public:
    ShotPlatform();
    ShotPlatform(const ShotPlatform &) = delete;
    ShotPlatform &operator=(const ShotPlatform &) = delete;

    // False when the temporary folder could not be made.
    [[nodiscard]] bool isValid() const { return m_temp.isValid(); }
    // The facilities, with programFolder (ending in '/') as the program folder.
    [[nodiscard]] Platform platform(const QString &programFolder);

    // Ends in '/'; removed with the platform.
    [[nodiscard]] QString tempFolder() const { return m_temp.path() + QLatin1Char('/'); }
    [[nodiscard]] QuietPrompts &prompts() { return m_prompts; }
    [[nodiscard]] ListingRunner &runner() { return m_runner; }
    [[nodiscard]] IcmpEcho &echo() { return m_echo; }

private:
    class DemoHost final : public HostInfo
    {
    public:
        [[nodiscard]] QStringList localAddresses() const override;
    };

    QTemporaryDir m_temp;
    QuietPrompts m_prompts;
    SystemIcmpEcho m_system;
    LoopbackEcho m_echo{m_system};
    ListingRunner m_runner;
    DemoHost m_host;
    SystemClock m_clock;
};
