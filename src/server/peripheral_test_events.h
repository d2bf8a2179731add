#pragma once
// Announces each peripheral test run on a terminal and how it went, for the
// session's record. Every test reaches its terminal through the server, so the
// server carries this one announcer and the tests report through it.

#include "report/outcomes.h"

#include <QObject>
#include <QString>

class PeripheralTestEvents final : public QObject
{
    Q_OBJECT
public:
    using Test = PeripheralTest;
    using Outcome = TestOutcome;

    using QObject::QObject;

    void report(const QString &address, Test test, Outcome outcome, const QString &detail)
    {
        emit testRun(address, test, outcome, detail);
    }
    // A test whose only outcome is whether its command could be sent.
    void reportSend(const QString &address, Test test, bool sent, const QString &detail)
    {
        report(address, test, sent ? Outcome::Sent : Outcome::Failed, detail);
    }

signals:
    void testRun(const QString &address, PeripheralTest test, TestOutcome outcome,
                 const QString &detail);
};
