#pragma once
// One whole simulated terminal, built from one settings value: the terminal and
// its connection, the devices on its ports (printers, scale, serial bridge,
// fingerprint module, graphic display), its configuration port and its network
// configuration port. The program, the terminals file and the demo all make
// their terminals through it.

#include "config_port_listener.h"
#include "peripheral_devices.h"
#include "sim_terminal.h"

#include <QObject>
#include <QString>

class NetConfigListener;
class PeripheralPorts;

struct SimUnitSettings
{
    SimTerminalSettings terminal; // terminal.mac set: port 4444 is served
    bool configPort = false;
    quint16 configPortNumber = ConfigPortListener::kPort;
    int rebootMs = 3000; // how long a restart keeps the terminal away
    bool netApply = false;
    bool allowNetwork = false;
    QString pictureDir; // graphic display pictures written here; empty: none
    bool biometric = true;
    bool graphic = true;
    PeripheralSettings devices; // printers (fitted or not), scale, serial bridge

    bool operator==(const SimUnitSettings &) const = default;
};

class SimUnit : public QObject
{
    Q_OBJECT

public:
    explicit SimUnit(const SimUnitSettings &settings, QObject *parent = nullptr);
    ~SimUnit() override;

    // Opens what the terminal serves before it first connects: the
    // configuration port, port 4444 and the serial bridge. False with the
    // reason (the terminal's name first) when one cannot be opened.
    bool open(QString *error = nullptr);
    // Connects to the server; false with the reason when the log file cannot be opened.
    bool start(QString *error = nullptr);

    [[nodiscard]] SimTerminal &terminal() const { return *m_terminal; }
    [[nodiscard]] const SimUnitSettings &settings() const { return m_settings; }
    [[nodiscard]] PeripheralDevices &devices() const { return *m_devices; }
    [[nodiscard]] PeripheralPorts &ports() const { return *m_ports; }
    [[nodiscard]] NetConfigListener *netConfig() const { return m_netConfig; }

    [[nodiscard]] bool hasPrinter() const { return m_settings.devices.printer; }
    [[nodiscard]] bool hasBiometric() const { return m_settings.biometric; }
    [[nodiscard]] bool hasGraphic() const { return m_settings.graphic; }
    // Switches how the printers answer; false (nothing changes) without printers.
    bool setPrinterReply(PeripheralSettings::PrinterReply reply);

signals:
    // Something the user should read, the terminal's name first: connections,
    // problems, pictures written, network configurations taken.
    void report(const QString &message);

private:
    SimUnitSettings m_settings;
    SimTerminal *m_terminal;
    PeripheralPorts *m_ports;
    PeripheralDevices *m_devices;
    NetConfigListener *m_netConfig = nullptr;
};
