#include "shot_platform.h"

#include "demo_network.h"

ShotPlatform::ShotPlatform() = default;

QStringList ShotPlatform::DemoHost::localAddresses() const
{
    return {DemoNetwork::kPcAddress};
}

Platform ShotPlatform::platform(const QString &programFolder)
{
    Folders folders;
    folders.program = programFolder;
    folders.temp = tempFolder();
    return Platform{&m_prompts, &m_echo, &m_runner, &m_host, &m_clock, folders};
}
