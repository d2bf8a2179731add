// A settings file as a technician may have edited it, read and written back.

#include "fuzz_input.h"
#include "platform/ini_profile.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Section and key names are the program's own, plain ASCII; a name with a
// character the file's code page lacks cannot be written back as it was.
QString plainName(const QByteArray &bytes)
{
    QString name;
    for (const char c : bytes) {
        if (c >= 0x20 && c < 0x7f)
            name += QLatin1Char(c);
    }
    return name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    FuzzInput input(data, size);
    const QString section = plainName(input.chunk());
    const QString key = plainName(input.chunk());
    const QString path = folder.path() + QStringLiteral("/Varnelo.ini");
    {
        QFile file(path);
        FuzzCheck(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "settings not written");
        file.write(input.rest());
    }
    IniProfile settings(path);
    for (const QString &s : {section, QStringLiteral("Config")}) {
        for (const QString &k : settings.keys(s))
            (void)settings.readString(s, k);
        (void)settings.readInteger(s, key, 7);
        (void)settings.readBool(s, key, true);
        (void)settings.sectionExists(s);
    }
    if (!section.contains(QLatin1Char(']')) && !key.contains(QLatin1Char('=')) &&
        !key.startsWith(QLatin1Char('[')) && !key.startsWith(QLatin1Char(';')) &&
        !section.trimmed().isEmpty() && !key.trimmed().isEmpty() && section == section.trimmed() &&
        key == key.trimmed()) {
        // What is written is what is read, whatever else the file holds.
        FuzzCheck(settings.writeString(section, key, QStringLiteral("valor")), "write failed");
        FuzzCheck(settings.readString(section, key) == QStringLiteral("valor"), "write not read");
    }
    return 0;
}
