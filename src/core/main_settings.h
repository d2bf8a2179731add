#pragma once
// The main window's settings in section "Config" of the settings file: the keys
// written on first start, the values read at start with their defaults, and
// the writes made when the user changes a setting or closes the window.

#include <QString>

class IniProfile;

struct MainSettingsValues
{
    static constexpr int kDefaultBaudRate = 9600;
    static constexpr int kDefaultIntervalMs = 2000;
    static constexpr int kDefaultRetry = 4;

    int baudRate = kDefaultBaudRate;
    int statusIntervalMs = kDefaultIntervalMs;     // tmStatus
    int peripheralIntervalMs = kDefaultIntervalMs; // tmPeriferico
    bool autoTestWifi = false;
    bool connectAuto = false;
    bool protocol = false;
    QString comPort = QStringLiteral("1");
    QString tcpPort = QStringLiteral("1001");
    int retry = kDefaultRetry;
};

class MainSettings
{
public:
    static const QString kSection; // "Config"

    explicit MainSettings(IniProfile &profile) : m_profile(profile) {}

    [[nodiscard]] bool exists() const;
    // The seven keys of a first start: Arquivo, PortaCOM, PortaTCP, Retry, Log,
    // AutoTesteWiFi and ConectaAuto. False when the file cannot be written.
    [[nodiscard]] bool writeFirstStart();
    // BaudRate, Status, Periferico, AutoTesteWiFi, ConectaAuto, Protocolo,
    // PortaCOM, PortaTCP and Retry, each with its default when missing.
    [[nodiscard]] MainSettingsValues read() const;

    // Ticking writes the key as 1; unticking deletes it.
    bool writeConnectAuto(bool ticked);
    bool writeAutoTestWifi(bool ticked);
    // What the window keeps when it closes; a TCP port that is not a number
    // from 1 to 65535 leaves the stored one as it was.
    bool writeOnClose(const QString &comPort, const QString &tcpPort, bool protocol);

    // The speeds of the "COM - Teste" menu; any other text, numeric or not,
    // selects 9600.
    [[nodiscard]] static int baudRateFor(const QString &text);

private:
    bool writeToggle(const QString &key, bool ticked);
    IniProfile &m_profile;
};
