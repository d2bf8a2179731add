#pragma once
// What happened to each terminal during this run of the program, kept for the
// commissioning report: its MAC, when it was seen, its connections and drops,
// its echo times, the peripheral tests run on it and the configuration writes
// made to it. Fed by the program's signals; holds no widgets and no sockets.

#include "report/outcomes.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class SessionJournal
{
public:
    // Bounds that keep a run of days with a misbehaving site in memory.
    static constexpr int kMaxTerminals = 4096;
    static constexpr int kMaxEntriesPerTerminal = 500;
    static constexpr int kMaxDetailChars = 200;

    using Test = PeripheralTest;
    using Outcome = TestOutcome;
    using WriteCheck = ::WriteCheck;

    // One test, or a run of the same test with the same outcome one after the
    // other (a periodic test, a button pressed again): count times, from at
    // to lastAt.
    struct TestEntry
    {
        QDateTime at;
        Test test = Test::Display;
        Outcome outcome = Outcome::Sent;
        QString detail;
        int count = 1;
        QDateTime lastAt;
    };

    struct WriteEntry
    {
        QDateTime at;
        WriteCheck check = WriteCheck::Verified;
        QStringList fields; // the fields read back different
        QString origin;     // which tool wrote the record
    };

    struct Echoes
    {
        int answered = 0;
        int missed = 0;
        int minMs = 0;
        int maxMs = 0;
        qint64 totalMs = 0;
        // Whole milliseconds, rounded; 0 with no answered echo.
        [[nodiscard]] int averageMs() const;
    };

    struct Terminal
    {
        QString address;
        QString mac;
        bool macInMakerRange = false;
        QDateTime firstSeen;
        QDateTime lastSeen;
        bool connected = false;
        int connections = 0;
        int drops = 0;
        qint64 bytesReceived = 0;
        Echoes echoes;
        QList<TestEntry> tests;
        QList<WriteEntry> writes;
        // Entries left out once a list reached kMaxEntriesPerTerminal.
        int testsLeftOut = 0;
        int writesLeftOut = 0;
    };

    // Events, each with the moment it happened. An address beyond
    // kMaxTerminals new ones is not recorded.
    void connected(const QString &address, const QDateTime &at);
    void disconnected(const QString &address, const QDateTime &at);
    void dataReceived(const QString &address, qint64 bytes, const QDateTime &at);
    void echoAnswered(const QString &address, int elapsedMs, const QDateTime &at);
    void echoMissed(const QString &address, const QDateTime &at);
    void dropped(const QString &address, const QDateTime &at);
    // The MAC as the terminal list shows it; an empty text leaves the known one.
    void macSeen(const QString &address, const QString &mac, bool inMakerRange);
    void testRun(const QString &address, Test test, Outcome outcome, const QString &detail,
                 const QDateTime &at);
    void configWritten(const QString &address, WriteCheck check, const QStringList &fields,
                       const QString &origin, const QDateTime &at);

    // Terminals in the order they were first seen.
    [[nodiscard]] const QList<Terminal> &terminals() const { return m_terminals; }
    [[nodiscard]] const Terminal *find(const QString &address) const;
    // Addresses not recorded because the journal was full.
    [[nodiscard]] int terminalsLeftOut() const { return m_terminalsLeftOut; }

    // Texts of the product's own wording.
    [[nodiscard]] static QString testName(Test test);
    [[nodiscard]] static QString outcomeText(Outcome outcome);
    [[nodiscard]] static QString writeCheckText(WriteCheck check);

private:
    // The terminal's record, made at its first event; null when the journal is full.
    Terminal *touch(const QString &address, const QDateTime &at);

    QList<Terminal> m_terminals;
    QHash<QString, qsizetype> m_index; // address -> position in m_terminals
    int m_terminalsLeftOut = 0;
};
