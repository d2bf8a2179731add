#pragma once
// The network settings a simulated terminal keeps and its set-up menu edits,
// with the MAC the menu shows and checks its update code against.

#include <QByteArray>
#include <QHostAddress>

struct SetupValues
{
    QByteArray localIp;
    QByteArray subnet;
    QByteArray gateway;
    QByteArray serverIp;
    QByteArray serverPort;
    QByteArray mac; // 12 upper-case hex digits

    // A terminal on the given address talking to the given server. Its MAC is
    // the six-digit maker prefix followed by the address's last three octets,
    // so each simulated terminal has its own.
    static SetupValues forTerminal(const QHostAddress &address, const QHostAddress &server,
                                   quint16 serverPort, const QByteArray &makerPrefix);

    bool operator==(const SetupValues &) const = default;
};
