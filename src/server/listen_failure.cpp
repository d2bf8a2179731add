/*
 * Builds the text of the box shown when listening fails. It parses the typed port and picks one
 * reason from the socket error, and the reason always follows kFirstSentence and a CR.
 */
#include "server/listen_failure.h"

const QString ListenFailure::kFirstSentence =
    QStringLiteral("Não foi possível abrir a porta Socket.");

namespace {

constexpr uint kLastPort = 65535;
constexpr uint kFirstUnprivilegedPort = 1024;

} // namespace

std::optional<quint16> listenPort(const QString &text)
{
    bool ok = false;
    const uint port = text.trimmed().toUInt(&ok);
    // After trimming, text that is not a whole number fails ok. For example, " 8080 " gives 8080,
    // while "0", "70000" and "" give nothing.
    if (!ok || port == 0 || port > kLastPort)
        return std::nullopt;
    return static_cast<quint16>(port);
}

QString ListenFailure::message() const
{
    const std::optional<quint16> port = listenPort(portText);
    QString reason;
    // The port text is checked before the error, so an unreadable port is reported as such
    // whatever listen() returned.
    if (!port) {
        reason = QStringLiteral("\"%1\" não é um número de porta: use um número de 1 a 65535.")
                     .arg(portText);
    } else if (error == QAbstractSocket::AddressInUseError) {
        reason = QStringLiteral("A porta %1 já está em uso por outro programa (talvez outro "
                                "Varnelo aberto). Feche-o ou escolha outra porta e tente "
                                "novamente!")
                     .arg(*port);
    } else if (error == QAbstractSocket::SocketAccessError && *port < kFirstUnprivilegedPort) {
        // Terminals are set to their server's port, so the fix is the
        // privilege, not another port: the package grants it when installed.
        reason = QStringLiteral("A porta %1 é menor que 1024 e este usuário não tem permissão "
                                "para abri-la. Instale o pacote varnelo, que concede essa "
                                "permissão, ou execute uma vez como root:\r"
                                "setcap cap_net_bind_service,cap_net_raw+ep %2")
                     .arg(*port)
                     .arg(program);
    } else if (error == QAbstractSocket::SocketAccessError) {
        reason = QStringLiteral("O sistema não permite abrir a porta %1 (%2).")
                     .arg(*port)
                     .arg(systemText);
    } else {
        reason = QStringLiteral("A porta %1 não pôde ser aberta: %2").arg(*port).arg(systemText);
    }
    // The sentence and the reason are separated by a lone CR, the same separator the privilege
    // reason uses before its command.
    return kFirstSentence + QLatin1Char('\r') + reason;
}
