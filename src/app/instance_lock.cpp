#include "app/instance_lock.h"

#include "platform/prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

InstanceLock::InstanceLock(const Folders &folders)
    : m_lock(folders.program + QStringLiteral("varnelo.ini.lock"))
{
    // A lock is never old while its process lives: only a dead holder's (left
    // by a crash) is taken over, which QLockFile checks by its process id.
    m_lock.setStaleLockTime(0);
}

InstanceLock::~InstanceLock()
{
    if (!m_copy.isEmpty())
        QFile::remove(m_copy);
}

QString InstanceLock::heldText(const QString &folder, qint64 pid, const QString &host)
{
    return QStringLiteral("Outro Varnelo (processo %1 em %2) já está aberto com a pasta:\r%3\r\r"
                          "Abrir mesmo assim, somente para leitura? As configurações desta "
                          "janela não serão gravadas.\rEscolha Não para sair.")
        .arg(pid)
        .arg(host, QDir::toNativeSeparators(folder));
}

InstanceLock::Outcome InstanceLock::acquire(Prompts &prompts, Folders &folders)
{
    if (m_lock.tryLock(0))
        return Outcome::Owner;
    qint64 pid = 0;
    QString host;
    QString application;
    if (m_lock.error() != QLockFile::LockFailedError ||
        !m_lock.getLockInfo(&pid, &host, &application)) {
        // The folder cannot hold a lock file (read-only folder): nothing to
        // share it with can be told apart, and the settings write reports it.
        return Outcome::Owner;
    }
    if (!prompts.askYesNo(heldText(folders.program, pid, host), QStringLiteral("Aviso"),
                          Prompts::Icon::Warning))
        return Outcome::Quit;
    m_copy =
        folders.temp +
        QStringLiteral("varnelo-somente-leitura-%1.ini").arg(QCoreApplication::applicationPid());
    QFile::remove(m_copy);
    QFile::copy(folders.settingsFile(), m_copy);
    QFile::setPermissions(m_copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    folders.settingsCopy = m_copy;
    return Outcome::ReadOnly;
}
