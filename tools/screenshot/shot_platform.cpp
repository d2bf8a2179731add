/*
 * Builds the Platform handed to the core from pointers to objects this ShotPlatform owns, so it
 * must outlive that Platform. DemoHost answers host queries from DemoNetwork's fixed address,
 * interface and ARP tables.
 */
#include "shot_platform.h"

#include "demo_network.h"

ShotPlatform::ShotPlatform() = default;

QStringList ShotPlatform::DemoHost::localAddresses() const
{
    return {DemoNetwork::kPcAddress};
}

QList<NetworkInterface> ShotPlatform::DemoHost::interfaces() const
{
    return {DemoNetwork::pcInterface()};
}

std::optional<QList<ArpEntry>> ShotPlatform::DemoHost::arpEntries() const
{
    return DemoNetwork::arpEntries();
}

Platform ShotPlatform::platform(const QString &programFolder)
{
    Folders folders;
    folders.program = programFolder;
    folders.temp = tempFolder();
    return Platform{&m_prompts, &m_echo, &m_desktop, &m_host, &m_clock, folders};
}
