#include "setup_values.h"

SetupValues SetupValues::forTerminal(const QHostAddress &address, const QHostAddress &server,
                                     quint16 serverPort, const QByteArray &makerPrefix)
{
    SetupValues v;
    v.localIp = address.toString().toLatin1();
    v.subnet = "255.0.0.0";
    v.gateway = "127.0.0.1";
    v.serverIp = server.toString().toLatin1();
    v.serverPort = QByteArray::number(serverPort);
    const quint32 ip = address.toIPv4Address();
    v.mac = makerPrefix.toUpper() +
            QByteArray::number(ip & 0xFFFFFF, 16).rightJustified(6, '0').toUpper();
    return v;
}
