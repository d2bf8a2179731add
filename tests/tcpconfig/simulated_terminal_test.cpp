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

namespace {

// Every write verification the session announces, in order.
struct WriteChecks
{
    explicit WriteChecks(ConfigSession &session)
    {
        QObject::connect(&session.writeReports, &ConfigWriteReports::writeChecked, &context,
                         [this](const ConfigWriteCheck &check) { list.append(check); });
    }
    QObject context;
    QList<ConfigWriteCheck> list;
};

} // namespace

// A write the terminal refuses (it was never unlocked) is a failure: no reboot
// offer, and the password change it carried is undone, so the window goes on
// with the password the terminal still knows.
TEST_F(SimulatedTerminalTest, RefusedWriteIsAFailureAndKeepsTheOldPassword)
{
    const QByteArray before = storedFile();
    WriteChecks checks(session);
    ASSERT_NO_FATAL_FAILURE(connectAndRead("246810"));
    ASSERT_TRUE(waitUntil([this] { return status() == "Retorno de Leitura"; }, kSimTimeoutMs));
    type("VNovaSenha", "x9y8z7");
    protocol().BtGravarClick();
    ASSERT_TRUE(waitUntil([this] { return status() == "Gravação não realizada"; }, kSimTimeoutMs));
    ASSERT_TRUE(waitUntil([this] { return !prompts.shown.isEmpty(); }, kSimTimeoutMs));
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral(
                  "Gravação não realizada!\rVerifique se o terminal está desbloqueado")});
    EXPECT_EQ(edit("VSenhaAtual")->text(), "246810");
    EXPECT_EQ(session.configRecord.slice(170, 7), QByteArray("246810") + '\0');
    EXPECT_FALSE(protocol().rebootOfferRunning());
    EXPECT_EQ(storedFile(), before);
    ASSERT_EQ(checks.list.size(), 1);
    EXPECT_EQ(checks.list[0].result, ConfigWriteCheck::Result::Refused);
    EXPECT_EQ(checks.list[0].address, address());

    // The window still talks to the terminal with the password it knows.
    protocol().BtLerClick();
    ASSERT_TRUE(waitUntil([this] { return status() == "Retorno de Leitura"; }, kSimTimeoutMs));
    EXPECT_EQ(prompts.shown.size(), 1);
}

// A terminal that keeps something else than it was sent.
class FaultySimulatedTerminalTest : public SimulatedTerminalTest
{
protected:
    FaultySimulatedTerminalTest() { alteredByte = 7; } // cbBaud1
};

// The record read back after the write shows the difference: it is named,
// and no reboot offer follows.
TEST_F(FaultySimulatedTerminalTest, VerificationCatchesWhatTheTerminalStoredWrong)
{
    WriteChecks checks(session);
    ASSERT_NO_FATAL_FAILURE(reachUnlocked());
    list("cbBaud1")->setCurrentIndex(4);
    emit list("cbBaud1")->activated(4);
    prompts.yesNoAnswers.enqueue(true);
    click("BtGravar");
    ASSERT_TRUE(waitUntil([this] { return status() == "Falha na verificação"; }, kSimTimeoutMs));
    ASSERT_TRUE(waitUntil([this] { return !prompts.shown.isEmpty(); }, kSimTimeoutMs));
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Gravação não confere com o terminal!\r"
                                                     "Campos diferentes: cbBaud1")});
    EXPECT_EQ(prompts.shown.first().kind, ShownPrompt::Kind::Message);
    EXPECT_EQ(storedFile().at(7), char(4 ^ 0xFF));
    EXPECT_FALSE(protocol().rebootOfferRunning());
    EXPECT_FALSE(protocol().verifying());
    EXPECT_EQ(prompts.yesNoAnswers.size(), 1) << "no reboot offer";
    ASSERT_EQ(checks.list.size(), 1);
    EXPECT_EQ(checks.list[0].result, ConfigWriteCheck::Result::Mismatch);
    EXPECT_EQ(checks.list[0].fields, QStringList{"cbBaud1"});
    EXPECT_EQ(checks.list[0].address, address());
}

// A sound terminal passes the verification and the reboot offer follows as
// before; the stored record is the one sent.
TEST_F(SimulatedTerminalTest, VerifiedWriteLeadsToTheRebootOffer)
{
    WriteChecks checks(session);
    ASSERT_NO_FATAL_FAILURE(reachUnlocked());
    list("cbBaud1")->setCurrentIndex(4);
    emit list("cbBaud1")->activated(4);
    prompts.yesNoAnswers.enqueue(false);
    click("BtGravar");
    ASSERT_TRUE(
        waitUntil([this] { return status() == "Aviso: Reiniciar Terminal!"; }, kSimTimeoutMs));
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().kind, ShownPrompt::Kind::YesNo);
    EXPECT_EQ(storedFile().mid(2, 257), session.configRecord.slice(2, 257));
    ASSERT_EQ(checks.list.size(), 1);
    EXPECT_EQ(checks.list[0].result, ConfigWriteCheck::Result::Verified);
    EXPECT_EQ(checks.list[0].address, address());
    EXPECT_TRUE(checks.list[0].fields.isEmpty());
}

