/*
 * Reads the last entry of a configuration log back into a record. readProfile finds the last
 * heading and gives each of the fourteen lines after it to EntryReader, together with that line's
 * labels from entryLines. The reader cuts the line at its labels, turns each value into bytes
 * through the layout tables and notes every offset it sets. Radio and switch choices sit in the
 * text ahead of a line's first label, and readProfile maps them to the mode, protocol and COM
 * bytes. A line that does not match stops the reading, with its message left in error.
 */
#include "tcpconfig/config_log_profile.h"

#include "platform/cp1252.h"
#include "tcpconfig/config_layout.h"
#include "tcpconfig/default_config.h"

#include <QRegularExpression>
#include <QStringList>

namespace ConfigLog {
namespace {

// One line of an entry: the labels the log writes before each control's text,
// in order. A label with no control marks the text that ends the value before it.
struct Label
{
    QString text;
    QString control;
};

// The lines after the heading, as the log writes them; the first line (the
// MAC) is the terminal's own and is only checked for its label.
const QList<QList<Label>> &entryLines()
{
    // An empty control only delimits, so the MAC and the local IP are matched but never stored.
    // The order must follow the lines entry writes after its heading; the closing rule is not
    // read.
    static const QList<QList<Label>> lines{
        {{"Configuracao MAC: ", {}}},
        {{"IP Local:", {}},
         {" Porta Local:", "VPortaLocal"},
         {" IP Remoto:", "VIpRemoto"},
         {" Porta Remota:", "VPortaRemota"}},
        {{"Gateway:", "VGateway"}, {" Mascara de Rede:", "VSubnet"}},
        {{"Login:", "VLogin"}, {" Password:", "VPassword"}, {" CNPJ:", "VCNPJ"}},
        {{"Velocidade: ", "cbVelocidade"}, {" Half/Full Duplex:", "cbHFDuplex"}},
        {{"Timeout:", "edTimeOutR"}, {" Retries:", "edRetries"}},
        {{"Conexao Telnet:", "edConTelNet"}},
        {{"DEL:", "cbTeclaDel"}, {" BackSpace:", "cbTeclaBackspace"}, {" Imp Default:", "cbImpDefault"}},
        {{"Acionamento:", "cbAcionamento"},
         {" Teclado:", "cbTeclado"},
         {" LCM:", "cbVLCM"},
         {" Polaridade AT:", "cbPolaridade"}},
        {{"Boot Delay: ", "edDelay"}},
        {{"Timeout: ", "edTimeout0"}},
        {{"Baud:", "cbBaud0"},
         {" Paridade:", "cbParidade0"},
         {" Bits:", "cbBits0"},
         {" Stop:", "cbStop0"},
         {" HandShake:", "cbHand0"},
         {" Flag:", "cbFlag0"}},
        {{"Timeout: ", "edTimeout1"}},
        {{"Baud:", "cbBaud1"},
         {" Paridade:", "cbParidade1"},
         {" Bits:", "cbBits1"},
         {" Stop:", "cbStop1"},
         {" HandShake:", "cbHand1"},
         {" Flag:", "cbFlag1"}},
    };
    return lines;
}

class EntryReader
{
public:
    Profile profile;

    // Reads one line: what stands before the first label, then each value.
    bool line(int number, const QString &text, const QList<Label> &labels, QString *lead)
    {
        // The first label may sit anywhere; the text before it goes to lead. Each value runs from
        // the end of its label to the next label's first occurrence after that point, and the last
        // value runs to the line's end: "Timeout:30 Retries:3" gives "30" and "3". A value that
        // itself contains the next label's text is cut short there.
        qsizetype at = text.indexOf(labels.first().text);
        if (at < 0)
            return fail(number);
        *lead = text.left(at);
        for (int i = 0; i < labels.size(); ++i) {
            const qsizetype start = at + labels.at(i).text.size();
            qsizetype end = text.size();
            if (i + 1 < labels.size()) {
                end = text.indexOf(labels.at(i + 1).text, start);
                if (end < 0)
                    return fail(number);
            }
            // value sets its own error message, so a failure there returns without calling fail.
            if (!labels.at(i).control.isEmpty() &&
                !value(labels.at(i).control, text.mid(start, end - start)))
                return false;
            at = end;
        }
        return true;
    }

    void setByte(int offset, quint8 value)
    {
        profile.record.set(offset, value);
        profile.offsets.insert(offset);
    }

    bool fail(int number)
    {
        profile.error = QStringLiteral("Linha %1 do registro não reconhecida!").arg(number);
        return false;
    }

private:
    bool value(const QString &control, const QString &text)
    {
        // A text box always takes exactly width bytes: with width 5, "abc" stores 'a','b','c',0,0,
        // and a longer text is cut at five bytes.
        if (const TextField *field = RecordLayout::text(control)) {
            QByteArray bytes = Cp1252::fromUnicode(text).left(field->width);
            bytes.append(QByteArray(field->width - bytes.size(), '\0'));
            for (int i = 0; i < field->width; ++i)
                setByte(field->offset + i, quint8(bytes.at(i)));
            return true;
        }
        const ListField *list = RecordLayout::list(control);
        // A control found in neither table is accepted and stores nothing.
        if (!list)
            return true;
        // The value must equal an item's text exactly, case included; ListByte turns the item's
        // position into the stored byte.
        const qsizetype index = list->items.indexOf(text);
        if (index < 0) {
            profile.error =
                QStringLiteral("Valor \"%1\" de %2 não reconhecido!").arg(text, control);
            return false;
        }
        setByte(list->offset, ListByte(int(index)));
        return true;
    }
};

} // namespace

Profile readProfile(const QByteArray &text)
{
    EntryReader reader;
    // Because reading starts from the default record, every byte the entry does not carry keeps
    // its default value.
    reader.profile.record = DefaultRecord();
    // CR LF is tried first so it counts as one line end, not two.
    const QStringList lines =
        Cp1252::toUnicode(text).split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")));
    // The last heading: ten '=' then the date, never the closing rule.
    static const QRegularExpression heading(QStringLiteral("^={10}[^=]"));
    qsizetype first = -1;
    // The scan runs from the end, so the first heading found belongs to the last entry; first then
    // points at the line after that heading.
    for (qsizetype i = lines.size() - 1; i >= 0 && first < 0; --i) {
        if (heading.match(lines.at(i)).hasMatch())
            first = i + 1;
    }
    const QList<QList<Label>> &layout = entryLines();
    // An entry cut short by the end of the file is rejected here rather than read in part.
    if (first < 0 || lines.size() - first < layout.size()) {
        reader.profile.error = QStringLiteral("Nenhum registro de configuração no arquivo!");
        return reader.profile;
    }
    for (int i = 0; i < layout.size(); ++i) {
        QString lead;
        // Lines are numbered as in the entry, the heading being line 1.
        if (!reader.line(i + 2, lines.at(first + i), layout.at(i), &lead))
            return reader.profile;
        const QString trimmed = lead.trimmed();
        switch (i + 2) {
        case 4: {
            using namespace RecordLayout;
            // The mode byte is always set, to ModeNone when the lead names none of the three. The
            // protocol below is set only on a match; otherwise it keeps its default and stays out
            // of offsets.
            const quint8 mode = trimmed.endsWith(QLatin1String("Cliente"))    ? ModeClient
                                : trimmed.endsWith(QLatin1String("Servidor")) ? ModeServer
                                : trimmed.endsWith(QLatin1String("System"))   ? ModeSystem
                                                                              : ModeNone;
            reader.setByte(kConnectionMode, mode);
            break;
        }
        case 8:
            if (trimmed.endsWith(QLatin1String("Quorvel")))
                reader.setByte(RecordLayout::kProtocol, RecordLayout::ProtocolQuorvel);
            else if (trimmed.endsWith(QLatin1String("Telnet")))
                reader.setByte(RecordLayout::kProtocol, RecordLayout::ProtocolTelNet);
            else if (trimmed.endsWith(QLatin1String("VT-100")))
                reader.setByte(RecordLayout::kProtocol, RecordLayout::ProtocolVt100);
            break;
        case 12:
        case 14:
            reader.setByte(i + 2 == 12 ? RecordLayout::kCom0 : RecordLayout::kCom1,
                           trimmed.endsWith(QLatin1String("ON")) ? 1 : 0);
            break;
        default:
            break;
        }
    }
    // The numeric boxes as a write completes them.
    const auto shown = [&reader](const char *box) {
        const TextField *field = RecordLayout::text(QLatin1String(box));
        const QByteArray bytes = reader.profile.record.slice(field->offset, field->width);
        return bytes.left(bytes.indexOf('\0') < 0 ? bytes.size() : bytes.indexOf('\0'));
    };
    const PadTexts pad{shown("edTimeOutR"), shown("edTimeout0"), shown("edTimeout1"),
                       shown("edRetries")};
    const QByteArray retries = PadForWrite(reader.profile.record, pad);
    const TextField *retriesField = RecordLayout::text(QStringLiteral("edRetries"));
    // Only the retries text that PadForWrite returns is written back, cut to the field's width;
    // its offsets were already noted when the entry's value was read.
    reader.profile.record.write(retriesField->offset, retries.left(retriesField->width));
    return reader.profile;
}

} // namespace ConfigLog
