/*
 * Reads and writes the Config section of the program's ini profile. writeFirstStart seeds the
 * defaults, read() gathers the values with defaults, and the toggle and close writers update
 * single keys. A toggle is stored as true or removed, so an unticked box leaves no key and reads
 * back as false.
 */
#include "core/main_settings.h"

#include "platform/ini_profile.h"
#include "server/listen_failure.h"

#include <array>

const QString MainSettings::kSection = QStringLiteral("Config");

namespace {

// These are the accepted baud rates besides the default; any other text falls back to the default.
constexpr std::array<int, 6> kOtherSpeeds{2400, 4800, 19200, 38400, 57600, 115200};

// A timer interval read from the file; one that is not positive would make the
// timer spin instead of tick, so the default holds.
int interval(const IniProfile &profile, const QString &key)
{
    const int value =
        profile.readInteger(MainSettings::kSection, key, MainSettingsValues::kDefaultIntervalMs);
    // For example, 0 or -500 in the file gives kDefaultIntervalMs.
    return value > 0 ? value : MainSettingsValues::kDefaultIntervalMs;
}

} // namespace

bool MainSettings::exists() const
{
    return m_profile.fileExists();
}

bool MainSettings::writeFirstStart()
{
    const QString &s = kSection;
    // The writes are chained with &&, so the first failure skips the rest and the result is false.
    return m_profile.writeString(s, QStringLiteral("Arquivo"), QStringLiteral("C:\\")) &&
           m_profile.writeString(s, QStringLiteral("PortaCOM"), QStringLiteral("1")) &&
           m_profile.writeString(s, QStringLiteral("PortaTCP"), QStringLiteral("1001")) &&
           m_profile.writeInteger(s, QStringLiteral("Retry"), MainSettingsValues::kDefaultRetry) &&
           m_profile.writeBool(s, QStringLiteral("Log"), false) &&
           m_profile.writeBool(s, QStringLiteral("AutoTesteWiFi"), false) &&
           m_profile.writeBool(s, QStringLiteral("ConectaAuto"), false);
}

int MainSettings::baudRateFor(const QString &text)
{
    bool ok = false;
    // The text is trimmed first, so " 19200 " matches. Text that is not a number fails toInt and
    // takes the default.
    const int value = text.trimmed().toInt(&ok);
    if (ok) {
        for (int speed : kOtherSpeeds) {
            if (value == speed)
                return speed;
        }
    }
    return MainSettingsValues::kDefaultBaudRate;
}

MainSettingsValues MainSettings::read() const
{
    const QString &s = kSection;
    MainSettingsValues v;
    // A missing key reads as "9600", which is not in kOtherSpeeds and so becomes kDefaultBaudRate.
    v.baudRate =
        baudRateFor(m_profile.readString(s, QStringLiteral("BaudRate"), QStringLiteral("9600")));
    v.statusIntervalMs = interval(m_profile, QStringLiteral("Status"));
    v.peripheralIntervalMs = interval(m_profile, QStringLiteral("Periferico"));
    v.autoTestWifi = m_profile.readBool(s, QStringLiteral("AutoTesteWiFi"), false);
    v.connectAuto = m_profile.readBool(s, QStringLiteral("ConectaAuto"), false);
    v.protocol = m_profile.readBool(s, QStringLiteral("Protocolo"), false);
    v.comPort = m_profile.readString(s, QStringLiteral("PortaCOM"), QStringLiteral("1"));
    v.tcpPort = m_profile.readString(s, QStringLiteral("PortaTCP"), QStringLiteral("1001"));
    v.retry = m_profile.readInteger(s, QStringLiteral("Retry"), MainSettingsValues::kDefaultRetry);
    return v;
}

bool MainSettings::writeToggle(const QString &key, bool ticked)
{
    // Unticking deletes the key instead of writing false; read() then gives false by default.
    return ticked ? m_profile.writeBool(kSection, key, true) : m_profile.deleteKey(kSection, key);
}

bool MainSettings::writeConnectAuto(bool ticked)
{
    return writeToggle(QStringLiteral("ConectaAuto"), ticked);
}

bool MainSettings::writeAutoTestWifi(bool ticked)
{
    return writeToggle(QStringLiteral("AutoTesteWiFi"), ticked);
}

// A failed PortaCOM write stops before Protocolo is written, and the result is false.
bool MainSettings::writeOnClose(const QString &comPort, const QString &tcpPort, bool protocol)
{
    const QString &s = kSection;
    // A port the server could never listen on is not kept: the next start
    // would only fail again, so the last good one stays in the file.
    return m_profile.writeString(s, QStringLiteral("PortaCOM"), comPort) &&
           (!listenPort(tcpPort) ||
            m_profile.writeString(s, QStringLiteral("PortaTCP"), tcpPort)) &&
           m_profile.writeBool(s, QStringLiteral("Protocolo"), protocol);
}
