#include "platform/local_addresses.h"

#include "platform/network_interfaces.h"

QStringList SystemHostInfo::localAddresses() const
{
    QStringList addresses;
    for (const NetworkInterface &iface : systemInterfaces()) {
        if (!iface.up || iface.loopback)
            continue;
        for (const NetworkInterface::Address &address : iface.ipv4)
            addresses << address.address;
    }
    return addresses;
}
