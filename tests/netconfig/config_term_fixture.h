#pragma once
// Shared pieces of the configuration terminal tests: a terminal's set-up port
// played by a TCP server on loopback, and a window wired to fakes for dialogs
// and time.

#include "harness/fake_icmp_echo.h"
#include "harness/fake_prompts.h"
#include "netconfig/tfm_config_term.h"
#include "network/config_term_state.h"
#include "platform/clock.h"
#include "platform/platform.h"

#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

// Readable texts in failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

// The terminal end of port 23: accepts one connection and records what it gets.
class SetupPortStub
{
public:
    SetupPortStub();
    ~SetupPortStub();
    [[nodiscard]] quint16 port() const { return m_server.serverPort(); }
    bool waitForPeer(int timeoutMs = 5000);
    bool waitForData(const QByteArray &needle, int timeoutMs = 5000);
    bool waitForClose(int timeoutMs = 5000);
    void send(const QByteArray &bytes);
    void closePeer();
    [[nodiscard]] bool peerConnected() const;
    [[nodiscard]] const QByteArray &received() const { return m_received; }
    void clearReceived() { m_received.clear(); }

private:
    QTcpServer m_server;
    QPointer<QTcpSocket> m_peer;
    QByteArray m_received;
    bool m_peerClosed = false;
};

class ConfigTermWindowTest : public ::testing::Test
{
protected:
    static constexpr const char *kAddress = "127.0.0.1";

    ConfigTermWindowTest();
    ~ConfigTermWindowTest() override;

    // Fresh window on the shared state, its address list holding the stub.
    TfmConfigTerm *openWindow();
    // Connects the window to the stub and waits for the terminal to see it.
    void connectToStub();
    // What reProcessa shows, one entry per line.
    [[nodiscard]] QStringList shownLines() const;
    void typeKeys(const QString &keys);
    // Waits until a marker key typed after an action reaches the stub, so that
    // anything the action sent has arrived before it.
    QByteArray sentBeforeMarker();

    FakePrompts m_prompts;
    FakeIcmpEcho m_icmp;
    FakeClock m_clock;
    Platform m_platform;
    ConfigTermState m_state;
    SetupPortStub m_stub;
    QPointer<TfmConfigTerm> m_window;
};
