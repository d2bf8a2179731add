#pragma once
// Runs a program to its end and keeps its exit code and output, while this
// thread's event loop keeps serving whatever the test runs in-process (a
// server the program talks to, a window's timers).

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct ProgramRun
{
    int exitCode = -1; // -1 when it did not start, crashed or had to be stopped
    QByteArray out;
    QByteArray err;
    QString problem; // why exitCode is -1, for a failure message
};

struct ProgramOptions
{
    QByteArray input;                // written to its standard input, which is then closed
    QProcessEnvironment environment; // empty: this process's own
    int timeoutMs = 60000;           // then it is killed
};

ProgramRun runProgram(const QString &program, const QStringList &arguments,
                      const ProgramOptions &options = {});
