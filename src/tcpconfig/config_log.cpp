/*
 * Turns what the configuration window shows into a sixteen-line log entry and appends it to the
 * log file. Reader looks up each control's text in the Form. A missing control does not stop it:
 * Reader returns an empty string and remembers the miss, so entry builds every line in one pass
 * and only then gives up. The serial, mode and protocol helpers build the parts of lines that
 * repeat or depend on a radio choice. append finds the log under any letter case, encodes the
 * lines to cp1252 with CR LF ends and hands them to the file in one write.
 */
#include "tcpconfig/config_log.h"

#include "platform/cp1252.h"
#include "platform/delphi_format.h"

#include <QDir>
#include <QFile>

namespace ConfigLog {

namespace {

// All '=' with no date, so the heading pattern readProfile looks for (ten '=' then a character
// that is not '=') never takes this line for a heading.
constexpr int kClosingRule = 77;

// Texts of the controls one entry reads; a missing one fails the entry.
class Reader
{
public:
    explicit Reader(const Form &form) : m_form(form) {}

    // An absent control yields an empty string and sets the flag for good; a later control that is
    // found does not clear it.
    QString operator()(const QString &control)
    {
        const auto found = m_form.texts.constFind(control);
        if (found == m_form.texts.cend()) {
            m_missing = true;
            return {};
        }
        return *found;
    }
    [[nodiscard]] bool checked(const char *control) const
    {
        return m_form.checked.contains(QLatin1String(control));
    }
    [[nodiscard]] bool missing() const { return m_missing; }

private:
    const Form &m_form;
    bool m_missing = false;
};

QString serialLine(Reader &text, char port)
{
    // Builds the port's control name: for example, stem "cbBaud" and port '0' give "cbBaud0".
    const auto name = [port](const char *stem) { return QLatin1String(stem) + QLatin1Char(port); };
    return "Baud:" + text(name("cbBaud")) + " Paridade:" + text(name("cbParidade")) +
           " Bits:" + text(name("cbBits")) + " Stop:" + text(name("cbStop")) +
           " HandShake:" + text(name("cbHand")) + " Flag:" + text(name("cbFlag"));
}

// The first checked button wins, in the order client, server, system. With none checked, the line
// starts straight at "Gateway:", and the trailing space keeps the label apart from what follows.
QString modeText(const Reader &text)
{
    if (text.checked("rbClient"))
        return QStringLiteral("Conexao TCP: Cliente ");
    if (text.checked("rbServer"))
        return QStringLiteral("Conexao TCP: Servidor ");
    if (text.checked("rbSystem"))
        return QStringLiteral("Conexao TCP: System ");
    return {};
}

QString protocolText(const Reader &text)
{
    if (text.checked("HabQuorvel"))
        return QStringLiteral("Protocolo: Quorvel ");
    if (text.checked("HabTelNet"))
        return QStringLiteral("Protocolo: Telnet ");
    if (text.checked("HabVT100"))
        return QStringLiteral("Protocolo: VT-100 ");
    return {};
}

} // namespace

std::optional<QStringList> entry(const Form &form, const QDateTime &now)
{
    Reader text(form);
    const QString rule(10, QLatin1Char('='));
    QStringList lines;
    // The date sits between two runs of ten '=', the form readProfile searches for.
    lines << rule + FormatDateTime(QStringLiteral("dd/mm/yy - hh:mm"), now) + rule;
    lines << "Configuracao MAC: " + text("edMac");
    lines << "IP Local:" + text("VIpLocal") + " Porta Local:" + text("VPortaLocal") +
                 " IP Remoto:" + text("VIpRemoto") + " Porta Remota:" + text("VPortaRemota");
    lines << modeText(text) + "Gateway:" + text("VGateway") + " Mascara de Rede:" + text("VSubnet");
    lines << "Login:" + text("VLogin") + " Password:" + text("VPassword") +
                 " CNPJ:" + text("VCNPJ");
    lines << "Velocidade: " + text("cbVelocidade") + " Half/Full Duplex:" + text("cbHFDuplex");
    lines << "Timeout:" + text("edTimeOutR") + " Retries:" + text("edRetries");
    lines << protocolText(text) + "Conexao Telnet:" + text("edConTelNet");
    lines << "DEL:" + text("cbTeclaDel") + " BackSpace:" + text("cbTeclaBackspace") +
                 " Imp Default:" + text("cbImpDefault");
    lines << "Acionamento:" + text("cbAcionamento") + " Teclado:" + text("cbTeclado") +
                 " LCM:" + text("cbVLCM") + " Polaridade AT:" + text("cbPolaridade");
    // Saying "no" as plainly as "yes" keeps entries comparable line by line.
    lines << QString(text.checked("cbInterface2G") ? QStringLiteral("Interf. 2.4GHz:SIM  ")
                                                   : QStringLiteral("Interf. 2.4GHz:NAO  ")) +
                 "Boot Delay: " + text("edDelay");
    lines << QString(text.checked("cbCom0") ? QStringLiteral("Com0: ON ")
                                            : QStringLiteral("Com0: OFF ")) +
                 "Timeout: " + text("edTimeout0");
    lines << serialLine(text, '0');
    lines << QString(text.checked("cbCom1") ? QStringLiteral("Com1: ON ")
                                            : QStringLiteral("Com1: OFF ")) +
                 "Timeout: " + text("edTimeout1");
    lines << serialLine(text, '1');
    lines << QString(kClosingRule, QLatin1Char('='));
    // Checked only after every line is built, since any text() call above may have set the flag.
    if (text.missing())
        return std::nullopt;
    return lines;
}

QString findIgnoringCase(const QString &folder, const QString &name)
{
    // An exact match is taken without listing the folder; a folder that does not exist gives no
    // file and an empty result.
    const QDir dir(folder);
    if (QFileInfo(dir.filePath(name)).isFile())
        return dir.filePath(name);
    // Hidden files are included; the first name that matches ignoring case, in listing order, is
    // taken.
    const QStringList found = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &entryName : found) {
        if (entryName.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entryName);
    }
    return {};
}

bool append(const QString &folder, const QStringList &lines)
{
    // A log kept under another letter case is the same log to its owner.
    QString path = findIgnoringCase(folder, kFileName);
    if (path.isEmpty())
        path = QDir(folder).filePath(kFileName);
    // The whole entry is encoded before the file is opened, so one write call carries all of it.
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += Cp1252::fromUnicode(line) + "\r\n";
    QFile file(path);
    // Unbuffered passes the write straight to the file, and Append adds after what the log already
    // holds; a file that cannot be opened or created returns false with nothing written.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    // A short write counts as failure, as does an error still set after close.
    const bool written = file.write(bytes) == bytes.size();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

} // namespace ConfigLog
