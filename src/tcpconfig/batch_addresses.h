#pragma once
// The terminals a batch is for, as the technician gives them: addresses and
// ranges typed in (10.0.0.20-60 or 10.0.0.20-10.0.0.60, separated by blanks,
// commas or semicolons) or a CSV file whose first column holds them.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>

struct TerminalList
{
    QList<QHostAddress> addresses; // in the order given, each once
    QString error;                 // the first entry that is not an address or range
};

// The most terminals one batch takes; a longer list is a typing slip.
inline constexpr int kMaxBatchTerminals = 1024;

[[nodiscard]] TerminalList ParseTerminalList(const QString &text);
// The CSV's first column, line by line; a heading that is not an address is skipped.
[[nodiscard]] TerminalList ParseTerminalCsv(const QByteArray &csv);
