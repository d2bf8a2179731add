#pragma once
// One Varnelo per program folder: a lock file beside the settings, so that a
// second program does not overwrite the first one's settings (the last to
// write would win). The second is told which process holds the folder and
// may open with a private copy of the settings instead, or quit.

#include "platform/folders.h"

#include <QLockFile>
#include <QString>

class Prompts;

class InstanceLock
{
public:
    enum class Outcome
    {
        Owner,
        ReadOnly,
        Quit
    };

    explicit InstanceLock(const Folders &folders);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // Takes the folder's lock; when another process holds it, asks whether to
    // open read-only. With ReadOnly, folders.settingsCopy names a copy of the
    // settings in the private temporary folder that this run uses instead.
    Outcome acquire(Prompts &prompts, Folders &folders);

    // The question asked when the folder is taken.
    [[nodiscard]] static QString heldText(const QString &folder, qint64 pid, const QString &host);

private:
    QLockFile m_lock;
    QString m_copy;
};
