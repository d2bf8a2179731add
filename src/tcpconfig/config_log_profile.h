#pragma once
// A configuration log entry read back as a model record: the technician's
// logcfg.txt keeps what each terminal was set to, so a batch can take its
// profile from the last entry of such a file. An entry holds what the window
// showed, not every byte, so the reading says which offsets it set.

#include "tcpconfig/config_record.h"

#include <QByteArray>
#include <QSet>
#include <QString>

namespace ConfigLog {

struct Profile
{
    ConfigRecord record;   // the default configuration with the entry's values
    QSet<int> offsets;     // the offsets the entry's values set
    QString error;         // why the file gives no profile
};

// The last entry of a configuration log's text (cp1252, any line ends). The
// terminal's own address and MAC are never taken.
[[nodiscard]] Profile readProfile(const QByteArray &text);

} // namespace ConfigLog
