#pragma once
// A simulated terminal's stored configuration: its 260-byte record kept in a
// file of its own (made the first time from the built-in default configuration
// with the terminal's own address, server and MAC), the configuration password
// inside it, and the last logo the terminal was sent.

#include "setup_values.h"
#include "tcpconfig/config_record.h"

#include <QHostAddress>
#include <QString>

class ConfigRecordStore
{
public:
    static constexpr char kDefaultPassword[] = "123456";

    // folder: where the record files live; empty keeps the record in memory only.
    // terminal: the terminal's address, the IP a new record carries.
    // password: the password a new record is made with (six characters).
    // mac: the MAC (12 hex digits) a new record carries; empty: "0250" and the
    // terminal's address in hexadecimal.
    ConfigRecordStore(QString folder, const QHostAddress &terminal,
                      QByteArray password = kDefaultPassword, QByteArray mac = {});

    // The server a new record names as remote IP and port; without it, the
    // default configuration's. Mask and gateway of a new record are always the
    // default's (255.255.255.0, no gateway).
    void setServer(const QHostAddress &server, quint16 port);

    // Keeps the record in this file instead (its folder is made when missing),
    // and the logo beside it in path + ".logo".
    void setRecordFile(const QString &path) { m_recordFile = path; }

    // Makes the terminal a faulty one: every written record is kept with the
    // byte at this offset (2..258) inverted. -1: kept as sent.
    void setAlteredByte(int offset) { m_alteredByte = offset; }

    // Reads the record file, or makes and writes a new record when there is none.
    // False with a reason when the file cannot be read or written.
    bool load(QString *error = nullptr);

    [[nodiscard]] const ConfigRecord &record() const { return m_record; }
    [[nodiscard]] QByteArray password() const;
    // Stores a written record's bytes 2..258 (the frame's own bytes 0, 1 and 259 are not kept).
    bool storeWritten(const QByteArray &frame, QString *error = nullptr);
    // Stores network settings (the MAC stays as it is) and writes the record file.
    bool storeNetwork(const SetupValues &values, QString *error = nullptr);
    // Stores a logo frame's logo bytes (2..241).
    bool storeLogo(const QByteArray &frame, QString *error = nullptr);
    [[nodiscard]] const QByteArray &logo() const { return m_logo; }

    [[nodiscard]] QString recordPath() const;
    [[nodiscard]] QString logoPath() const;

private:
    // Writes the record to its file, when it has one.
    bool saveRecord(QString *error);
    bool save(const QString &path, const QByteArray &bytes, QString *error);

    QString m_folder;
    QHostAddress m_terminal;
    QByteArray m_newPassword;
    QByteArray m_newMac;
    QHostAddress m_server;
    quint16 m_serverPort = 0;
    QString m_recordFile;
    ConfigRecord m_record;
    QByteArray m_logo;
    int m_alteredByte = -1;
};
