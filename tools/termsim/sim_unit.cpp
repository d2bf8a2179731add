#include "sim_unit.h"

#include "net_config_listener.h"
#include "peripheral_ports.h"

bool SimUnitSettings::operator==(const SimUnitSettings &o) const
{
    const SimTerminalSettings &a = terminal;
    const SimTerminalSettings &b = o.terminal;
    const PeripheralSettings &d = devices;
    const PeripheralSettings &e = o.devices;
    return a.number == b.number && a.source == b.source && a.server == b.server &&
           a.port == b.port && a.rows == b.rows && a.columns == b.columns &&
           a.protocol == b.protocol && a.reconnectDelayMs == b.reconnectDelayMs &&
           a.logDir == b.logDir && a.recordDir == b.recordDir &&
           a.configPassword == b.configPassword && a.recordFile == b.recordFile && a.mac == b.mac &&
           configPort == o.configPort && configPortNumber == o.configPortNumber &&
           rebootMs == o.rebootMs && netApply == o.netApply && allowNetwork == o.allowNetwork &&
           pictureDir == o.pictureDir && biometric == o.biometric && graphic == o.graphic &&
           d.serialLetter == e.serialLetter && d.serialDevice == e.serialDevice &&
           d.serialBaud == e.serialBaud && d.spoilByte == e.spoilByte && d.printer == e.printer &&
           d.printerReply == e.printerReply && d.scale == e.scale && d.weight == e.weight;
}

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
    if (!settings.pictureDir.isEmpty()) {
        connect(m_ports, &PeripheralPorts::pictureReceived, this, [this, t] {
            emit report(t->name() + QStringLiteral(": picture written to ") +
                        m_ports->picturePath(QStringLiteral("png")));
        });
    }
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
                [this, t](const NetConfigFields &f) {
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
