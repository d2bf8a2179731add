/*
 * Maps the configuration record's bytes to the window's controls. Lists pair an offset with their
 * items, text boxes have an offset, a stored width and a shown length, and flags take a single
 * byte. Each kind lives in a function-local static table built on first use. Lookups by name scan
 * these tables in order. uninterpretedOffsets lists every byte that no table, fixed position or
 * new-password range covers, and fieldsAt turns offsets back into control names for reporting.
 */
#include "tcpconfig/config_layout.h"

#include "tcpconfig/config_record.h"

#include <set>

namespace RecordLayout {
namespace {

QStringList numbers00To99()
{
    QStringList items;
    // Two-digit zero-padded strings "00" to "99", so item i is the number i.
    for (int i = 0; i < 100; ++i)
        items << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return items;
}

QList<ListField> makeLists()
{
    // The same lists back Serial 0 and Serial 1, so both ports offer identical items in the same
    // order.
    const QStringList baud{"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};
    const QStringList parity{QStringLiteral("Sem"), QStringLiteral("Par"), QStringLiteral("Ímpar")};
    const QStringList bits{"8", "7"};
    const QStringList stop{"1", "2"};
    const QStringList hand{"Cts/ Rts", "XOn/ XOff", "Nenhum"};
    const QStringList noYes{QStringLiteral("Não"), QStringLiteral("Sim")};
    // Entries give name, record offset and items. Only cbNumTerm and cbCanalBase pass a fourth
    // value; the others leave it at its default.
    return {
        {"cbBaud0", 2, baud},
        {"cbParidade0", 3, parity},
        {"cbBits0", 4, bits},
        {"cbStop0", 5, stop},
        {"cbHand0", 6, hand},
        {"cbBaud1", 7, baud},
        {"cbParidade1", 8, parity},
        {"cbBits1", 9, bits},
        {"cbStop1", 10, stop},
        {"cbHand1", 11, hand},
        {"cbTeclado", 12, {QStringLiteral("44 Numérico"), "44 Qwerty", "16 Teclas", "65 Teclas"}},
        {"cbAcionamento",
         13,
         {QStringLiteral("Nenhuma"), QStringLiteral("Saída"), "Entrada", "Todas"}},
        {"cbNumTerm", 16, numbers00To99(), true},
        {"cbCanalBase", 17, numbers00To99(), true},
        {"cbTaxa", 18, {"250 Kbit/s", "1 Mbit/s"}},
        {"cbFlag0", 62, noYes},
        {"cbFlag1", 63, noYes},
        {"cbImpDefault", 64, {"Paralela", "Serial"}},
        {"cbPolaridade", 65, {"Subida", "Descida"}},
        {"cbVelocidade", 104, {QStringLiteral("Automático"), "10 Mbit/s", "100 Mbis/s"}},
        {"cbHFDuplex", 105, {"Half Duplex", "Full Duplex"}},
        {"cbTecladoTouch", 110, noYes},
        {"cbSincronismoVideo", 111, {"H-   V-", "H+   V-", "H-   V+", "H+   V+"}},
        {"cbVLCM", 133, noYes},
        {"cbTeclaBackspace", 142, {"Chr(08)", "Chr(127)"}},
        {"cbTeclaDel", 143, {"Chr(27)", "Chr(127)"}},
    };
}

QList<TextField> makeTexts()
{
    using S = TextField::Shown;
    // Each entry covers offset to offset+width-1: VIpLocal holds 20 to 35, and VPortaLocal starts
    // at 36.
    return {
        {"VIpLocal", 20, 16, 16},
        {"VPortaLocal", 36, 5, 5},
        {"VIpRemoto", 41, 16, 16},
        {"VPortaRemota", 57, 5, 5},
        {"VGateway", 66, 16, 16},
        {"VSubnet", 82, 16, 16},
        {"edTimeOutR", 98, 4, 4},
        {"edRetries", 102, 2, 2, S::UpToZero},
        {"edDelay", 108, 2, 2, S::UpToZero},
        {"edMac", 114, 12, 12},
        // Three digits and a 0x00: the box stores four bytes but shows three.
        {"edTimeout0", 134, 4, 3, S::UpToZero, 3},
        {"edTimeout1", 138, 4, 3, S::UpToZero, 3},
        {"edConTelNet", 178, 16, 16},
        {"VLogin", 194, 16, 16},
        {"VPassword", 210, 16, 16},
        {"VCNPJ", 226, 16, 16},
    };
}

// Returns a pointer into a static table, valid for the rest of the program, or nullptr for an
// unknown name; if two entries share a name, the first wins.
template <typename Field> const Field *findByName(const QList<Field> &fields, const QString &name)
{
    for (const Field &field : fields) {
        if (field.name == name)
            return &field;
    }
    return nullptr;
}

} // namespace

const QList<ListField> &lists()
{
    // Built once on the first call; C++ makes this static initialization thread-safe.
    static const QList<ListField> table = makeLists();
    return table;
}

const QList<TextField> &texts()
{
    static const QList<TextField> table = makeTexts();
    return table;
}

const QList<FlagField> &flags()
{
    static const QList<FlagField> table{
        {"cbInterface2G", kRadio}, {"cbCom0", kCom0}, {"cbCom1", kCom1}};
    return table;
}

const ListField *list(const QString &name)
{
    return findByName(lists(), name);
}

const TextField *text(const QString &name)
{
    return findByName(texts(), name);
}

const FlagField *flag(const QString &name)
{
    return findByName(flags(), name);
}

bool holdsLowerCase(const QString &box)
{
    return box == QLatin1String("VLogin") || box == QLatin1String("VPassword");
}

QList<int> uninterpretedOffsets()
{
    // The fixed positions are seeded first. List and flag fields then add one byte each, and text
    // fields add their whole width.
    std::set<int> used{kReplyStart, kReplyLetter, kConnectionMode, kProtocol};
    for (const ListField &field : lists())
        used.insert(field.offset);
    for (const TextField &field : texts()) {
        for (int i = 0; i < field.width; ++i)
            used.insert(field.offset + i);
    }
    for (const FlagField &field : flags())
        used.insert(field.offset);
    // The <= takes kNewPasswordLength + 1 bytes starting at kNewPassword, the same range fieldAt
    // gives VNovaSenha.
    for (int i = 0; i <= kNewPasswordLength; ++i)
        used.insert(kNewPassword + i);
    QList<int> rest;
    // The result is in ascending order because offsets are scanned from 0 up to kRecordSize - 1.
    for (int offset = 0; offset < kRecordSize; ++offset) {
        if (!used.contains(offset))
            rest << offset;
    }
    return rest;
}

namespace {

// The control storing the byte at offset, or an empty name.
QString fieldAt(int offset)
{
    // Checks lists, then texts, then flags, then the fixed positions; the first match gives the
    // name.
    for (const ListField &field : lists()) {
        if (field.offset == offset)
            return field.name;
    }
    for (const TextField &field : texts()) {
        if (offset >= field.offset && offset < field.offset + field.width)
            return field.name;
    }
    for (const FlagField &field : flags()) {
        if (field.offset == offset)
            return field.name;
    }
    if (offset >= kNewPassword && offset <= kNewPassword + kNewPasswordLength)
        return QStringLiteral("VNovaSenha");
    if (offset == kConnectionMode)
        return QStringLiteral("rbClient/rbServer/rbSystem");
    if (offset == kProtocol)
        return QStringLiteral("HabVT100/HabQuorvel/HabTelNet");
    return {};
}

} // namespace

QStringList fieldsAt(const QList<int> &offsets)
{
    QStringList names;
    for (int offset : offsets) {
        QString name = fieldAt(offset);
        // An offset n that no control owns is reported as "byte n".
        if (name.isEmpty())
            name = QStringLiteral("byte %1").arg(offset);
        // The bytes of one text box collapse into a single name: offsets 20 and 21 give VIpLocal
        // once. Names keep the order in which they were first seen.
        if (!names.contains(name))
            names << name;
    }
    return names;
}

} // namespace RecordLayout
