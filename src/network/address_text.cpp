/*
 * Text-only helpers on dotted addresses. IpDotShape scores a text's dots, while SameNetwork and
 * NetworkPrefix compare or cut a text at its dots. MoveToNetwork and LocalAddressFor build on
 * these to place a terminal on the PC's network or to pick the matching local address.
 */
#include "network/address_text.h"

namespace {

constexpr int kDoubleDotShape = 5;
constexpr int kTrailingDotShape = 90;
constexpr int kNetworkDots = 3;
constexpr qsizetype kHostDigits = 3;

} // namespace

int IpDotShape(const QString &text)
{
    if (text.isEmpty())
        return 0;
    // "1..2.3" gives 5 whatever its dot count, and "10.0.0." gives 3 plus 90, that is 93.
    int shape =
        text.contains(QLatin1String("..")) ? kDoubleDotShape : int(text.count(QLatin1Char('.')));
    if (text.endsWith(QLatin1Char('.')))
        shape += kTrailingDotShape;
    return shape;
}

bool SameNetwork(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    qsizetype thirdDot = -1;
    for (int i = 0; i < kNetworkDots; ++i) {
        thirdDot = a.indexOf(QLatin1Char('.'), thirdDot + 1);
        if (thirdDot < 0)
            return false;
    }
    return QStringView(b).left(thirdDot + 1) == QStringView(a).left(thirdDot + 1);
}

QString NetworkPrefix(const QString &address)
{
    const qsizetype dot = address.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    // The kept text ends with the dot, so only leading blanks are removed.
    return address.left(dot + 1).trimmed();
}

std::optional<QString> MoveToNetwork(const QString &terminal, const QString &pcAddress)
{
    if (terminal.isEmpty() || pcAddress.isEmpty())
        return std::nullopt;
    const int shape = IpDotShape(terminal);
    // Shape 3 or a trailing dot with up to three dots (91 to 93) is accepted. Any ".." gives 5 or
    // 95 and is refused.
    if (shape != kNetworkDots &&
        (shape < kTrailingDotShape || shape > kTrailingDotShape + kNetworkDots))
        return std::nullopt;
    // At most three characters of the last group are kept: "192.168.1.2345" gives "234", and a
    // trailing dot gives an empty host.
    const QString host = terminal.mid(terminal.lastIndexOf(QLatin1Char('.')) + 1).left(kHostDigits);
    return NetworkPrefix(pcAddress) + host;
}

QString LocalAddressFor(const QString &terminal, const QStringList &localAddresses)
{
    const QString first = localAddresses.isEmpty() ? QString() : localAddresses.first();
    if (!terminal.contains(QLatin1Char('.')))
        return first;
    const QString prefix = NetworkPrefix(terminal);
    for (const QString &local : localAddresses) {
        if (!local.isEmpty() && NetworkPrefix(local) == prefix)
            return local;
    }
    return first;
}
