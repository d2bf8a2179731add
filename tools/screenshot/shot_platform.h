#pragma once
// The OS facilities a screenshot session hands the program: dialogs answered
// at once, echoes only on loopback, no program ever started, the made-up
// network's tables, the real clock and a temporary folder of its own.

#include "loopback_echo.h"
#include "platform/clock.h"
#include "platform/icmp_echo.h"
#include "platform/local_addresses.h"
#include "platform/platform.h"
#include "quiet_desktop.h"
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
    [[nodiscard]] QuietDesktop &desktop() { return m_desktop; }
    [[nodiscard]] IcmpEcho &echo() { return m_echo; }

private:
    class DemoHost final : public HostInfo
    {
    public:
        [[nodiscard]] QStringList localAddresses() const override;
        [[nodiscard]] QList<NetworkInterface> interfaces() const override;
        [[nodiscard]] std::optional<QList<ArpEntry>> arpEntries() const override;
    };

    QTemporaryDir m_temp;
    QuietPrompts m_prompts;
    SystemIcmpEcho m_system;
    LoopbackEcho m_echo{m_system};
    QuietDesktop m_desktop;
    DemoHost m_host;
    SystemClock m_clock;
};
