#include "platform/ini_profile.h"

#include "platform/cp1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <optional>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin).toString();
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// "[name]" with blanks allowed around the name and the brackets; a line with
// no closing bracket is not a header.
std::optional<QString> headerName(const QString &line)
{
    const QString trimmed = trimBlanks(line);
    if (!trimmed.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = trimmed.lastIndexOf(u']');
    if (close < 0)
        return std::nullopt;
    return trimBlanks(QStringView(trimmed).mid(1, close - 1));
}

struct KeyLine
{
    QString key;
    QString value;
};

// "key=value"; comment lines (";") and lines without '=' hold no key.
std::optional<KeyLine> keyLine(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    KeyLine k{trimBlanks(QStringView(line).left(eq)), trimBlanks(QStringView(line).mid(eq + 1))};
    if (k.key.isEmpty() || k.key.startsWith(u';') || k.key.startsWith(u'['))
        return std::nullopt;
    return k;
}

// The file as lines (line ends removed). A missing file is an empty list;
// nullopt when the file exists but cannot be read.
std::optional<QStringList> loadLines(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return QStringList{};
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    QStringList lines = Cp1252::toUnicode(bytes).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the final line end, not an empty line
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return lines;
}

// Writes to a temporary file beside the target and renames it over the
// target, so a failure never leaves a truncated settings file behind.
bool saveLines(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines) {
        bytes += Cp1252::fromUnicode(line);
        bytes += "\r\n";
    }
    QSaveFile file(path);
    // Unbuffered, so a short write (disk full, file size limit) shows here:
    // buffered, the shortfall would only surface in commit(), which does not
    // check it and would put a truncated file in place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// The first section with a given name: its header line and one past its last
// line (the next header or the end of the file).
struct SectionRange
{
    qsizetype header;
    qsizetype end;
};

std::optional<SectionRange> findSection(const QStringList &lines, const QString &section)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto name = headerName(lines.at(i));
        if (!name || !sameName(*name, section))
            continue;
        qsizetype end = i + 1;
        while (end < lines.size() && !headerName(lines.at(end)))
            ++end;
        return SectionRange{i, end};
    }
    return std::nullopt;
}

std::optional<qsizetype> findKey(const QStringList &lines, const SectionRange &range,
                                 const QString &key)
{
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        const auto k = keyLine(lines.at(i));
        if (k && sameName(k->key, key))
            return i;
    }
    return std::nullopt;
}

std::optional<QString> lookUp(const QString &path, const QString &section, const QString &key)
{
    const auto lines = loadLines(path);
    if (!lines)
        return std::nullopt;
    const auto range = findSection(*lines, trimBlanks(section));
    if (!range)
        return std::nullopt;
    const auto index = findKey(*lines, *range, trimBlanks(key));
    if (!index)
        return std::nullopt;
    return keyLine(lines->at(*index))->value;
}

bool hasLineBreak(const QString &text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

// Names that would not read back as the same section or key, or would change
// the file's structure, are refused rather than written.
bool validSection(const QString &section)
{
    return !section.isEmpty() && !section.contains(u']') && !hasLineBreak(section);
}

bool validKey(const QString &key)
{
    return !key.isEmpty() && !key.contains(u'=') && !key.startsWith(u'[') &&
           !key.startsWith(u';') && !hasLineBreak(key);
}

// A file that was not written as settings (a binary file, another program's
// file, a file mixed up with text): it holds a NUL byte, or more lines that
// are neither blank, a header, a key line nor a comment than settings lines.
// A stray line in a hand-edited file is not enough.
bool looksDamaged(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (bytes.contains('\0'))
        return true;
    int settings = 0;
    int other = 0;
    for (QString line : Cp1252::toUnicode(bytes).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = trimBlanks(line);
        if (trimmed.isEmpty() || trimmed.startsWith(u';'))
            continue;
        if (headerName(line) || keyLine(line))
            ++settings;
        else
            ++other;
    }
    return other > settings;
}

} // namespace

IniProfile::IniProfile(QString path) : m_path(std::move(path)) {}

bool IniProfile::fileExists() const
{
    return QFileInfo(m_path).isFile();
}

QString IniProfile::readString(const QString &section, const QString &key,
                               const QString &defaultValue) const
{
    const auto value = lookUp(m_path, section, key);
    if (!value)
        return defaultValue;
    // A value in matching quotes is given without them.
    if (value->size() >= 2 && (value->startsWith(u'"') || value->startsWith(u'\'')) &&
        value->back() == value->front())
        return value->mid(1, value->size() - 2);
    return *value;
}

int IniProfile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const QString text = readString(section, key);
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    const qsizetype firstDigit = i;
    quint32 value = 0; // wraps around on overflow, as the 32-bit original does
    while (i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9') {
        value = value * 10u + static_cast<quint32>(text.at(i).unicode() - u'0');
        ++i;
    }
    if (i == firstDigit)
        return defaultValue;
    if (negative)
        value = 0u - value;
    return static_cast<int>(value);
}

bool IniProfile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

bool IniProfile::keyExists(const QString &section, const QString &key) const
{
    return lookUp(m_path, section, key).has_value();
}

QStringList IniProfile::keys(const QString &section) const
{
    QStringList result;
    const auto lines = loadLines(m_path);
    if (!lines)
        return result;
    const auto range = findSection(*lines, trimBlanks(section));
    if (!range)
        return result;
    for (qsizetype i = range->header + 1; i < range->end; ++i) {
        const auto k = keyLine(lines->at(i));
        if (k && !result.contains(k->key, Qt::CaseInsensitive))
            result.append(k->key);
    }
    return result;
}

bool IniProfile::sectionExists(const QString &section) const
{
    const auto lines = loadLines(m_path);
    return lines && findSection(*lines, trimBlanks(section)).has_value();
}

bool IniProfile::writeString(const QString &section, const QString &key, const QString &value)
{
    const QString sectionName = trimBlanks(section);
    const QString keyName = trimBlanks(key);
    if (!validSection(sectionName) || !validKey(keyName) || hasLineBreak(value))
        return false;
    auto lines = loadLines(m_path);
    if (!lines)
        return false;
    const QStringList before = *lines;
    const auto range = findSection(*lines, sectionName);
    if (!range) {
        lines->append(u'[' + sectionName + u']');
        lines->append(keyName + u'=' + value);
    } else if (const auto index = findKey(*lines, *range, keyName)) {
        // The key keeps the spelling the file already has.
        (*lines)[*index] = keyLine(lines->at(*index))->key + u'=' + value;
    } else {
        // After the section's last non-blank line, so blank separators stay
        // between this section and the next.
        qsizetype at = range->end;
        while (at > range->header + 1 && trimBlanks(lines->at(at - 1)).isEmpty())
            --at;
        lines->insert(at, keyName + u'=' + value);
    }
    if (*lines == before && fileExists())
        return true;
    return save(*lines);
}

bool IniProfile::writeInteger(const QString &section, const QString &key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniProfile::writeBool(const QString &section, const QString &key, bool value)
{
    return writeInteger(section, key, value ? 1 : 0);
}

bool IniProfile::deleteKey(const QString &section, const QString &key)
{
    auto lines = loadLines(m_path);
    if (!lines)
        return false;
    const auto range = findSection(*lines, trimBlanks(section));
    if (!range)
        return true;
    const auto index = findKey(*lines, *range, trimBlanks(key));
    if (!index)
        return true;
    lines->removeAt(*index);
    return save(*lines);
}

bool IniProfile::eraseSection(const QString &section)
{
    auto lines = loadLines(m_path);
    if (!lines)
        return false;
    bool changed = false;
    // Every section of that name goes, so none is left to be read afterwards.
    while (const auto range = findSection(*lines, trimBlanks(section))) {
        lines->remove(range->header, range->end - range->header);
        changed = true;
    }
    return !changed || save(*lines);
}

QString IniProfile::backupPath() const
{
    return m_path + QStringLiteral(".danificado");
}

bool IniProfile::save(const QStringList &lines)
{
    if (!m_damageChecked) {
        m_damageChecked = true;
        // An earlier copy is not replaced: it may be the only one of the
        // technician's settings.
        if (looksDamaged(m_path) && !QFileInfo::exists(backupPath()) &&
            !QFile::copy(m_path, backupPath()))
            return false;
    }
    return saveLines(m_path, lines);
}
