#pragma once
// The configuration window against a simulated terminal of its own: port 23
// on a loopback address, the record kept in a folder the test owns, and the
// terminal's server connection, which a reboot drops and makes again.

#include "config_record_store.h"
#include "config_window_fixture.h"
#include "scripted_terminal.h"
#include "sim_terminal.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>

inline constexpr int kSimTimeoutMs = 8000;

class SimulatedTerminalTest : public ConfigWindowTest
{
protected:
    void SetUp() override
    {
        if (!canListenOnPort23())
            GTEST_SKIP() << "serving port 23 on a loopback address needs root";
        ASSERT_TRUE(records.isValid());
        // The terminal's own server connection, which a reboot drops and makes again.
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection())
                socket->setParent(&server);
        });
        SimTerminalSettings settings;
        settings.source = QHostAddress(testLoopbackAddress());
        settings.port = server.serverPort();
        settings.reconnectDelayMs = 100;
        settings.recordDir = records.path();
        settings.configPassword = "246810";
        settings.alteredByte = alteredByte;
        sim = std::make_unique<SimTerminal>(settings);
        QString error;
        ASSERT_TRUE(sim->enableConfigPort(23, &error)) << error.toStdString();
        ASSERT_TRUE(sim->start(&error)) << error.toStdString();
        ASSERT_TRUE(waitUntil([this] { return sim->isConnected(); }, kSimTimeoutMs));
    }

    QString address() const { return sim->settings().source.toString(); }

    void connectAndRead(const QString &password)
    {
        list("IpTerm")->setEditText(address());
        click("BtConectar");
        ASSERT_TRUE(waitUntil([this] { return status() == "Conectado"; }, kSimTimeoutMs));
        type("VSenhaAtual", password);
        click("BtPedeStatus");
        ASSERT_TRUE(waitUntil([this] { return status() == "Retorno de Status"; }, kSimTimeoutMs));
        click("BtLer");
    }

    // Read and unlocked with the terminal's password.
    void reachUnlocked()
    {
        ASSERT_NO_FATAL_FAILURE(connectAndRead("246810"));
        ASSERT_TRUE(waitUntil([this] { return status() == "Retorno de Leitura"; }, kSimTimeoutMs));
        click("BtDesbloqueio");
        ASSERT_TRUE(
            waitUntil([this] { return status() == "Terminal Desbloqueado"; }, kSimTimeoutMs));
    }

    QByteArray storedFile() const
    {
        QFile file(sim->recordStore()->recordPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A faulty terminal (set by a derived fixture's constructor) keeps written
    // records with this byte inverted.
    int alteredByte = -1;
    QTemporaryDir records;
    QTcpServer server;
    std::unique_ptr<SimTerminal> sim;
};
