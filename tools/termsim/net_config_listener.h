#pragma once
// A terminal's network configuration port 4444 (UDP and TCP): a frame naming
// the terminal's own MAC is applied after a simulated reboot, during which the
// terminal answers nothing; it then has the new address (in a lab namespace,
// its interface takes the address, mask and gateway), its configuration record
// holds the new settings, and it connects to the new host and port. Frames for
// other MACs are ignored; nothing is ever answered.

#include "net_config_message.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>

class SimTerminal;

struct NetConfigOptions
{
    QString mac;                   // 12 upper-case hex digits
    int rebootMs = 3000;           // how long the terminal is away
    bool applyToInterface = false; // change the interface that holds the address (root, lab)
    bool allowNetwork = false;     // new addresses outside 127.0.0.0/8 are taken
};

class NetConfigListener : public QObject
{
    Q_OBJECT
public:
    NetConfigListener(SimTerminal &terminal, NetConfigOptions options, QObject *parent = nullptr);
    ~NetConfigListener() override;

    // Listens on port 4444 of the terminal's address (and, with allowNetwork,
    // for broadcasts on every address). False with a message when it cannot.
    bool listen(QString *error);
    [[nodiscard]] bool isRebooting() const { return m_rebootTimer.isActive(); }

    // "AA:BB:CC:DD:EE:FF", "aa-bb-..." or "AABBCCDDEEFF" as 12 upper-case digits;
    // empty when it is not a MAC.
    static QString normalMac(const QString &text);

signals:
    // A frame for this terminal was taken: the reboot starts.
    void accepted(const NetConfigMessage &fields);
    // The reboot is over and the configuration applied.
    void applied(const NetConfigMessage &fields);
    void problem(const QString &message);

private:
    void readUdp(QUdpSocket *socket);
    void acceptTcp();
    void handleFrame(const QByteArray &frame);
    void finishReboot();
    bool changeInterface(const NetConfigMessage &fields);
    // The record read on port 23 (and its file) takes the applied settings.
    void storeInRecord(const NetConfigMessage &fields);
    void stopListening();

    SimTerminal &m_terminal;
    NetConfigOptions m_options;
    QUdpSocket m_udp;
    QUdpSocket m_broadcast;
    QTcpServer m_tcp;
    QPointer<QTcpSocket> m_client;
    QByteArray m_clientBuffer;
    QTimer m_rebootTimer;
    NetConfigMessage m_pending;
    QString m_interface;
    bool m_serving = false; // listen() was asked for
};
