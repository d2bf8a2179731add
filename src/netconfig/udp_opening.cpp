/*
 * Works out what the UDP window's fields start with. UdpConfigTarget picks the terminal's address
 * and MAC from the grid selection. PlanUdpOpening takes that terminal and fills the combo lists,
 * the mask, the gateway and the proposed terminal address from the PC's local addresses and
 * network info.
 */
#include "netconfig/udp_opening.h"

#include "network/address_text.h"
#include "network/last_octet.h"
#include "network/vendor_prefixes.h"

namespace {

const QString kNoGateway = QStringLiteral("0.0.0.0");
const QString kDefaultMask = QStringLiteral("255.255.255.0");
constexpr int kPelmoraHostOffset = 11;
constexpr int kPelmoraHostLimit = 254;

} // namespace

UdpTerminal UdpConfigTarget(const QString &selectedIp, const QString &selectedMac,
                            const QStringList &localAddresses, const VendorPrefixes &prefixes)
{
    // With no selection and no local addresses, the terminal's address is empty.
    if (selectedIp.isEmpty())
        return {localAddresses.isEmpty() ? QString() : localAddresses.first(), prefixes.fourth()};
    const bool unknown =
        selectedMac == QLatin1String("MAC.DESC") || selectedMac == QLatin1String("FALHA.ARP");
    return {selectedIp, unknown ? prefixes.fourth() : selectedMac};
}

UdpOpening PlanUdpOpening(const UdpTerminal &terminal, const QStringList &localAddresses,
                          const NetworkInfo &info, bool pelmoraFolder)
{
    UdpOpening o;
    for (const QString &local : localAddresses) {
        if (!local.isEmpty())
            o.remoteItems << local;
    }
    const QString firstLocal = localAddresses.isEmpty() ? QString() : localAddresses.first();

    o.gatewayItems << kNoGateway;
    o.mask = info.mask.isEmpty() ? kDefaultMask : info.mask;
    const QString gateway = info.gateway.isEmpty() ? kNoGateway : info.gateway;
    if (!o.gatewayItems.contains(gateway))
        o.gatewayItems << gateway;
    o.mac = terminal.mac;

    // remoteText stays empty when no local address shares the terminal's first three groups.
    for (const QString &local : localAddresses) {
        if (SameNetwork(local, terminal.ip)) {
            o.remoteText = local;
            break;
        }
    }

    if (pelmoraFolder) {
        // The installer's sites keep terminals just above their gateway.
        o.gatewayIndex = o.gatewayItems.size() > 1 ? 1 : -1;
        const QString chosenGateway = o.gatewayIndex >= 0 ? o.gatewayItems.at(1) : QString();
        o.ipLocal = NetworkPrefix(firstLocal);
        const int host = LastOctet(chosenGateway) + kPelmoraHostOffset;
        if (host < kPelmoraHostLimit)
            o.ipLocal += QString::number(host);
    } else {
        o.gatewayIndex = 0;
        // When the host's own address equals the terminal's, only the network, such as
        // "192.168.0.", is proposed for the user to finish.
        o.ipLocal = o.remoteText != terminal.ip ? terminal.ip : NetworkPrefix(terminal.ip);
    }
    return o;
}
