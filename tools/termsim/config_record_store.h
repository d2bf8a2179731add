#pragma once
// A simulated terminal's stored configuration: its 260-byte record kept in a
// file of its own (made from the built-in default configuration the first time),
// the configuration password inside it, and the last logo the terminal was sent.

#include "tcpconfig/config_record.h"

#include <QHostAddress>
#include <QString>

class ConfigRecordStore
{
public:
    static constexpr char kDefaultPassword[] = "123456";

    // folder: where the record files live; empty keeps the record in memory only.
    // password: the password a new record is made with (six characters).
    // mac: the MAC (12 hex digits) a new record carries; empty: "0250" and the
    // terminal's address in hexadecimal.
    ConfigRecordStore(QString folder, const QHostAddress &terminal,
                      QByteArray password = kDefaultPassword, QByteArray mac = {});

    // Keeps the record in this file instead (its folder is made when missing),
    // and the logo beside it in path + ".logo".
    void setRecordFile(const QString &path) { m_recordFile = path; }

    // Reads the record file, or makes and writes a new record when there is none.
    // False with a reason when the file cannot be read or written.
    bool load(QString *error = nullptr);

    [[nodiscard]] const ConfigRecord &record() const { return m_record; }
    [[nodiscard]] QByteArray password() const;
    // Stores a written record's bytes 2..258 (the frame's own bytes 0, 1 and 259 are not kept).
    bool storeWritten(const QByteArray &frame, QString *error = nullptr);
    // Stores a logo frame's logo bytes (2..241).
    bool storeLogo(const QByteArray &frame, QString *error = nullptr);
    [[nodiscard]] const QByteArray &logo() const { return m_logo; }

    [[nodiscard]] QString recordPath() const;
    [[nodiscard]] QString logoPath() const;

private:
    bool save(const QString &path, const QByteArray &bytes, QString *error);

    QString m_folder;
    QHostAddress m_terminal;
    QByteArray m_newPassword;
    QByteArray m_newMac;
    QString m_recordFile;
    ConfigRecord m_record;
    QByteArray m_logo;
};
