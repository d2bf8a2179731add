#pragma once
// The headless monitor's events as JSON Lines: one object per line, keys in
// alphabetical order, times in UTC, for example
//   {"address":"127.0.0.5","event":"connected","mac":"MAC.DESC","time":"2026-12-13T10:15:02.120Z"}
//   {"address":"127.0.0.5","event":"data","hex":"1b5b3f3234","mac":"MAC.DESC","time":"..."}
//   {"address":"127.0.0.5","event":"echo","mac":"MAC.DESC","ms":3,"time":"..."}

#include "headless/terminal_events.h"

#include <QByteArray>
#include <QString>

namespace EventLines {

// One line, with its line end.
[[nodiscard]] QByteArray line(const TerminalEvent &event);
// A line of the monitor's own: {"event":NAME,"time":...} plus a "message"
// when one is given ("started", "stopped", "notice").
[[nodiscard]] QByteArray monitorLine(const QString &name, const QDateTime &time,
                                     const QString &message = {});

} // namespace EventLines
