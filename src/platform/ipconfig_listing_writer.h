#pragma once
// The PC's interfaces written as the listing of the Windows Portuguese
// "ipconfig /all", which the program reads for a local address's mask and
// default gateway; and the default gateways read from /proc/net/route.
//
// Layout (cp1252, CR LF). Labels are dot-padded so every value starts in
// column 50; an adapter block lists each IPv4 address followed by its mask,
// then the gateway (empty value when there is none):
//
//   <empty line>
//   Configuração de IP do Windows
//   <empty line>
//      Nome do host. . . . . . . . . . . . . . . . : BANCADA01
//      Sufixo DNS primário . . . . . . . . . . . . :
//      Tipo de nó. . . . . . . . . . . . . . . . . : híbrido
//      Roteamento de IP ativado. . . . . . . . . . : não
//      Proxy WINS ativado. . . . . . . . . . . . . : não
//   <empty line>
//   Adaptador Ethernet eth0:
//   <empty line>
//      Sufixo DNS específico de conexão. . . . . . :
//      Descrição . . . . . . . . . . . . . . . . . : eth0
//      Endereço Físico . . . . . . . . . . . . . . : 00-1A-2B-3C-4D-6F
//      Endereço IPv4. . . . . . . . . . . . . . .  : 10.0.0.5(Preferencial)
//      Máscara de Sub-rede . . . . . . . . . . . . : 255.0.0.0
//      Gateway Padrão. . . . . . . . . . . . . . . : 10.0.0.1
//
// The physical address line is left out when the MAC is unknown, the DHCP and
// DNS server lines when they are.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct IpconfigAdapter
{
    struct Address
    {
        QString address; // dotted IPv4
        QString mask;    // dotted IPv4
    };

    QString name;
    QString description;
    QString mac; // six hexadecimal pairs, any separator; empty when unknown
    std::optional<bool> dhcp;
    QList<Address> addresses;
    QString gateway; // dotted IPv4, empty when none
    QStringList dnsServers;
};

// The default gateway of each interface (lowest metric first wins).
[[nodiscard]] QHash<QString, QString> parseDefaultGateways(const QByteArray &procNetRoute);

[[nodiscard]] QByteArray ipconfigListing(const QString &hostName,
                                         const QList<IpconfigAdapter> &adapters);
