/*
 * Gives the built-in configuration twice: as control/value pairs in the order they are set, and as
 * a record built from those pairs. The record is built with the same storing rules the controls
 * use. DefaultRecord looks each control up in the record layout as a text field, a list or a flag.
 * It treats any other control set to "1" as a radio button that writes a shared byte.
 */
#include "tcpconfig/default_config.h"

#include "platform/cp1252.h"
#include "tcpconfig/config_layout.h"

const QList<DefaultSetting> &DefaultSettings()
{
    // Built once, on the first call, and returned by reference.
    static const QList<DefaultSetting> settings{
        {"edTimeOutR", "2000"},
        {"cbVelocidade", QStringLiteral("Automático")},
        {"cbHFDuplex", "Half Duplex"},
        {"edRetries", "05"},
        {"VLogin", "Meu Login"},
        {"VPassword", "Xelta Rumbo"},
        {"VCNPJ", "0000000000000000"},
        {"VGateway", "0.0.0.0"},
        {"VSubnet", "255.255.255.0"},
        {"VIpRemoto", "192.168.0.1"},
        {"VIpLocal", "192.168.0.100"},
        {"VPortaRemota", "1001"},
        {"VPortaLocal", "1001"},
        {"cbConexaoTCP", "1"},
        {"rbClient", "1"},
        {"cbTeclaDel", "Chr(27)"},
        {"cbTeclaBackspace", "Chr(08)"},
        {"cbImpDefault", "Paralela"},
        {"edConTelNet", "quorvel"},
        {"HabVT100", "1"},
        {"cbAcionamento", "Nenhuma"},
        {"cbTeclado", "16 Teclas"},
        {"edDelay", "20"},
        {"cbPolaridade", "Subida"},
        {"cbVLCM", QStringLiteral("Não")},
        {"cbNumTerm", "00"},
        {"cbCanalBase", "00"},
        {"cbTecladoTouch", QStringLiteral("Não")},
        {"cbSincronismoVideo", "H-   V-"},
        {"cbTaxa", "250 Kbit/s"},
        {"cbLeitorMifare", "0"},
        {"cbInterface2G", "0"},
        {"cbBaud0", "9600"},
        {"cbParidade0", "Sem"},
        {"cbBits0", "8"},
        {"cbStop0", "1"},
        {"cbHand0", "Nenhum"},
        {"cbFlag0", QStringLiteral("Não")},
        {"edTimeout0", "000"},
        {"cbBaud1", "9600"},
        {"cbParidade1", "Sem"},
        {"cbBits1", "8"},
        {"cbStop1", "1"},
        {"cbHand1", "Nenhum"},
        {"cbFlag1", QStringLiteral("Não")},
        {"edTimeout1", "000"},
        {"cbCom0", "0"},
        {"cbCom1", "1"},
    };
    return settings;
}

ConfigRecord DefaultRecord()
{
    using namespace RecordLayout;
    ConfigRecord record;
    // An all-zero record passed as the received copy; with the loading flag off, StoreTextField
    // never reads it.
    const ConfigRecord none;
    // Radio buttons that put their value into a shared byte.
    const QList<std::tuple<QString, int, quint8>> options{
        {"rbClient", kConnectionMode, ModeClient},  {"rbServer", kConnectionMode, ModeServer},
        {"rbSystem", kConnectionMode, ModeSystem},  {"HabVT100", kProtocol, ProtocolVt100},
        {"HabQuorvel", kProtocol, ProtocolQuorvel}, {"HabTelNet", kProtocol, ProtocolTelNet}};
    for (const DefaultSetting &setting : DefaultSettings()) {
        if (const TextField *field = text(setting.control)) {
            // Controls whose field holds lower case get their value lower-cased before it becomes
            // code page 1252 bytes, which are then cut or zero-filled to the field's width.
            const QString value =
                holdsLowerCase(setting.control) ? setting.value.toLower() : setting.value;
            StoreTextField(record, none, false, field->offset, field->width,
                           Cp1252::fromUnicode(value));
        } else if (const ListField *field = list(setting.control)) {
            // A numeric list stores the number its text holds, or 0 when the text is not one. Any
            // other list stores its item's index; an item text the list lacks gives -1 and so
            // 0xFF.
            if (field->numeric)
                record.set(field->offset, NumberByte(setting.value).value_or(0));
            else
                record.set(field->offset, ListByte(int(field->items.indexOf(setting.value))));
        } else if (const FlagField *field = flag(setting.control)) {
            // Any value but "1" clears the flag.
            record.set(field->offset, setting.value == QLatin1String("1") ? 1 : 0);
        } else if (setting.value == QLatin1String("1")) {
            for (const auto &[button, offset, value] : options) {
                if (button == setting.control)
                    record.set(offset, value);
            }
        }
    }
    return record;
}
