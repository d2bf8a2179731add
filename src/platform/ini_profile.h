#pragma once
// A settings file with Windows profile-file semantics: [section] headers and
// key=value lines, sections and keys matched without regard to case, CR LF line
// ends, cp1252 text, no escaping. Every write goes to disk at once; a write that
// fails returns false and leaves the caller to decide what to say. A file
// that holds something other than settings is copied aside before the first
// write changes it.

#include <QString>
#include <QStringList>

class IniProfile
{
public:
    explicit IniProfile(QString path);

    [[nodiscard]] const QString &path() const { return m_path; }
    [[nodiscard]] bool fileExists() const;

    // A missing file, section or key gives the default.
    [[nodiscard]] QString readString(const QString &section, const QString &key,
                                     const QString &defaultValue = {}) const;
    // Like GetPrivateProfileInt: leading sign and digits count, anything else
    // after them is ignored; no digits at all gives the default.
    [[nodiscard]] int readInteger(const QString &section, const QString &key,
                                  int defaultValue) const;
    // Any non-zero integer reads as true.
    [[nodiscard]] bool readBool(const QString &section, const QString &key,
                                bool defaultValue) const;
    [[nodiscard]] bool keyExists(const QString &section, const QString &key) const;
    [[nodiscard]] QStringList keys(const QString &section) const;
    [[nodiscard]] bool sectionExists(const QString &section) const;

    [[nodiscard]] bool writeString(const QString &section, const QString &key,
                                   const QString &value);
    [[nodiscard]] bool writeInteger(const QString &section, const QString &key, int value);
    [[nodiscard]] bool writeBool(const QString &section, const QString &key, bool value);
    [[nodiscard]] bool deleteKey(const QString &section, const QString &key);
    [[nodiscard]] bool eraseSection(const QString &section);

    // Where a damaged file (NUL bytes, lines that are not settings) is copied,
    // unchanged, before the first write to it: the path with ".danificado"
    // appended. A copy already there is kept.
    [[nodiscard]] QString backupPath() const;

private:
    bool save(const QStringList &lines);

    QString m_path;
    bool m_damageChecked = false;
};
