#pragma once
// Sending the network configuration frame by UDP and saying where it went.
// The limited broadcast leaves once through every IPv4 interface that is up
// and not loopback: the kernel would otherwise send 255.255.255.255 only
// along the default route, so a bench network without one, or beside an
// office link that holds it, would never see the frame.

#include "platform/network_interfaces.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QUdpSocket;

struct FrameSendReport
{
    QStringList sentVia;  // "eth0 (10.231.0.1)" for each interface it left by
    QStringList failures; // "eth1: <why>" for each interface that refused it

    [[nodiscard]] bool sent() const { return !sentVia.isEmpty(); }
    // What Memo1 shows: where the frame went, or why it went nowhere.
    [[nodiscard]] QString memoText() const;
};

[[nodiscard]] FrameSendReport SendBroadcastFrame(QUdpSocket &udp, const QByteArray &frame,
                                                 quint16 port,
                                                 const QList<NetworkInterface> &interfaces);

// Sends to one address (host byte order); the report names the address.
[[nodiscard]] FrameSendReport SendUnicastFrame(QUdpSocket &udp, const QByteArray &frame,
                                               quint32 address, quint16 port);
