#pragma once
// Demo mode: a program folder of its own whose settings start the server by
// itself on a free port, and a few simulated terminals on loopback that
// connect to it, type keys and answer tests, all without the user's settings.

#include <QString>
#include <QTemporaryDir>
#include <memory>

class DemoTerminals;
class TfmVarnelo;

class DemoMode
{
public:
    DemoMode();
    ~DemoMode();
    DemoMode(const DemoMode &) = delete;
    DemoMode &operator=(const DemoMode &) = delete;

    // Chooses the folder (dirOption when given, else a new folder under
    // tempRoot that is removed at the end), picks a free port and writes the
    // settings "Conecta Auto" and the port into its varnelo.ini. False with a
    // message when any of it fails.
    bool prepare(const QString &dirOption, const QString &tempRoot, QString *error);

    // Shows the terminals' data in the window and connects the terminals.
    bool start(TfmVarnelo &window, int terminals, QString *error);

    [[nodiscard]] QString programFolder() const { return m_program; } // ends in '/'
    [[nodiscard]] quint16 port() const { return m_port; }
    [[nodiscard]] DemoTerminals *terminals() const { return m_terminals.get(); }

    // A port nobody listens on right now, for the server on every IPv4 address;
    // 0 when none could be had.
    static quint16 freePort();

private:
    std::unique_ptr<QTemporaryDir> m_tempDir;
    QString m_program;
    quint16 m_port = 0;
    std::unique_ptr<DemoTerminals> m_terminals;
};
