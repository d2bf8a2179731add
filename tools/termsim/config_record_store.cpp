/*
 * Keeps one terminal's configuration record and logo in memory, optionally on disk. load either
 * reads an existing record file of exactly kRecordSize bytes or builds a record from the default
 * configuration. It frames that record, stamps the MAC, password and network settings, and writes
 * it out. The store calls then overwrite parts of the record and save it through QSaveFile. An
 * empty recordPath or logoPath means memory only, and every save then succeeds.
 */
#include "config_record_store.h"

#include "tcpconfig/config_layout.h"
#include "tcpconfig/default_config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// A logo frame carries its logo in offsets 2..241, so 240 bytes are kept.
constexpr int kLogoFirst = 2;
constexpr int kLogoLast = 241;
using RecordLayout::kStoredFirst;
using RecordLayout::kStoredLast;

// A MAC of the simulator's own, the terminal's address in its last four bytes.
QByteArray macFor(const QHostAddress &terminal)
{
    return QByteArray("0250") +
           QByteArray::number(terminal.toIPv4Address(), 16).rightJustified(8, '0').toUpper();
}

} // namespace

ConfigRecordStore::ConfigRecordStore(QString folder, const QHostAddress &terminal,
                                     QByteArray password, QByteArray mac)
    : m_folder(std::move(folder)), m_terminal(terminal), m_newPassword(std::move(password)),
      m_newMac(mac.isEmpty() ? macFor(terminal) : mac.toUpper())
{
}

void ConfigRecordStore::setServer(const QHostAddress &server, quint16 port)
{
    m_server = server;
    m_serverPort = port;
}

QString ConfigRecordStore::recordPath() const
{
    // A file set with setRecordFile wins over the folder; names inside a folder carry the
    // terminal's address, so several terminals can share one folder.
    if (!m_recordFile.isEmpty())
        return m_recordFile;
    if (m_folder.isEmpty())
        return {};
    return QDir(m_folder).filePath(QStringLiteral("config-%1.rec").arg(m_terminal.toString()));
}

QString ConfigRecordStore::logoPath() const
{
    if (!m_recordFile.isEmpty())
        return m_recordFile + QStringLiteral(".logo");
    if (m_folder.isEmpty())
        return {};
    return QDir(m_folder).filePath(QStringLiteral("logo-%1.bin").arg(m_terminal.toString()));
}

bool ConfigRecordStore::load(QString *error)
{
    const QString path = recordPath();
    if (!path.isEmpty() && QFile::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
            return false;
        }
        // Asking for one byte more than a record lets the size check catch a file that is too long
        // as well as one that is too short.
        const QByteArray bytes = file.read(kRecordSize + 1);
        if (bytes.size() != kRecordSize) {
            if (error)
                *error = QStringLiteral("%1 is not a %2-byte record").arg(path).arg(kRecordSize);
            return false;
        }
        // The size check ensures the file covers the whole record, so every byte of it is
        // replaced.
        m_record.write(0, bytes);
        return true;
    }
    m_record = DefaultRecord();
    // The terminal frames its read reply: 0x82 'F' ... 0x83.
    m_record.set(0, 0x82);
    m_record.set(1, 'F');
    m_record.set(kRecordSize - 1, 0x83);
    const TextField *mac = RecordLayout::text(QStringLiteral("edMac"));
    m_record.write(mac->offset, m_newMac);
    StoreNewPassword(m_record, m_newPassword);
    // What the terminal really is and where it really connects, so that a
    // read shows the same as the network does.
    SetupValues network = SetupValues::fromRecord(m_record);
    // Only an IPv4 terminal address replaces the default's local IP. The server replaces the
    // remote IP and port only when setServer gave an IPv4 address and a nonzero port, so setServer
    // must be called before load.
    if (m_terminal.protocol() == QAbstractSocket::IPv4Protocol)
        network.localIp = m_terminal.toString().toLatin1();
    if (m_server.protocol() == QAbstractSocket::IPv4Protocol && m_serverPort != 0) {
        network.serverIp = m_server.toString().toLatin1();
        network.serverPort = QByteArray::number(m_serverPort);
    }
    network.applyTo(m_record);
    // In memory only, the new record is ready without being saved.
    if (path.isEmpty())
        return true;
    // A record file named on its own gets its folder; a record folder is the caller's.
    if (!m_recordFile.isEmpty() && !QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error)
            *error = QStringLiteral("cannot create the folder of %1").arg(path);
        return false;
    }
    return save(path, m_record.toBytes(), error);
}

QByteArray ConfigRecordStore::password() const
{
    return StoredPassword(m_record);
}

bool ConfigRecordStore::storeWritten(const QByteArray &frame, QString *error)
{
    // Only the stored range is copied, so the record keeps its own envelope bytes whatever the
    // frame carries there.
    m_record.write(kStoredFirst, frame.mid(kStoredFirst, kStoredLast - kStoredFirst + 1));
    // A faulty terminal: what it keeps is not what it was sent.
    if (m_alteredByte >= kStoredFirst && m_alteredByte <= kStoredLast)
        m_record.set(m_alteredByte, m_record.at(m_alteredByte) ^ 0xFF);
    return saveRecord(error);
}

bool ConfigRecordStore::storeNetwork(const SetupValues &values, QString *error)
{
    values.applyTo(m_record);
    return saveRecord(error);
}

bool ConfigRecordStore::storeLogo(const QByteArray &frame, QString *error)
{
    // The logo is kept in memory before the file is written, so a failed save still leaves logo()
    // showing the new bytes.
    m_logo = frame.mid(kLogoFirst, kLogoLast - kLogoFirst + 1);
    const QString path = logoPath();
    return path.isEmpty() || save(path, m_logo, error);
}

bool ConfigRecordStore::saveRecord(QString *error)
{
    const QString path = recordPath();
    return path.isEmpty() || save(path, m_record.toBytes(), error);
}

bool ConfigRecordStore::save(const QString &path, const QByteArray &bytes, QString *error)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a short
    // write or failed commit leaves any earlier file untouched.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return false;
}
