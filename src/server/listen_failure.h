#pragma once
// Why the terminal server could not listen, told so that the technician can act
// on it: the port typed, whether it is taken, needs privileges or is no port.

#include <QAbstractSocket>
#include <QString>
#include <optional>

// The listening port written in text (surrounding spaces allowed), when it is a
// whole number from 1 to 65535.
[[nodiscard]] std::optional<quint16> listenPort(const QString &text);

struct ListenFailure
{
    // The box's first sentence, as every listen failure begins.
    static const QString kFirstSentence;

    QString portText;                                                         // as typed
    QAbstractSocket::SocketError error = QAbstractSocket::UnknownSocketError; // from listen()
    QString systemText; // the socket's own error text, for the unexpected cases
    QString program;    // the executable, named in the one-line fix for privileges

    // The first sentence, a CR, then the reason with what to do about it.
    [[nodiscard]] QString message() const;
};
