/*
 * Assembles one simulated terminal from a single SimUnitSettings value: the SimTerminal, its
 * PeripheralPorts and PeripheralDevices, and a NetConfigListener when a MAC is given, all owned by
 * the unit as Qt children. Messages from every part are relayed through report, each starting with
 * the terminal's name. Callers construct the unit, call open() to start the services it listens
 * on, then start() to connect to the server.
 */
#include "sim_unit.h"

#include "net_config_listener.h"
#include "peripheral_ports.h"

SimUnit::SimUnit(const SimUnitSettings &settings, QObject *parent)
    : QObject(parent), m_settings(settings), m_terminal(new SimTerminal(settings.terminal, this)),
      m_ports(new PeripheralPorts(*m_terminal, settings.pictureDir, this)),
      m_devices(new PeripheralDevices(*m_terminal, settings.devices, this))
{
    SimTerminal *t = m_terminal;
    m_ports->setFitted(settings.biometric, settings.graphic);
    connect(t, &SimTerminal::connected, this,
            [this, t] { emit report(t->name() + QStringLiteral(": connected")); });
    connect(t, &SimTerminal::disconnected, this,
            [this, t] { emit report(t->name() + QStringLiteral(": disconnected")); });
    connect(t, &SimTerminal::problem, this, &SimUnit::report);
    connect(m_ports, &PeripheralPorts::problem, this, &SimUnit::report);
    // The picture message is wired only when pictures are written to a folder.
    if (!settings.pictureDir.isEmpty()) {
        connect(m_ports, &PeripheralPorts::pictureReceived, this, [this, t] {
            emit report(t->name() + QStringLiteral(": picture written to ") +
                        m_ports->picturePath(QStringLiteral("png")));
        });
    }
    // Without a MAC there is no listener, and netConfig() stays null.
    if (!settings.terminal.mac.isEmpty()) {
        m_netConfig = new NetConfigListener(
            *t,
            {settings.terminal.mac, settings.rebootMs, settings.netApply, settings.allowNetwork},
            this);
        connect(m_netConfig, &NetConfigListener::problem, this, &SimUnit::report);
        connect(m_netConfig, &NetConfigListener::accepted, this, [this, t] {
            emit report(t->name() + QStringLiteral(": network configuration taken, restarting"));
        });
        connect(m_netConfig, &NetConfigListener::applied, this,
                [this, t](const NetConfigMessage &f) {
                    emit report(t->name() + QStringLiteral(": now %1, server %2:%3")
                                                .arg(f.ipLocal, f.ipRemote, f.portRemote));
                });
    }
}

SimUnit::~SimUnit() = default;

bool SimUnit::open(QString *error)
{
    const auto fail = [&](const QString &why) {
        if (error)
            *error = m_terminal->name() + QStringLiteral(": ") + why;
        return false;
    };
    QString why;
    // The first failure stops the rest; services opened before it remain open.
    if (m_settings.configPort && !m_terminal->enableConfigPort(m_settings.configPortNumber, &why))
        return fail(why);
    if (m_netConfig && !m_netConfig->listen(&why))
        return fail(why);
    if (!m_devices->start(&why))
        return fail(why);
    return true;
}

bool SimUnit::start(QString *error)
{
    return m_terminal->start(error);
}

bool SimUnit::setPrinterReply(PeripheralSettings::PrinterReply reply)
{
    if (!hasPrinter())
        return false;
    m_devices->setPrinterReply(reply);
    return true;
}
