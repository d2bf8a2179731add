/*
 * Composes the start-up notices from two independent checks, the ICMP reason and the serial
 * device's access. The device is tested with access(2) for this user. Each notice is a
 * self-contained text, the ping notice first and the serial notice second.
 */
#include "app/startup_notices.h"

#include <QFile>
#include <unistd.h>

QStringList StartupNotices(const QString &icmpReason, const SerialAccess &serial,
                           const QString &program)
{
    QStringList notices;
    if (!icmpReason.isEmpty()) {
        notices.append(
            QStringLiteral("Ping indisponível (%1): os terminais não terão tempo de eco e as "
                           "ferramentas de rede não poderão testar endereços. Para corrigir, "
                           "instale o pacote varnelo, que concede a permissão, ou execute como "
                           "root: setcap cap_net_bind_service,cap_net_raw+ep %2 ; ou permita "
                           "o ping a todos os usuários: sysctl -w "
                           "net.ipv4.ping_group_range=\"0 2147483647\"")
                .arg(icmpReason, program));
    }
    // A port that does not exist gives no notice; only one that exists but cannot be both read and
    // written does.
    if (serial.exists && !serial.openable) {
        notices.append(
            QStringLiteral("Sem acesso à porta serial %1: o teste serial não poderá abri-la. "
                           "Para corrigir, entre no grupo dialout (sudo adduser $USER dialout) "
                           "e abra a sessão de novo.")
                .arg(serial.device));
    }
    return notices;
}

QString StartupNoticeText(const QStringList &notices)
{
    // A blank line separates notices; a single notice comes back unchanged and an empty list gives
    // an empty text.
    return notices.join(QStringLiteral("\n\n"));
}

SerialAccess SerialAccessOf(const QString &device)
{
    SerialAccess access;
    access.device = device;
    // An empty device leaves exists false, so StartupNotices says nothing about the port.
    if (device.isEmpty())
        return access;
    const QByteArray path = QFile::encodeName(device);
    access.exists = ::access(path.constData(), F_OK) == 0;
    // Read and write access is tested only when the path exists; a missing path leaves openable
    // false as well.
    access.openable = access.exists && ::access(path.constData(), R_OK | W_OK) == 0;
    return access;
}
