#pragma once
// A terminal server on a free loopback port with the read handler and the
// status poll plugged in, over a plain window view, a scripted ICMP echo, a
// clock the test moves and its own program folder; terminals are
// LoopbackClients from 127.0.0.X addresses.

#include "fake_window_view.h"
#include "harness/fake_host_info.h"
#include "harness/fake_icmp_echo.h"
#include "harness/fake_prompts.h"
#include "harness/free_port.h"
#include "harness/loopback_client.h"
#include "network/arp_mac_table.h"
#include "platform/clock.h"
#include "platform/ini_profile.h"
#include "server/log_file.h"
#include "server/message_handler.h"
#include "server/session_state.h"
#include "server/status_poller.h"
#include "server/terminal_server.h"

#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

// Counts the reads it passes on, so tests wait for the server's read rather
// than for a fixed time.
struct CountingReader final : TerminalReader
{
    void ServidorClientRead(TerminalConnection &connection, const QString &address,
                            const QByteArray &data) override
    {
        inner->ServidorClientRead(connection, address, data);
        ++*reads;
        *largest = std::max(*largest, data.size());
    }
    TerminalReader *inner = nullptr;
    int *reads = nullptr;
    qsizetype *largest = nullptr;
};

class ServerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + QLatin1Char('/');
        host.arp = ArpEntries({{"127.0.0.5", "02-a0-c1-d2-e1-23"},
                               {"127.0.0.6", "02-a0-c1-d2-e1-24"},
                               {"127.0.0.7", "02-a0-c1-d2-e1-25"}});
        arp = std::make_unique<ArpMacTable>(host, VendorPrefixes());
        log = std::make_unique<LogFile>(folder);
        settings = std::make_unique<IniProfile>(folder + QStringLiteral("Varnelo.ini"));
        server = std::make_unique<TerminalServer>(
            TerminalServer::Parts{view, *arp, *log, tmStatus, prompts, clock});
        handler = std::make_unique<MessageHandler>(
            MessageHandler::Parts{*server, view, view, view, session, clock});
        counter.inner = handler.get();
        counter.reads = &reads;
        counter.largest = &largestRead;
        server->setReader(&counter);
        poller = std::make_unique<StatusPoller>(StatusPoller::Parts{
            *server, view, tmStatus, &icmp, session, *settings, prompts, clock});
        QObject::connect(&tmStatus, &QTimer::timeout, poller.get(),
                         [this] { poller->tmStatusTimer(); });
        tmStatus.setInterval(60 * 60 * 1000); // ticks are run by hand unless a test says so

        view.port = QString::number(FreeTcpPort());
        server->BtIniciarClick();
        ASSERT_TRUE(server->isListening());
    }

    void TearDown() override
    {
        tmStatus.stop();
        clients.clear();
        poller.reset();
        server.reset();
    }

    // A terminal connected, greeted and listed, with its greeting forgotten.
    LoopbackClient &connectTerminal(const QString &source = QStringLiteral("127.0.0.5"))
    {
        auto client = std::make_unique<LoopbackClient>(source);
        EXPECT_TRUE(client->connectTo(server->listeningPort()));
        EXPECT_TRUE(waitUntil([&] { return server->FindConnection(source) >= 0; }));
        EXPECT_TRUE(client->waitForData(source.toLatin1()));
        waitUntil([] { return false; }, 20); // the rest of the greeting
        client->clearReceived();
        clients.push_back(std::move(client));
        return *clients.back();
    }

    // Sends bytes as one chunk and waits until the server has read them.
    void sendAndSettle(LoopbackClient &client, const QByteArray &bytes)
    {
        const int before = reads;
        client.send(bytes);
        EXPECT_TRUE(waitUntil([&] { return reads > before; })) << "the server never read";
    }

    // What the terminal received once the server has had time to echo.
    QByteArray echoOf(LoopbackClient &client, const QByteArray &bytes, int settleMs = 150)
    {
        client.clearReceived();
        sendAndSettle(client, bytes);
        waitUntil([] { return false; }, settleMs);
        return client.received();
    }

    // Runs one poll tick to its end.
    void tick()
    {
        bool finished = false;
        const QMetaObject::Connection c =
            QObject::connect(poller.get(), &StatusPoller::tickFinished, [&] { finished = true; });
        poller->tmStatusTimer();
        EXPECT_TRUE(waitUntil([&] { return finished; }, 5000));
        QObject::disconnect(c);
    }

    QTemporaryDir dir;
    QString folder;
    FakeWindowView view;
    FakeHostInfo host;
    FakeClock clock;
    FakePrompts prompts;
    FakeIcmpEcho icmp;
    SessionState session;
    QTimer tmStatus;
    std::unique_ptr<ArpMacTable> arp;
    std::unique_ptr<LogFile> log;
    std::unique_ptr<IniProfile> settings;
    std::unique_ptr<TerminalServer> server;
    std::unique_ptr<MessageHandler> handler;
    std::unique_ptr<StatusPoller> poller;
    std::vector<std::unique_ptr<LoopbackClient>> clients;
    CountingReader counter;
    int reads = 0;
    qsizetype largestRead = 0;
};
