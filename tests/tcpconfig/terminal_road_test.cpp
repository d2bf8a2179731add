// The window's own actions on the road with a simulated terminal: a password
// changed from the menu, a logo file sent, a read configuration logged.

#include "simulated_terminal_fixture.h"

#include <QAction>

TEST_F(SimulatedTerminalTest, PasswordChangedFromTheMenuIsWrittenAndUsedFromThenOn)
{
    window->show();
    ASSERT_NO_FATAL_FAILURE(connectAndRead("246810"));
    ASSERT_TRUE(waitUntil([this] { return status() == "Retorno de Leitura"; }, kSimTimeoutMs));
    click("BtDesbloqueio");
    ASSERT_TRUE(waitUntil([this] { return status() == "Terminal Desbloqueado"; }, kSimTimeoutMs));

    findNamed<QAction>(window.data(), "AlterarSenha1")->trigger();
    ASSERT_FALSE(edit("VNovaSenha")->isHidden());
    type("VNovaSenha", "x9y8z7");
    prompts.yesNoAnswers.enqueue(false);
    click("BtGravar");
    ASSERT_TRUE(
        waitUntil([this] { return status() == "Aviso: Reiniciar Terminal!"; }, kSimTimeoutMs));

    EXPECT_EQ(edit("VSenhaAtual")->text(), "x9y8z7");
    EXPECT_TRUE(edit("VNovaSenha")->isHidden());
    EXPECT_TRUE(findNamed<QLabel>(window.data(), "Label28")->isHidden());
    EXPECT_EQ(findNamed<QLabel>(window.data(), "Label14")->text(), "         Senha:");
    EXPECT_EQ(sim->recordStore()->password(), QByteArray("x9y8z7"));
    EXPECT_EQ(storedFile().mid(170, 7), QByteArray("x9y8z7") + '\0');

    // The window reads with the new password without being told again.
    click("BtPedeStatus");
    ASSERT_TRUE(waitUntil([this] { return status() == "Retorno de Status"; }, kSimTimeoutMs));
    click("BtLer");
    ASSERT_TRUE(waitUntil([this] { return status() == "Retorno de Leitura"; }, kSimTimeoutMs));
    EXPECT_EQ(prompts.shown.size(), 1) << "only the reboot offer";
}

TEST_F(SimulatedTerminalTest, LogoFileReadAndWrittenReachesTheTerminal)
{
    ASSERT_NO_FATAL_FAILURE(connectAndRead("246810"));
    ASSERT_TRUE(waitUntil([this] { return status() == "Retorno de Leitura"; }, kSimTimeoutMs));

    QByteArray logo;
    QByteArray text;
    for (int line = 0; line < 40; ++line) {
        QStringList values;
        for (int n = 0; n < 6; ++n) {
            const int value = (line * 6 + n) * 5 % 256;
            logo.append(char(value));
            values << QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0'));
        }
        text += values.join(line % 2 ? ',' : ' ').toLatin1() + "\r\n";
    }
    const QString path = programFolder() + "logo.txt";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();

    prompts.fileAnswers.enqueue(path);
    click("btAbrirArquivo");
    click("btLerArquivo");
    click("btEscreverArquivo");
    ASSERT_TRUE(waitUntil([this] { return !sim->recordStore()->logo().isEmpty(); }, kSimTimeoutMs));
    EXPECT_EQ(sim->recordStore()->logo(), logo);
    QFile kept(sim->recordStore()->logoPath());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), logo) << "the terminal keeps its logo in a file of its own";
    EXPECT_EQ(prompts.shown.size(), 1) << "only the file dialog";
}

TEST_F(SimulatedTerminalTest, ConfigurationReadIsLogged)
{
    ASSERT_NO_FATAL_FAILURE(connectAndRead("246810"));
    ASSERT_TRUE(waitUntil([this] { return status() == "Retorno de Leitura"; }, kSimTimeoutMs));
    ASSERT_TRUE(button("btnLog")->isEnabled());
    click("btnLog");
    EXPECT_EQ(status(), QStringLiteral("Log de configuração gerado com sucesso!"));
    click("btnLog");

    QFile log(programFolder() + "logcfg.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().split('\n');
    ASSERT_EQ(lines.size(), 33) << "two entries and the end of the last line";
    // A new record holds the terminal's own address and the server it uses.
    EXPECT_EQ(lines.at(2), QStringLiteral("IP Local:%1 Porta Local:1001 IP Remoto:127.0.0.1 "
                                          "Porta Remota:%2\r")
                               .arg(address())
                               .arg(server.serverPort())
                               .toLatin1());
    EXPECT_EQ(lines.at(3), "Conexao TCP: Cliente Gateway:0.0.0.0 Mascara de Rede:255.255.255.0\r");
    EXPECT_EQ(lines.at(14), "Baud:9600 Paridade:Sem Bits:8 Stop:1 HandShake:Nenhum Flag:N\xe3o\r");
    EXPECT_EQ(lines.mid(0, 16), lines.mid(16, 16));
    EXPECT_TRUE(prompts.shown.isEmpty());
}
