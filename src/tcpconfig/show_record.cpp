/*
 * Turns a configuration record into the ordered steps the window performs to show it: a text for
 * each edit box, an item index for each list and a checked state for each check box or radio
 * button. StepList reads the record through a reference, so the record must outlive it, and it
 * appends one step per call. The free helpers decode the bytes that drive several controls at
 * once. Controls are visited in a fixed order, and take() hands the steps over at the end.
 */
#include "tcpconfig/show_record.h"

#include "tcpconfig/config_layout.h"

namespace {

class StepList
{
public:
    explicit StepList(const ConfigRecord &record) : m_record(record) {}

    void text(const QString &box)
    {
        m_steps.append({ShowStep::Kind::Text, box, ShownFieldText(m_record, box)});
    }
    void texts(const QStringList &boxes)
    {
        for (const QString &box : boxes)
            text(box);
    }
    void list(const QString &name)
    {
        const ListField *field = RecordLayout::list(name);
        // A byte past the list's items, such as the 0xFF stored for no choice, gives -1, meaning
        // no item is selected.
        const int index = m_record.at(field->offset);
        m_steps.append({ShowStep::Kind::List, name, {}, index < field->items.size() ? index : -1});
    }
    void lists(const QStringList &names)
    {
        for (const QString &name : names)
            list(name);
    }
    void check(const QString &control, bool checked)
    {
        m_steps.append({ShowStep::Kind::Check, control, {}, -1, checked});
    }
    void flag(const QString &name)
    {
        // Any nonzero byte checks the control.
        check(name, m_record.at(RecordLayout::flag(name)->offset) != 0);
    }
    [[nodiscard]] quint8 at(int offset) const { return m_record.at(offset); }

    QList<ShowStep> take() { return std::move(m_steps); }

private:
    const ConfigRecord &m_record;
    QList<ShowStep> m_steps;
};

void connectionMode(StepList &steps)
{
    using namespace RecordLayout;
    switch (steps.at(kConnectionMode)) {
    // With no mode, cbConexaoTCP and the client and server buttons are unchecked, while rbSystem
    // gets no step.
    case ModeNone:
        steps.check("cbConexaoTCP", false);
        steps.check("rbServer", false);
        steps.check("rbClient", false);
        break;
    // Each known mode checks the TCP box and only its own radio button; the other buttons get no
    // step.
    case ModeClient:
        steps.check("cbConexaoTCP", true);
        steps.check("rbClient", true);
        break;
    case ModeServer:
        steps.check("cbConexaoTCP", true);
        steps.check("rbServer", true);
        break;
    case ModeSystem:
        steps.check("cbConexaoTCP", true);
        steps.check("rbSystem", true);
        break;
    default:
        // A mode this window does not know leaves the controls as they are.
        break;
    }
}

void protocol(StepList &steps)
{
    using namespace RecordLayout;
    switch (steps.at(kProtocol)) {
    case ProtocolVt100:
        steps.check("HabVT100", true);
        break;
    case ProtocolQuorvel:
        steps.check("HabQuorvel", true);
        break;
    // Every other value, zero included, checks HabTelNet.
    default:
        steps.check("HabTelNet", true);
        break;
    }
}

void serial(StepList &steps, char port)
{
    // The port character suffixes each control name, so '0' visits cbBaud0 to cbFlag0, then
    // edTimeout0 and the flag cbCom0.
    const QString n(QChar::fromLatin1(port));
    steps.lists(
        {"cbBaud" + n, "cbParidade" + n, "cbBits" + n, "cbStop" + n, "cbHand" + n, "cbFlag" + n});
    steps.text("edTimeout" + n);
    steps.flag("cbCom" + n);
}

} // namespace

QByteArray ShownFieldText(const ConfigRecord &record, const QString &box)
{
    const TextField *field = RecordLayout::text(box);
    // A name the layout has no text field for gives an empty text.
    if (field == nullptr)
        return {};
    QByteArray bytes = record.slice(field->offset, field->bytesShown());
    // Only the field's shown bytes are taken. UpToZero fields end at the first 0x00, so the bytes
    // '1','2',0x00,'3' show "12".
    if (field->shown == TextField::Shown::UpToZero) {
        const qsizetype zero = bytes.indexOf('\0');
        return zero < 0 ? bytes : bytes.left(zero);
    }
    // Other fields drop every 0x00 wherever it is, so the same bytes show "123".
    bytes.replace(QByteArray(1, '\0'), QByteArray());
    return bytes;
}

QList<ShowStep> ShowRecordSteps(const ConfigRecord &record)
{
    StepList steps(record);
    steps.text("edTimeOutR");
    steps.lists({"cbVelocidade", "cbHFDuplex"});
    steps.texts({"edMac", "edRetries"});
    connectionMode(steps);
    steps.texts({"VIpRemoto", "VIpLocal", "VPortaRemota", "VPortaLocal", "VGateway", "VSubnet",
                 "VLogin", "VPassword", "VCNPJ"});
    steps.lists({"cbTeclaBackspace", "cbTeclaDel", "cbImpDefault"});
    steps.text("edConTelNet");
    protocol(steps);
    steps.lists({"cbAcionamento", "cbTeclado", "cbPolaridade", "cbVLCM"});
    // A nonzero radio byte checks cbInterface2G and shows its three lists; zero unchecks it, and
    // the lists get no step, so they keep whatever they showed.
    if (steps.at(RecordLayout::kRadio) != 0) {
        steps.check("cbInterface2G", true);
        steps.lists({"cbNumTerm", "cbCanalBase", "cbTaxa"});
    } else {
        steps.check("cbInterface2G", false);
    }
    steps.lists({"cbTecladoTouch", "cbSincronismoVideo"});
    steps.text("edDelay");
    serial(steps, '0');
    serial(steps, '1');
    return steps.take();
}
