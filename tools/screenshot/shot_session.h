#pragma once
// A demonstration session to photograph: the main window in a demo folder of
// its own, its server started by "Conecta Auto", the fingerprint and biometric
// windows joined to it, and the demo's simulated terminals connected from
// loopback addresses, each serving its configuration port.

#include "app/demo_mode.h"
#include "shot_platform.h"
#include "tcpconfig/config_session.h"

#include <QString>
#include <functional>
#include <memory>

class DemoTerminals;
class SimTerminal;
class TfmBiometrico;
class TfmFinger;
class TfmVarnelo;
class VarneloCore;

class ShotSession
{
public:
    struct Options
    {
        // Serve the terminals' configuration on port 23, the port the
        // configuration window always uses, when this process may.
        bool configPort23 = true;
        // Generous: the machine may be busy with builds.
        int timeoutMs = 15000;
    };

    explicit ShotSession(Options options);
    ShotSession() : ShotSession(Options{}) {}
    ~ShotSession();
    ShotSession(const ShotSession &) = delete;
    ShotSession &operator=(const ShotSession &) = delete;

    // Sets everything up and waits until every terminal has its grid row.
    // False with the reason when any of it fails.
    bool start(QString *error);

    [[nodiscard]] TfmVarnelo &window() { return *m_window; }
    [[nodiscard]] VarneloCore &core() { return *m_core; }
    [[nodiscard]] TfmFinger &finger() { return *m_finger; }
    [[nodiscard]] TfmBiometrico &biometrico() { return *m_biometrico; }
    [[nodiscard]] DemoTerminals &terminals();
    // The simulated terminal at an address, or null.
    [[nodiscard]] SimTerminal *terminalAt(const QString &address);
    [[nodiscard]] ShotPlatform &platform() { return m_platform; }
    [[nodiscard]] const Options &options() const { return m_options; }

    // Whether the configuration ports are on port 23; when not, why not.
    [[nodiscard]] bool configOnPort23() const { return m_port23Refusal.isEmpty(); }
    [[nodiscard]] const QString &port23Refusal() const { return m_port23Refusal; }
    // A configuration session of the screenshot's own, for a configuration
    // window that cannot talk to port 23 and is shown a terminal's record.
    [[nodiscard]] ConfigSession &spareConfigSession() { return m_spareConfig; }

    // Runs the event loop until done() holds or the session's time-out passes.
    bool waitUntil(const std::function<bool()> &done) const;

private:
    bool enableConfigPorts(QString *error);

    Options m_options;
    ShotPlatform m_platform;
    DemoMode m_demo;
    ConfigSession m_spareConfig;
    std::unique_ptr<TfmFinger> m_finger;
    std::unique_ptr<TfmBiometrico> m_biometrico;
    std::unique_ptr<VarneloCore> m_core;
    std::unique_ptr<TfmVarnelo> m_window;
    QString m_port23Refusal;
};
