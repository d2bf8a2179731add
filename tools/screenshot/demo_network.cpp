#include "demo_network.h"

#include "platform/cp1252.h"

namespace DemoNetwork {

namespace {

// arp -a pads the address to 22 columns and the MAC to 22 after two blanks.
QString arpLine(const QString &address, const QString &mac, const QString &type)
{
    return QStringLiteral("  ") + address.leftJustified(22) + mac.leftJustified(22) + type +
           QStringLiteral("\r\n");
}

} // namespace

const QList<Terminal> &terminals()
{
    static const QList<Terminal> list{
        {QStringLiteral("127.0.0.11"), QStringLiteral("02-a0-c1-d2-e1-23")},
        {QStringLiteral("127.0.0.12"), QStringLiteral("02-b4-e6-00-12-34")},
        {QStringLiteral("127.0.0.13"), QStringLiteral("00-1a-2b-3c-4d-5e")},
    };
    return list;
}

QByteArray arpListing()
{
    QString text = QStringLiteral("\r\nInterface: %1 --- 0x1\r\n").arg(kPcAddress) +
                   QStringLiteral("  Endereço IP           Endereço físico       Tipo\r\n");
    for (const Terminal &t : terminals())
        text += arpLine(t.address, t.mac, QStringLiteral("dinâmico"));
    text += arpLine(QStringLiteral("127.255.255.255"), QStringLiteral("ff-ff-ff-ff-ff-ff"),
                    QStringLiteral("estático"));
    return Cp1252::fromUnicode(text);
}

QByteArray ipconfigListing()
{
    const QString text =
        QStringLiteral("\r\nConfiguração de IP do Windows\r\n\r\n"
                       "   Nome do host. . . . . . . . . . . . . . . . : BANCADA01\r\n\r\n"
                       "Adaptador Ethernet Loopback:\r\n\r\n"
                       "   Descrição . . . . . . . . . . . . . . . . . : Loopback\r\n"
                       "   DHCP Habilitado . . . . . . . . . . . . . . : Não\r\n"
                       "   Endereço IPv4. . . . . . . . . . . . . . .  : %1(Preferencial)\r\n"
                       "   Máscara de Sub-rede . . . . . . . . . . . . : 255.0.0.0\r\n"
                       "   Gateway Padrão. . . . . . . . . . . . . . . : \r\n")
            .arg(kPcAddress);
    return Cp1252::fromUnicode(text);
}

} // namespace DemoNetwork
