/*
 * Drives the configuration window through whole conversations with a ScriptedTerminal listening on
 * port 23 of a loopback address. The tests check the frames the window sends, how it reacts to
 * each reply, and which buttons, status text and prompts result. The fixture helpers run the steps
 * in the order the window allows: connect, ask status, read with a password, unlock, then write,
 * reboot or send the logo. reachUnlocked chains the first four steps, and acceptWrite plays the
 * terminal's side of a write and of the read-back that verifies it. The waits keep the event loop
 * running until a condition holds, so the window handles the terminal's replies between checks.
 */
#include "byte_list.h"
#include "config_window_fixture.h"
#include "harness/lab_network.h"
#include "harness/pump.h"
#include "sample_record.h"
#include "scripted_terminal.h"
#include "tcpconfig/config_frames.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>

namespace {

// The refusal message: two sentences joined by a carriage return, the same separator the window's
// other messages use.
const QString kRefused = QStringLiteral(
    "Não foi possível se conectar!\rVerifique se outro aplicativo está sendo executado!");

} // namespace

// The window against a terminal port the test plays on loopback.
class ConfigConversationTest : public ConfigWindowTest
{
protected:
    // Serving port 23 needs privileges, so these tests are skipped rather than failed where that
    // is impossible. A new terminal is made for each test, so its received bytes start empty.
    void SetUp() override
    {
        if (!canListenOnPort23())
            GTEST_SKIP() << "serving port 23 on a loopback address needs root";
        terminal = std::make_unique<ScriptedTerminal>();
        ASSERT_TRUE(terminal->listening()) << terminal->address().toStdString();
    }

    // Waits both for the terminal to accept and for the status to read Conectado. The accept alone
    // does not show that the window has finished handling the connect.
    void connectWindow()
    {
        list("IpTerm")->setEditText(terminal->address());
        click("BtConectar");
        ASSERT_TRUE(terminal->waitForConnection());
        ASSERT_TRUE(waitUntil([this] { return status() == "Conectado"; }));
    }

    // After a good status reply the status reads Retorno de Status, and BtLer becomes enabled, as
    // EachStepSendsItsFrameAndSetsButtonsAndStatus checks.
    void askStatus()
    {
        click("BtPedeStatus");
        ASSERT_TRUE(terminal->waitForReceived(bytes({0x82, 'S', 0x83})));
        terminal->send("\x82SO\x83");
        ASSERT_TRUE(waitUntil([this] { return status() == "Retorno de Status"; }));
    }

    // The read frame carries the typed password as its payload. reply may be a full record or a
    // shorter one; a shorter one is only taken after the quiet interval.
    void readRecord(const QByteArray &reply)
    {
        type("VSenhaAtual", "123456");
        click("BtLer");
        ASSERT_TRUE(
            terminal->waitForReceived(bytes({0x82, 'L', '1', '2', '3', '4', '5', '6', 0x83})));
        terminal->send(reply);
        ASSERT_TRUE(waitUntil([this] { return status() == "Retorno de Leitura"; }));
    }

    // The unlock frame reuses 123456, which readRecord left in VSenhaAtual, so this helper depends
    // on readRecord running first.
    void unlock()
    {
        click("BtDesbloqueio");
        ASSERT_TRUE(
            terminal->waitForReceived(bytes({0x82, 'U', 'W', '1', '2', '3', '4', '5', '6', 0x83})));
        terminal->send("\x82UO\x83");
        ASSERT_TRUE(waitUntil([this] { return status() == "Terminal Desbloqueado"; }));
    }

    // The terminal takes the record the window writes ("GO"); the window then
    // reads it back with this password and gets the stored bytes as they were
    // sent, or as storeAs leaves them.
    void acceptWrite(const QByteArray &password = "123456",
                     const std::function<void(QByteArray &)> &storeAs = {})
    {
        ASSERT_TRUE(waitUntil([this] { return terminal->received().size() >= kRecordSize; }));
        QByteArray stored = terminal->received().left(kRecordSize);
        // The window writes with 'G' at index 1, while a read reply carries 'F' there, so the
        // bytes sent back answer the verifying read.
        stored[1] = 'F';
        if (storeAs)
            storeAs(stored);
        // Cleared before "GO" so that the wait below matches the read-back frame and not leftover
        // write bytes.
        terminal->clearReceived();
        terminal->send("\x82GO\x83");
        ASSERT_TRUE(terminal->waitForReceived(ConfigFrames::readFrame(password)));
        // verifying() is already true once the read-back frame has gone out, before any reply to
        // it arrives.
        EXPECT_TRUE(protocol().verifying());
        terminal->clearReceived();
        terminal->send(stored);
    }

    // Unlocked, written and verified: the reboot offer has been answered Yes
    // and is waiting to unlock.
    void startRebootOffer()
    {
        // Yes is queued before BtGravar so that the prompt after a verified write takes it. The
        // one prompt waited for is that reboot offer.
        ASSERT_NO_FATAL_FAILURE(reachUnlocked());
        prompts.yesNoAnswers.enqueue(true);
        click("BtGravar");
        ASSERT_NO_FATAL_FAILURE(acceptWrite());
        ASSERT_TRUE(waitUntil([this] { return prompts.shown.size() == 1; }));
    }

    // Connected, status good, the sample record read and the terminal unlocked.
    void reachUnlocked()
    {
        ASSERT_NO_FATAL_FAILURE(connectWindow());
        ASSERT_NO_FATAL_FAILURE(askStatus());
        ASSERT_NO_FATAL_FAILURE(readRecord(sampleRecord().toBytes()));
        ASSERT_NO_FATAL_FAILURE(unlock());
        // Cleared so that later checks see only frames sent after the unlock.
        terminal->clearReceived();
    }

    // Created in SetUp. It stays null when SetUp skips the test.
    std::unique_ptr<ScriptedTerminal> terminal;
};

// After connecting, only BtPedeStatus is enabled, and each good reply opens the next step's
// buttons. Reboot sends only its 4-byte frame. The window then closes the connection with no
// prompt, sets the button back to Conectar and disables every step button.
TEST_F(ConfigConversationTest, EachStepSendsItsFrameAndSetsButtonsAndStatus)
{
    ASSERT_NO_FATAL_FAILURE(connectWindow());
    EXPECT_EQ(button("BtConectar")->text(), "Desconectar");
    EXPECT_EQ(enabledButtons(), QStringList{"BtPedeStatus"});

    ASSERT_NO_FATAL_FAILURE(askStatus());
    EXPECT_EQ(enabledButtons(), (QStringList{"BtPedeStatus", "BtLer"}));

    ASSERT_NO_FATAL_FAILURE(readRecord(sampleRecord().toBytes()));
    EXPECT_EQ(enabledButtons(), (QStringList{"BtPedeStatus", "BtDesbloqueio", "btnLog"}));
    EXPECT_EQ(edit("VIpLocal")->text(), "192.168.0.100");
    EXPECT_FALSE(session.loadingFlag);

    ASSERT_NO_FATAL_FAILURE(unlock());
    EXPECT_EQ(enabledButtons(),
              (QStringList{"BtPedeStatus", "BtGravar", "BtDefault", "BtReboot", "btnLog"}));

    terminal->clearReceived();
    click("BtReboot");
    EXPECT_TRUE(terminal->waitForReceived(bytes({0x82, 'B', 'Z', 0x83})));
    EXPECT_EQ(terminal->received(), bytes({0x82, 'B', 'Z', 0x83}));
    EXPECT_TRUE(terminal->waitForDisconnect());
    EXPECT_EQ(status(), "Desconectado");
    EXPECT_EQ(button("BtConectar")->text(), "Conectar");
    EXPECT_TRUE(enabledButtons().isEmpty());
    EXPECT_TRUE(prompts.shown.isEmpty());
}

// Enter in the password field sends the status request and sets loadingFlag. After the good reply,
// focus moves to BtLer. The window is shown and activated because Qt reports focus only within an
// active window.
TEST_F(ConfigConversationTest, EnterInPasswordAsksStatusThenFocusesRead)
{
    window->show();
    window->activateWindow();
    ASSERT_NO_FATAL_FAILURE(connectWindow());
    type("VSenhaAtual", "123456");
    emit edit("VSenhaAtual")->returnPressed();
    ASSERT_TRUE(terminal->waitForReceived(bytes({0x82, 'S', 0x83})));
    EXPECT_TRUE(session.loadingFlag);
    terminal->send("\x82SO\x83");
    ASSERT_TRUE(waitUntil([this] { return status() == "Retorno de Status"; }));
    EXPECT_EQ(QApplication::focusWidget(), button("BtLer"));
}

// An empty address gives a prompt, but the button has already become Desconectar, so the next
// press disconnects. No connection reaches the terminal.
TEST_F(ConfigConversationTest, EmptyAddressAsksForOneAndTheNextPressDisconnects)
{
    list("IpTerm")->setEditText(QString());
    click("BtConectar");
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Digite o Endreço IP do Terminal")});
    EXPECT_EQ(button("BtConectar")->text(), "Desconectar");
    EXPECT_FALSE(terminal->waitForConnection(300));

    click("BtConectar");
    EXPECT_EQ(button("BtConectar")->text(), "Conectar");
    EXPECT_EQ(status(), "Desconectado");
    EXPECT_TRUE(enabledButtons().isEmpty());
}

// The malformed address is rejected before any attempt, with a message that quotes the input as
// typed. The status ends at Falha na conexão.
TEST_F(ConfigConversationTest, AnAddressWithLeadingZerosIsRefusedNamingTheField)
{
    list("IpTerm")->setEditText(QStringLiteral("127.0.0.010"));
    click("BtConectar");
    EXPECT_EQ(messages(), QStringList{QStringLiteral(
                              "Endereço IP do Terminal inválido: \"127.0.0.010\".\r\nUse quatro "
                              "números de 0 a 255 separados por pontos, sem zeros à esquerda.")});
    ASSERT_TRUE(waitUntil([this] { return status() == QStringLiteral("Falha na conexão"); }));
    EXPECT_FALSE(terminal->waitForConnection(300)) << "neither .8 nor .10 is tried";
}

// Two presses before the event loop runs cancel the pending connection. disconnectRequested stays
// set until a connect notification arrives; calling skConfigConnect directly delivers that
// notification, which clears the flag and changes nothing else.
TEST_F(ConfigConversationTest, DisconnectBeforeTheConnectionCompletesLeavesItClosed)
{
    list("IpTerm")->setEditText(terminal->address());
    click("BtConectar");
    click("BtConectar"); // "Desconectar" before any notification ran
    PumpMessagesFor(300);
    EXPECT_FALSE(terminal->connected());
    EXPECT_EQ(status(), "Desconectado");
    EXPECT_EQ(button("BtConectar")->text(), "Conectar");
    EXPECT_TRUE(session.disconnectRequested);

    // A connect notification that still arrives is not honoured.
    protocol().skConfigConnect();
    EXPECT_FALSE(session.disconnectRequested);
    EXPECT_EQ(status(), "Desconectado");
    EXPECT_TRUE(enabledButtons().isEmpty());
}

// A refused read shows one message and leaves loadingFlag set, the status at Aguarde... and BtLer
// enabled, so a second try is possible.
TEST_F(ConfigConversationTest, WrongPasswordIsReportedAndChangesNoButton)
{
    ASSERT_NO_FATAL_FAILURE(connectWindow());
    ASSERT_NO_FATAL_FAILURE(askStatus());
    type("VSenhaAtual", "999999");
    click("BtLer");
    ASSERT_TRUE(terminal->waitForReceived(bytes({0x82, 'L', '9', '9', '9', '9', '9', '9', 0x83})));
    terminal->send("\x82LN\x83");
    ASSERT_TRUE(waitUntil([this] { return !prompts.shown.isEmpty(); }));
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("Não foi possível efetuar a leitura\rVerifique a senha")});
    EXPECT_EQ(prompts.shown.first().caption, "Varnelo");
    EXPECT_EQ(enabledButtons(), (QStringList{"BtPedeStatus", "BtLer"}));
    EXPECT_TRUE(session.loadingFlag);
    EXPECT_EQ(status(), "Aguarde...");
}

// A refused status, a refused unlock and an unrequested reboot reply each give one prompt, and
// none of them changes the buttons. Waiting for 0x83 is enough because it ends the unlock frame.
TEST_F(ConfigConversationTest, RefusedStatusUnlockAndRebootAreReported)
{
    ASSERT_NO_FATAL_FAILURE(connectWindow());
    click("BtPedeStatus");
    ASSERT_TRUE(terminal->waitForReceived(bytes({0x82, 'S', 0x83})));
    terminal->send("\x82SN\x83");
    ASSERT_TRUE(waitUntil([this] { return prompts.shown.size() == 1; }));
    ASSERT_NO_FATAL_FAILURE(askStatus());
    ASSERT_NO_FATAL_FAILURE(readRecord(sampleRecord().toBytes()));
    const QStringList before = enabledButtons();
    click("BtDesbloqueio");
    ASSERT_TRUE(terminal->waitForReceived(bytes({0x83})));
    terminal->send("\x82UN\x83");
    ASSERT_TRUE(waitUntil([this] { return prompts.shown.size() == 2; }));
    terminal->send("\x82"
                   "B");
    ASSERT_TRUE(waitUntil([this] { return prompts.shown.size() == 3; }));
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Terminal Não Respondendo!"),
                                       QStringLiteral("Não foi Possível Desbloquear Terminal!"),
                                       QStringLiteral("Reboot Não foi concluído!")}));
    EXPECT_EQ(enabledButtons(), before);
}

// A 120-byte reply is processed only after the terminal has been quiet for kReplyQuietMs; 20 ms of
// slack allows for timer granularity. The record then takes those 120 bytes with 'G' at index 1
// and a zero at index 120. Bytes from index 121 on keep their earlier values, such as the three
// set at 257, and receivedCopy matches the record up to that zero.
TEST_F(ConfigConversationTest, ShortReadReplyFillsItsBytesAndOneZero)
{
    ASSERT_NO_FATAL_FAILURE(connectWindow());
    ASSERT_NO_FATAL_FAILURE(askStatus());
    session.configRecord.write(257, bytes({0x11, 0x22, 0x33})); // kept across the connection
    const QByteArray reply = sampleRecord().toBytes().left(120);
    QElapsedTimer waited;
    waited.start();
    ASSERT_NO_FATAL_FAILURE(readRecord(reply));
    EXPECT_GE(waited.elapsed(), ConfigProtocol::kReplyQuietMs - 20);

    QByteArray expected = reply;
    expected[1] = 'G';
    EXPECT_EQ(session.configRecord.slice(0, 120), expected);
    EXPECT_EQ(session.configRecord.at(120), 0);
    EXPECT_EQ(session.configRecord.slice(257, 3), bytes({0x11, 0x22, 0x33}));
    EXPECT_EQ(session.receivedCopy.slice(0, 121), session.configRecord.slice(0, 121));
    EXPECT_EQ(edit("VIpLocal")->text(), "192.168.0.100");
}

// A terminal whose read reply reaches the window in several pieces: the pieces
// are one reply, handled once, and a 'G' where a piece starts is no write reply.
TEST_F(ConfigConversationTest, ReadReplyInPiecesIsHandledOnce)
{
    ASSERT_NO_FATAL_FAILURE(connectWindow());
    ASSERT_NO_FATAL_FAILURE(askStatus());
    type("VSenhaAtual", "123456");
    click("BtLer");
    ASSERT_TRUE(terminal->waitForReceived(bytes({0x83})));

    ConfigRecord record = sampleRecord();
    record.set(101, 'G'); // second byte of the third piece
    const QByteArray reply = record.toBytes();
    // Every display of the record puts text into edTimeOutR, so counting non-empty changes counts
    // how many times the read reply was handled.
    int shown = 0;
    QObject::connect(findNamed<QLineEdit>(window.data(), "edTimeOutR"), &QLineEdit::textChanged,
                     [&shown](const QString &text) { shown += text.isEmpty() ? 0 : 1; });
    terminal->sendInPieces(reply, {1, 99, 100}, 60);
    ASSERT_TRUE(waitUntil([this] { return status() == "Retorno de Leitura"; }));
    // Keeps the event loop running past the quiet interval, so a second, late handling of the same
    // bytes would also be counted.
    PumpMessagesFor(ConfigProtocol::kReplyQuietMs + 100);

    QByteArray expected = reply;
    expected[1] = 'G';
    EXPECT_EQ(session.configRecord.toBytes(), expected);
    EXPECT_EQ(shown, 1) << "the record was shown once";
    EXPECT_TRUE(prompts.shown.isEmpty()) << "no reboot offer, no message";
    EXPECT_EQ(status(), "Retorno de Leitura");
}

// Read, edit, write and reboot: the terminal gets back exactly what it sent,
// but for the edited bytes and the 'G' in byte 1.
TEST_F(ConfigConversationTest, WriteSendsTheRecordWithOnlyTheEditedBytesChanged)
{
    ASSERT_NO_FATAL_FAILURE(reachUnlocked());
    type("VIpLocal", "10.0.0.7");
    type("edTimeout1", "7");
    list("cbBaud1")->setCurrentIndex(4);
    // setCurrentIndex does not emit activated, which Qt emits only for a user's choice, so the
    // signal is emitted here as a user would cause it.
    emit list("cbBaud1")->activated(4);

    prompts.yesNoAnswers.enqueue(true);
    click("BtGravar");
    EXPECT_EQ(status(), "Aguarde...");
    ASSERT_TRUE(waitUntil([this] { return terminal->received().size() >= 260; }));

    ConfigRecord expected = sampleRecord();
    expected.set(1, 'G');
    expected.write(20, QByteArray("10.0.0.7") + QByteArray(8, '\0'));
    expected.write(138, bytes({'0', '0', '7', 0}));
    expected.set(7, 4);
    EXPECT_EQ(terminal->received(), expected.toBytes());

    // The reboot offer: unlock after 1.5 s, reboot 1.5 s later.
    const qint64 writtenAt = terminal->now();
    ASSERT_NO_FATAL_FAILURE(acceptWrite());
    const QByteArray unlockFrame = bytes({0x82, 'U', 'W', '1', '2', '3', '4', '5', '6', 0x83});
    const QByteArray rebootFrame = bytes({0x82, 'B', 'Z', 0x83});
    ASSERT_TRUE(terminal->waitForReceived(rebootFrame, 8000));
    ASSERT_EQ(terminal->received(), unlockFrame + rebootFrame);
    const qint64 unlockAt = terminal->arrivalOf(0);
    const qint64 rebootAt = terminal->arrivalOf(unlockFrame.size());
    EXPECT_GE(unlockAt - writtenAt, ConfigProtocol::kRebootWaitMs - 50);
    EXPECT_GE(rebootAt - unlockAt, ConfigProtocol::kRebootWaitMs - 50);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().kind, ShownPrompt::Kind::YesNo);
    EXPECT_EQ(prompts.shown.first().caption, "Reiniciar Microterminal");
    EXPECT_EQ(prompts.shown.first().icon, Prompts::Icon::Information);
    EXPECT_EQ(prompts.shown.first().text,
              QStringLiteral("Gravação realizada com sucesso!\rDeseja reiniciar o terminal para "
                             "que os\rnovo valores entrem em funcionamento?"));
    EXPECT_TRUE(terminal->waitForDisconnect());
    EXPECT_EQ(status(), "Desconectado");
}

// Nothing is queued for the Yes/No prompt, and the test expects the offer to be declined. The
// status then warns to restart, BtDesbloqueio comes back, BtGravar goes off, and the connection
// stays open.
TEST_F(ConfigConversationTest, DecliningTheRebootLeavesTheTerminalToBeRebooted)
{
    ASSERT_NO_FATAL_FAILURE(reachUnlocked());
    click("BtGravar");
    ASSERT_NO_FATAL_FAILURE(acceptWrite());
    ASSERT_TRUE(waitUntil([this] { return status() == "Aviso: Reiniciar Terminal!"; }));
    EXPECT_EQ(enabledButtons(),
              (QStringList{"BtPedeStatus", "BtDesbloqueio", "BtDefault", "BtReboot", "btnLog"}));
    EXPECT_TRUE(terminal->connected());
}

// The read-back after a write can fail too: the terminal refuses the read, or
// never answers it. Either is a failed verification, told once, with no
// reboot offer; a new write is then possible.
struct ReadBackFailure
{
    const char *name;
    QByteArray reply; // empty: the terminal stays silent
    QString message;
};

class ReadBackFails : public ConfigConversationTest,
                      public ::testing::WithParamInterface<ReadBackFailure>
{
};

// Waiting up to twice kVerifyWaitMs covers the silent case, which fails only when the verify wait
// runs out. After the failure, neither verifying nor the reboot offer is running, and a second
// BtGravar sends a full record again.
TEST_P(ReadBackFails, IsAFailedVerification)
{
    ASSERT_NO_FATAL_FAILURE(reachUnlocked());
    prompts.yesNoAnswers.enqueue(true);
    click("BtGravar");
    ASSERT_TRUE(waitUntil([this] { return terminal->received().size() >= kRecordSize; }));
    terminal->clearReceived();
    terminal->send("\x82GO\x83");
    ASSERT_TRUE(terminal->waitForReceived(ConfigFrames::readFrame("123456")));
    if (!GetParam().reply.isEmpty())
        terminal->send(GetParam().reply);
    ASSERT_TRUE(waitUntil([this] { return status() == "Falha na verificação"; },
                          2 * ConfigProtocol::kVerifyWaitMs));
    ASSERT_TRUE(waitUntil([this] { return !prompts.shown.isEmpty(); }));
    EXPECT_EQ(messages(), QStringList{GetParam().message});
    EXPECT_FALSE(protocol().verifying());
    EXPECT_FALSE(protocol().rebootOfferRunning());

    terminal->clearReceived();
    click("BtGravar");
    EXPECT_TRUE(waitUntil([this] { return terminal->received().size() >= kRecordSize; }));
}

INSTANTIATE_TEST_SUITE_P(
    Verify, ReadBackFails,
    ::testing::Values(
        ReadBackFailure{"readRefused", "\x82LN\x83",
                        QStringLiteral("Não foi possível efetuar a leitura\rVerifique a senha")},
        ReadBackFailure{"silent", {}, QStringLiteral("Terminal Não Respondendo!")}),
    [](const auto &info) { return std::string(info.param.name); });

// A blank remote port and then a five-character new password each stop the write with a message.
// The status stays Aguarde..., and nothing reaches the terminal.
TEST_F(ConfigConversationTest, WriteRefusesBlankFieldsAndShortNewPasswords)
{
    ASSERT_NO_FATAL_FAILURE(reachUnlocked());
    type("VPortaRemota", "");
    click("BtGravar");
    type("VPortaRemota", "23");
    findNamed<QLineEdit>(window.data(), "VNovaSenha")->setText("12345");
    click("BtGravar");
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Verifique a existência de campo em branco!"),
                                       QStringLiteral("Nova Senha Deverá ter 6 Dígitos!!!")}));
    EXPECT_EQ(status(), "Aguarde...");
    PumpMessagesFor(100);
    EXPECT_TRUE(terminal->received().isEmpty());
}

// The new password fills bytes 170–175 with a zero at 176, and retries "5" is padded to "05" in
// both the frame and the field. After the write, the new password becomes the current one, its
// field is hidden and Label14 changes, so the next unlock sends abcdef.
TEST_F(ConfigConversationTest, PasswordChangeIsWrittenAndUsedFromThenOn)
{
    ASSERT_NO_FATAL_FAILURE(reachUnlocked());
    edit("VNovaSenha")->show();
    type("VNovaSenha", "abcdef");
    type("edRetries", "5");
    click("BtGravar");
    ASSERT_TRUE(waitUntil([this] { return terminal->received().size() >= 260; }));
    const QByteArray sent = terminal->received();
    EXPECT_EQ(sent.mid(170, 7), QByteArray("abcdef") + '\0');
    EXPECT_EQ(sent.mid(102, 2), QByteArray("05"));
    EXPECT_EQ(edit("edRetries")->text(), "05");
    EXPECT_EQ(edit("VSenhaAtual")->text(), "abcdef");
    EXPECT_TRUE(edit("VNovaSenha")->isHidden());
    EXPECT_EQ(findNamed<QLabel>(window.data(), "Label14")->text(), "         Senha:");

    // The reboot offer unlocks with the password now in use.
    terminal->clearReceived();
    protocol().BtDesbloqueioClick();
    EXPECT_TRUE(
        terminal->waitForReceived(bytes({0x82, 'U', 'W', 'a', 'b', 'c', 'd', 'e', 'f', 0x83})));
}

// With VNovaSenha left empty, bytes 170–176 go back exactly as they were read from the sample
// record.
TEST_F(ConfigConversationTest, UnchangedPasswordSendsItsBytesBackAsReceived)
{
    ASSERT_NO_FATAL_FAILURE(reachUnlocked());
    click("BtGravar");
    ASSERT_TRUE(waitUntil([this] { return terminal->received().size() >= 260; }));
    EXPECT_EQ(terminal->received().mid(170, 7), sampleRecord().slice(170, 7));
}

// With an empty password, read and unlock each show a prompt and send nothing. The unlock handler
// is called directly because BtDesbloqueio is still disabled at this step.
TEST_F(ConfigConversationTest, RequestsNeedAPassword)
{
    ASSERT_NO_FATAL_FAILURE(connectWindow());
    ASSERT_NO_FATAL_FAILURE(askStatus());
    terminal->clearReceived();
    click("BtLer");
    protocol().BtDesbloqueioClick();
    PumpMessagesFor(100);
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Digite a Senha!"),
                                       QStringLiteral("Digite a Senha para Desbloqueio!")}));
    EXPECT_TRUE(terminal->received().isEmpty());
}

// Bytes 2–241 are set to 0x5A and btEscreverArquivo is enabled by hand. The logo frame is the
// session record with 'V' at index 1.
TEST_F(ConfigConversationTest, LogoFrameCarriesTheRecordWithV)
{
    ASSERT_NO_FATAL_FAILURE(reachUnlocked());
    session.configRecord.write(2, QByteArray(240, char(0x5A)));
    button("btEscreverArquivo")->setEnabled(true);
    click("btEscreverArquivo");
    ASSERT_TRUE(waitUntil([this] { return terminal->received().size() >= 260; }));
    QByteArray expected = session.configRecord.toBytes();
    expected[1] = 'V';
    EXPECT_EQ(terminal->received(), expected);
}

// When the terminal closes the link, the status becomes Desconectado with no prompt, yet the
// button keeps the text Desconectar.
TEST_F(ConfigConversationTest, TerminalClosingTheConnectionIsNoError)
{
    ASSERT_NO_FATAL_FAILURE(connectWindow());
    terminal->drop();
    ASSERT_TRUE(waitUntil([this] { return status() == "Desconectado"; }));
    PumpMessagesFor(100);
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_EQ(button("BtConectar")->text(), "Desconectar");
}

// Nothing listens on port 23 of this address: the connection is refused.
TEST_F(ConfigWindowTest, RefusedConnectionIsReportedOnce)
{
    list("IpTerm")->setEditText(testLoopbackAddress());
    click("BtConectar");
    // The status shows Aguarde... as soon as the button is pressed, before the refusal comes in.
    EXPECT_EQ(status(), "Aguarde...");
    ASSERT_TRUE(waitUntil([this] { return status() == QStringLiteral("Falha na conexão"); }));
    // Extra pumping gives time for a second report of the same refusal, which must not appear.
    PumpMessagesFor(200);
    EXPECT_EQ(messages(), QStringList{kRefused});
    EXPECT_FALSE(button("BtPedeStatus")->isEnabled());
    EXPECT_FALSE(button("btnLog")->isEnabled());
    EXPECT_EQ(button("BtConectar")->text(), "Desconectar");
}

// A host name is not looked up: the status goes to Falha na conexão and no prompt is shown.
TEST_F(ConfigWindowTest, AddressThatIsNotIpv4FailsWithoutLookup)
{
    list("IpTerm")->setEditText("terminal.invalid");
    click("BtConectar");
    ASSERT_TRUE(waitUntil([this] { return status() == QStringLiteral("Falha na conexão"); }));
    EXPECT_TRUE(prompts.shown.isEmpty());
}

namespace {

// Frames for password 123456, used by the reboot-offer tests below.
const QByteArray kUnlockFrame = bytes({0x82, 'U', 'W', '1', '2', '3', '4', '5', '6', 0x83});
const QByteArray kRebootFrame = bytes({0x82, 'B', 'Z', 0x83});

} // namespace

// The terminal's replies keep being read while the reboot offer waits: a
// refused unlock is shown before the reboot frame goes out.
TEST_F(ConfigConversationTest, UnlockRefusedDuringTheRebootOfferIsShown)
{
    ASSERT_NO_FATAL_FAILURE(startRebootOffer());
    ASSERT_TRUE(terminal->waitForReceived(kUnlockFrame, 8000));
    // Sent while the offer waits between the unlock and the reboot. The refusal prompt must appear
    // while the unlock frame is still the only thing sent.
    terminal->send("\x82UN\x83");
    ASSERT_TRUE(waitUntil([this] { return prompts.shown.size() == 2; }));
    EXPECT_EQ(prompts.shown.last().text, QStringLiteral("Não foi Possível Desbloquear Terminal!"));
    EXPECT_EQ(terminal->received(), kUnlockFrame) << "shown before the reboot frame";
    EXPECT_TRUE(protocol().rebootOfferRunning());

    // The offer still ends as it always does.
    ASSERT_TRUE(terminal->waitForReceived(kRebootFrame, 8000));
    EXPECT_TRUE(terminal->waitForDisconnect());
    EXPECT_FALSE(protocol().rebootOfferRunning());
}

// A second "Gravar" while the offer runs would race the reboot: it is ignored.
TEST_F(ConfigConversationTest, WriteDuringTheRebootOfferIsIgnored)
{
    ASSERT_NO_FATAL_FAILURE(startRebootOffer());
    // Called directly during the offer. The terminal still receives only the unlock and reboot
    // frames, with no second record.
    protocol().BtGravarClick();
    ASSERT_TRUE(terminal->waitForReceived(kRebootFrame, 8000));
    EXPECT_EQ(terminal->received(), kUnlockFrame + kRebootFrame);
}

// Closing the window at any point of the reboot offer leaves nothing behind
// that runs later: no frame goes out after the close, and nothing crashes.
struct OfferClose
{
    const char *name;
    QByteArray sentBeforeClose; // what the terminal has seen when the window closes
};

class RebootOfferClose : public ConfigConversationTest,
                         public ::testing::WithParamInterface<OfferClose>
{
};

TEST_P(RebootOfferClose, ClosingTheWindowEndsTheOffer)
{
    ASSERT_NO_FATAL_FAILURE(startRebootOffer());
    if (!GetParam().sentBeforeClose.isEmpty()) {
        ASSERT_TRUE(terminal->waitForReceived(GetParam().sentBeforeClose, 8000));
    }

    // After the close and delete, the terminal must see the connection drop. Across both offer
    // waits plus 200 ms it must receive nothing beyond what it had when the window closed.
    window->close();
    delete window.data();
    ASSERT_TRUE(terminal->waitForDisconnect());
    PumpMessagesFor(2 * ConfigProtocol::kRebootWaitMs + 200);
    EXPECT_EQ(terminal->received(), GetParam().sentBeforeClose);
}

// beforeTheUnlock closes during the first wait. beforeTheReboot closes once the unlock frame is
// in, during the second wait.
INSTANTIATE_TEST_SUITE_P(Waits, RebootOfferClose,
                         ::testing::Values(OfferClose{"beforeTheUnlock", {}},
                                           OfferClose{"beforeTheReboot", kUnlockFrame}),
                         [](const auto &info) { return std::string(info.param.name); });

// A mistyped address on the terminals' network: nobody answers ARP for it, and
// the attempt fails as unreachable. The technician is told the terminal was not
// found, as for an attempt that times out.
TEST_F(ConfigWindowTest, AddressNobodyAnswersIsATerminalNotFound)
{
    // Skipped where the lab network cannot be set up.
    SKIP_WITHOUT_LAB();
    LabNetwork lab(labScript(), 1);
    ASSERT_TRUE(lab.error().isEmpty()) << lab.error().toStdString();
    // The namespace is entered only for this scope, and open() comes after it.
    ScopedNetworkNamespace pc(lab.namespaceOf(QStringLiteral("pc")));
    ASSERT_TRUE(pc.entered()) << pc.error().toStdString();
    open(); // its socket is made inside the lab

    list("IpTerm")->setEditText(LabNetwork::unusedAddress());
    click("BtConectar");
    // The 20 s allowance gives the unanswered attempt time to fail as unreachable.
    ASSERT_TRUE(
        waitUntil([this] { return status() == QStringLiteral("Falha na conexão"); }, 20000));
    ASSERT_TRUE(waitUntil([this] { return !prompts.shown.isEmpty(); }));
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("Terminal não localizado\rVerifique endereço IP")});
}
