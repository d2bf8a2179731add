/*
 * Finds the first interface IPv4 entry whose text equals the address exactly and pairs its mask
 * with that interface's gateway.
 */
#include "network/network_info.h"

#include "platform/local_addresses.h"

NetworkInfo ReadNetworkInfo(const HostInfo &host, const QString &address)
{
    for (const NetworkInterface &iface : host.interfaces()) {
        for (const NetworkInterface::Address &held : iface.ipv4) {
            if (held.address == address)
                return {held.mask, iface.gateway};
        }
    }
    return {};
}
