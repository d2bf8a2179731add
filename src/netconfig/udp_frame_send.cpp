/*
 * Sends a prepared frame by UDP, either as a limited broadcast over each usable interface or to
 * one address. Each destination's success or failure is collected as a text in a FrameSendReport,
 * and memoText turns that report into Memo1's wording. sendError is the one rule for judging a
 * write: a write counts only when it took exactly the frame's size.
 */
#include "netconfig/udp_frame_send.h"

#include <QHostAddress>
#include <QNetworkDatagram>
#include <QUdpSocket>

namespace {

// A send either takes the whole frame or fails; anything else is a failure too.
QString sendError(QUdpSocket &udp, qint64 written, qsizetype size)
{
    // writeDatagram gives -1 on error, and a short count lands in the same failure path.
    if (written == size)
        return {};
    const QString why = udp.errorString();
    // The socket may report no error text, so a fixed text keeps the failure line from ending
    // after the colon.
    return why.isEmpty() ? QStringLiteral("envio incompleto") : why;
}

} // namespace

QString FrameSendReport::memoText() const
{
    // Once any interface took the frame, failures on the other interfaces are not shown.
    if (sent())
        return QStringLiteral("Enviado por: ") + sentVia.join(QStringLiteral(", "));
    // Nothing sent and no failures means the loop skipped every interface, for example when all
    // are down or loopback.
    if (failures.isEmpty())
        return QStringLiteral("AVISO\r\nNada enviado: nenhuma interface de rede IPv4 ativa.");
    return QStringLiteral("AVISO\r\nNada enviado:\r\n") + failures.join(QStringLiteral("\r\n"));
}

FrameSendReport SendBroadcastFrame(QUdpSocket &udp, const QByteArray &frame, quint16 port,
                                   const QList<NetworkInterface> &interfaces)
{
    FrameSendReport report;
    for (const NetworkInterface &iface : interfaces) {
        // Skipping interfaces without IPv4 also makes sure that ipv4.first() below has an element.
        if (!iface.up || iface.loopback || iface.ipv4.isEmpty())
            continue;
        QNetworkDatagram datagram(frame, QHostAddress(QHostAddress::Broadcast), port);
        // Naming the interface is what lets the kernel send a limited
        // broadcast where no route leads.
        datagram.setInterfaceIndex(iface.index);
        const QString error = sendError(udp, udp.writeDatagram(datagram), frame.size());
        if (error.isEmpty())
            report.sentVia.append(
                QStringLiteral("%1 (%2)").arg(iface.name, iface.ipv4.first().address));
        else
            report.failures.append(iface.name + QStringLiteral(": ") + error);
    }
    return report;
}

FrameSendReport SendUnicastFrame(QUdpSocket &udp, const QByteArray &frame, quint32 address,
                                 quint16 port)
{
    FrameSendReport report;
    const QHostAddress to(address);
    // QHostAddress built from a quint32 reads it in host byte order, which matches the header's
    // rule.
    const QString error = sendError(udp, udp.writeDatagram(frame, to, port), frame.size());
    if (error.isEmpty())
        report.sentVia.append(to.toString());
    else
        report.failures.append(to.toString() + QStringLiteral(": ") + error);
    return report;
}
