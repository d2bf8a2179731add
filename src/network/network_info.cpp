#include "network/network_info.h"

#include "platform/command_runner.h"
#include "platform/cp1252.h"

#include <QFile>

namespace {

// Upper-cases a-z only, as the listing's labels are matched.
QString upperAscii(QString text)
{
    for (QChar &c : text) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    }
    return text;
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The line from its first digit on, trimmed; empty without digits.
QString valueOf(const QString &line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (isDigit(line.at(i)))
            return line.mid(i).trimmed();
    }
    return {};
}

bool holdsAddress(const QString &line, const QString &address)
{
    if (address.isEmpty())
        return false;
    for (qsizetype at = line.indexOf(address); at >= 0; at = line.indexOf(address, at + 1)) {
        const qsizetype end = at + address.size();
        const bool startsAlone = at == 0 || !(isDigit(line.at(at - 1)) || line.at(at - 1) == '.');
        const bool endsAlone =
            end == line.size() || !(isDigit(line.at(end)) || line.at(end) == '.');
        if (startsAlone && endsAlone)
            return true;
    }
    return false;
}

bool isIpv4Value(const QString &value)
{
    return !value.isEmpty() && value.contains(QLatin1Char('.')) &&
           !value.contains(QLatin1Char(':'));
}

} // namespace

NetworkInfo ParseNetworkInfo(const QStringList &lines, const QString &address)
{
    NetworkInfo info;
    qsizetype i = 0;
    while (i < lines.size() && !holdsAddress(lines.at(i), address))
        ++i;
    bool maskFound = false;
    bool gatewayFound = false;
    for (; i < lines.size() && !(maskFound && gatewayFound); ++i) {
        const QString upper = upperAscii(lines.at(i));
        if (!maskFound && upper.contains(QLatin1String("SCARA DE SUB-REDE"))) {
            info.mask = valueOf(lines.at(i));
            maskFound = true;
        }
        if (!gatewayFound && upper.contains(QLatin1String("GATEWAY PADR"))) {
            gatewayFound = true;
            const QString value = valueOf(lines.at(i));
            if (isIpv4Value(value)) {
                info.gateway = value;
            } else if (i + 1 < lines.size()) {
                const QString next = lines.at(i + 1).trimmed();
                if (isIpv4Value(next) && valueOf(next) == next)
                    info.gateway = next;
            }
        }
    }
    return info;
}

NetworkInfo ReadNetworkInfo(CommandRunner &commands, const QString &tempFolder,
                            const QString &address)
{
    const QString path = tempFolder + QStringLiteral("NetInfo.txt");
    const QString command = QStringLiteral("cmd /k \"ipconfig /all > %1\"").arg(path);
    constexpr int kRunHiddenWaitMs = 996;
    if (!commands.runHidden(command, kRunHiddenWaitMs, true) || !QFile::exists(path))
        return {};
    QFile file(path);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();
    QFile::remove(path);
    QStringList lines;
    for (const QByteArray &line : bytes.split('\n'))
        lines << Cp1252::toUnicode(line);
    return ParseNetworkInfo(lines, address);
}
