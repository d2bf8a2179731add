/*
 * Three checks run on the UDP window's fields. Each returns the first problem as the message the
 * window shows, or an empty text when there is none. ValidateUdpFields looks only at emptiness,
 * the MAC's length and prefix, and the dot shape of the address texts. CheckStrictAddresses passes
 * each address field, with the name used in its message, to ipv4FieldProblem. CheckAddressFamilies
 * compares the texts up to a third dot, and it may rewrite the gateway in the fields it is given.
 */
#include "netconfig/udp_fields_check.h"

#include "network/address_text.h"
#include "network/vendor_prefixes.h"
#include "platform/ipv4_text.h"

namespace {

const QString kNoGateway = QStringLiteral("0.0.0.0");

} // namespace

QString ValidateUdpFields(const NetConfigFields &f, const VendorPrefixes &prefixes)
{
    // The remote address and the gateway are not in this list. An empty one still fails below,
    // because IpDotShape gives 0 for an empty text, which is not an address shape.
    for (const QString *text : {&f.mac, &f.ipLocal, &f.portLocal, &f.portRemote, &f.mask}) {
        if (text->isEmpty())
            return QStringLiteral("Todos  os campos devem estar preenchidos!");
    }
    // This is a lower bound only: a MAC longer than 12 characters passes here and goes on to the
    // prefix check.
    if (f.mac.size() < kMacDigits)
        return QStringLiteral("MAC Address não contem 12 digitos.");
    if (!prefixes.containedIn(f.mac))
        return QStringLiteral("Verifique endereço MAC Address.");
    if (!hasAddressShape(f.ipLocal))
        return QStringLiteral("Verifique endereço IP Local.");
    if (!hasAddressShape(f.ipRemote))
        return QStringLiteral("Verifique endereço IP Remoto.");
    if (!hasAddressShape(f.mask))
        return QStringLiteral("Verifique mascara de rede.");
    if (!hasAddressShape(f.gateway))
        return QStringLiteral("Verifique Gateway.");
    return {};
}

QString CheckStrictAddresses(const NetConfigFields &f)
{
    // Each name is paired with its field so the message can name it. The array's order decides
    // which problem is reported when several fields are bad.
    const std::pair<QString, const QString *> fields[] = {
        {QStringLiteral("IP Local"), &f.ipLocal},
        {QStringLiteral("IP Remoto"), &f.ipRemote},
        {QStringLiteral("Mascara de rede"), &f.mask},
        {QStringLiteral("Gateway"), &f.gateway}};
    for (const auto &[name, text] : fields) {
        if (QString problem = ipv4FieldProblem(name, *text); !problem.isEmpty())
            return problem;
    }
    return {};
}

QString CheckAddressFamilies(NetConfigFields &f)
{
    if (f.gateway == kNoGateway) {
        if (!SameNetwork(f.ipRemote, f.ipLocal))
            return QStringLiteral("IP Local e IP Remoto não estão na mesma família.");
        return {};
    }
    QString warning;
    // The warning does not stop the next step: when the remote and local addresses match, the
    // gateway is still cleared, and the warning is returned as well.
    if (!SameNetwork(f.ipLocal, f.gateway))
        warning = QStringLiteral("IP Local e Gateway não estão na mesma família.");
    if (SameNetwork(f.ipRemote, f.ipLocal))
        f.gateway = kNoGateway;
    return warning;
}
