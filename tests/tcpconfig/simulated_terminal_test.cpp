// The configuration window against the terminal simulator: the whole
// technician's road from reading a terminal to seeing the change after reboot.

#include "byte_list.h"
#include "simulated_terminal_fixture.h"
#include "tcpconfig/config_layout.h"
#include "tcpconfig/default_config.h"

TEST_F(SimulatedTerminalTest, ReadEditWriteRebootAndReadAgain)
{
    const QByteArray before = storedFile();
    ASSERT_EQ(before.size(), 260) << "the record file is made at start";
    ASSERT_NO_FATAL_FAILURE(connectAndRead("246810"));
    ASSERT_TRUE(waitUntil([this] { return status() == "Retorno de Leitura"; }, kSimTimeoutMs));
    EXPECT_EQ(edit("VIpLocal")->text(), address()) << "a new record holds the terminal's address";
    EXPECT_EQ(edit("VPortaRemota")->text(), QString::number(server.serverPort()));
    EXPECT_EQ(list("cbBaud1")->currentText(), "9600");

    click("BtDesbloqueio");
    ASSERT_TRUE(waitUntil([this] { return status() == "Terminal Desbloqueado"; }, kSimTimeoutMs));
    type("VIpLocal", "10.1.1.50");
    type("edTimeout1", "250");
    type("edTimeOutR", "20");
    list("cbBaud1")->setCurrentIndex(4);
    emit list("cbBaud1")->activated(4);
    const int connectionsBefore = sim->connectionCount();

    prompts.yesNoAnswers.enqueue(true);
    click("BtGravar");
    ASSERT_TRUE(waitUntil([this] { return status() == "Desconectado"; }, 3 * kSimTimeoutMs));
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().caption, "Reiniciar Microterminal");

    // The terminal restarted: its server connection was dropped and made again.
    EXPECT_TRUE(
        waitUntil([&] { return sim->connectionCount() > connectionsBefore && sim->isConnected(); },
                  kSimTimeoutMs));

    // The stored record differs from the old one in exactly the edited bytes.
    QByteArray expected = before;
    expected.replace(20, 16, QByteArray("10.1.1.50") + QByteArray(7, '\0'));
    expected.replace(138, 4, bytes({'2', '5', '0', 0}));
    expected.replace(98, 4, "0020");
    expected[7] = 4;
    EXPECT_EQ(storedFile(), expected);

    // Read again: the window shows the change.
    ASSERT_NO_FATAL_FAILURE(connectAndRead("246810"));
    ASSERT_TRUE(waitUntil([this] { return status() == "Retorno de Leitura"; }, kSimTimeoutMs));
    EXPECT_EQ(edit("VIpLocal")->text(), "10.1.1.50");
    EXPECT_EQ(edit("edTimeout1")->text(), "250");
    EXPECT_EQ(edit("edTimeOutR")->text(), "0020");
    EXPECT_EQ(list("cbBaud1")->currentText(), "19200");
    EXPECT_EQ(prompts.shown.size(), 1);
}

TEST_F(SimulatedTerminalTest, WrongPasswordIsRefused)
{
    ASSERT_NO_FATAL_FAILURE(connectAndRead("111111"));
    ASSERT_TRUE(waitUntil([this] { return !prompts.shown.isEmpty(); }, kSimTimeoutMs));
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("Não foi possível efetuar a leitura\rVerifique a senha")});
    EXPECT_TRUE(edit("VIpLocal")->text().isEmpty());
}

TEST_F(SimulatedTerminalTest, ChangedPasswordIsTheTerminalsFromThenOn)
{
    ASSERT_NO_FATAL_FAILURE(connectAndRead("246810"));
    ASSERT_TRUE(waitUntil([this] { return status() == "Retorno de Leitura"; }, kSimTimeoutMs));
    click("BtDesbloqueio");
    ASSERT_TRUE(waitUntil([this] { return status() == "Terminal Desbloqueado"; }, kSimTimeoutMs));
    type("VNovaSenha", "x9y8z7");
    prompts.yesNoAnswers.enqueue(false);
    click("BtGravar");
    ASSERT_TRUE(
        waitUntil([this] { return status() == "Aviso: Reiniciar Terminal!"; }, kSimTimeoutMs));
    EXPECT_EQ(sim->recordStore()->password(), QByteArray("x9y8z7"));
    EXPECT_EQ(storedFile().mid(170, 7), QByteArray("x9y8z7") + '\0');
}

TEST_F(SimulatedTerminalTest, LogoFrameIsStoredByTheTerminal)
{
    ASSERT_NO_FATAL_FAILURE(connectAndRead("246810"));
    ASSERT_TRUE(waitUntil([this] { return status() == "Retorno de Leitura"; }, kSimTimeoutMs));
    QByteArray logo;
    for (int i = 0; i < 240; ++i)
        logo.append(char(i * 3));
    session.configRecord.write(2, logo);
    protocol().btEscreverArquivoClick();
    ASSERT_TRUE(waitUntil([this] { return !sim->recordStore()->logo().isEmpty(); }, kSimTimeoutMs));
    EXPECT_EQ(sim->recordStore()->logo(), logo);
    QFile file(sim->recordStore()->logoPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), logo);
}
