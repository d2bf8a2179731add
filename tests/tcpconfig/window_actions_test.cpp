// The configuration window's own actions: opening and closing, "Default", the
// password change, the menus and the help texts.

#include "config_window_fixture.h"
#include "sample_record.h"
#include "tcpconfig/config_layout.h"
#include "tcpconfig/default_config.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QRadioButton>
#include <QScreen>

namespace {

QAction *menuItem(QWidget *window, const char *name)
{
    return findNamed<QAction>(window, name);
}

} // namespace

TEST_F(ConfigWindowTest, OpensCentredWithAFixedSizeAndIsForgottenWhenClosed)
{
    window->show();
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    const QPoint desktopCentre = window->screen()->availableGeometry().center();
    EXPECT_LE((window->frameGeometry().center() - desktopCentre).manhattanLength(), 2);
    EXPECT_EQ(findNamed<QTabWidget>(window.data(), "ParConfgs")->currentIndex(), 0);

    EXPECT_TRUE(window->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

TEST_F(ConfigWindowTest, DefaultBeforeAnyConnectionFillsControlsAndRecordSendingNothing)
{
    click("BtDefault");

    EXPECT_EQ(session.configRecord, DefaultRecord());
    EXPECT_EQ(session.configRecord.at(2), 3) << "serial 0 at 9600";
    EXPECT_EQ(session.configRecord.at(12), 2) << "16-key keyboard";
    EXPECT_EQ(session.configRecord.at(19), 1) << "client mode";
    EXPECT_EQ(session.configRecord.slice(194, 10), QByteArray("meu login") + '\0');

    EXPECT_EQ(edit("VLogin")->text(), "meu login");
    EXPECT_EQ(edit("VPassword")->text(), "xelta rumbo");
    EXPECT_EQ(list("cbTeclado")->currentText(), "16 Teclas");
    EXPECT_EQ(list("cbSincronismoVideo")->currentText(), "H-   V-");
    EXPECT_TRUE(findNamed<QRadioButton>(window.data(), "rbClient")->isChecked());
    EXPECT_TRUE(findNamed<QRadioButton>(window.data(), "HabVT100")->isChecked());
    EXPECT_TRUE(findNamed<QCheckBox>(window.data(), "cbCom1")->isChecked());
    EXPECT_FALSE(findNamed<QCheckBox>(window.data(), "cbCom0")->isChecked());
    // The options' own rules followed the defaults.
    EXPECT_FALSE(edit("VLogin")->isEnabled());
    EXPECT_FALSE(edit("edConTelNet")->isEnabled());
    EXPECT_TRUE(list("cbTeclaDel")->isEnabled());
    EXPECT_TRUE(list("cbBaud1")->isEnabled());
    EXPECT_FALSE(list("cbBaud0")->isEnabled());

    EXPECT_TRUE(prompts.shown.isEmpty()) << "COM 0 stays off, so nothing is asked";
    EXPECT_EQ(enabledButtons(), QStringList{"BtDefault"}) << "Gravar stays disabled";
    EXPECT_EQ(protocol().socket().state(), QAbstractSocket::UnconnectedState);
    EXPECT_EQ(status(), "Desconectado");
}

TEST_F(ConfigWindowTest, DefaultOverAShownRecordKeepsOnlyWhatNoControlOwns)
{
    ConfigRecord shown = sampleRecord();
    shown.set(15, 1);  // radio on
    shown.set(19, 2);  // server
    shown.set(107, 1); // Quorvel
    shown.set(130, 1); // COM 0 on
    shown.set(14, 0x5A);
    shown.set(250, 0xA5);
    session.configRecord = shown;
    session.receivedCopy = shown;
    session.loadingFlag = true;
    window->ShowRecord();
    session.loadingFlag = false;

    click("BtDefault");

    const ConfigRecord defaults = DefaultRecord();
    const QList<int> untouched = RecordLayout::uninterpretedOffsets();
    for (int offset = 2; offset < kRecordSize; ++offset) {
        const bool mac = offset >= 114 && offset < 126;
        const bool newPassword = offset >= 170 && offset <= 176;
        const quint8 expected = untouched.contains(offset) || mac || newPassword
                                    ? shown.at(offset)
                                    : defaults.at(offset);
        EXPECT_EQ(session.configRecord.at(offset), expected) << "offset " << offset;
    }
    EXPECT_TRUE(list("cbTaxa")->isHidden());
    EXPECT_FALSE(list("cbBaud0")->isEnabled());
}

TEST_F(ConfigWindowTest, AlterarSenhaWithoutAPasswordWarnsAndChangesNothing)
{
    window->show();
    menuItem(window.data(), "AlterarSenha1")->trigger();

    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().caption, "Aviso");
    EXPECT_EQ(prompts.shown.first().text, "Digite a Senha Atual");
    EXPECT_EQ(prompts.shown.first().icon, Prompts::Icon::Warning);
    EXPECT_TRUE(edit("VNovaSenha")->isHidden());
    EXPECT_EQ(findNamed<QLabel>(window.data(), "Label14")->text(), "         Senha: ");
}

TEST_F(ConfigWindowTest, AlterarSenhaShowsTheNewPasswordBox)
{
    window->show();
    type("VSenhaAtual", "123456");
    menuItem(window.data(), "AlterarSenha1")->trigger();

    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_EQ(findNamed<QLabel>(window.data(), "Label14")->text(), "Senha Atual:");
    EXPECT_FALSE(findNamed<QLabel>(window.data(), "Label28")->isHidden());
    EXPECT_FALSE(edit("VNovaSenha")->isHidden());
    EXPECT_EQ(edit("VNovaSenha")->text(), "123456") << "it starts as the current password";
}

TEST_F(ConfigWindowTest, ExplorarOpensTheProgramFolder)
{
    menuItem(window.data(), "Diretrio1")->trigger();
    EXPECT_EQ(desktop.calls,
              (QList<DesktopCall>{{DesktopCall::Kind::OpenFolder, programFolder()}}));
}

TEST_F(ConfigWindowTest, ToolMenusRunTheMainWindowsEntries)
{
    QStringList ran;
    open({.udpConfig = [&] { ran << "UDP"; }, .termConfig = [&] { ran << "Term"; }});
    QAction *udp = menuItem(window.data(), "UDPConfig1");
    QAction *term = menuItem(window.data(), "TCPConfig1");
    EXPECT_EQ(udp->text(), "UDP Config");
    EXPECT_EQ(udp->shortcut(), QKeySequence(Qt::Key_F10));
    EXPECT_EQ(term->text(), "Term Config");
    EXPECT_EQ(term->shortcut(), QKeySequence(Qt::Key_F12));
    udp->trigger();
    term->trigger();
    EXPECT_EQ(ran, (QStringList{"UDP", "Term"}));

    // A window opened without them does nothing.
    open();
    menuItem(window.data(), "UDPConfig1")->trigger();
    EXPECT_EQ(ran.size(), 2);
}

// Controls whose hint is given word for word, each with a trait worth guarding.
struct ExactHintCase
{
    const char *control;
    QString hint;
};

void PrintTo(const ExactHintCase &c, std::ostream *os)
{
    *os << c.control;
}

class ExactHints : public ConfigWindowTest, public ::testing::WithParamInterface<ExactHintCase>
{
};

TEST_P(ExactHints, ShowsTheTextAsWritten)
{
    QWidget *control = findNamed<QWidget>(window.data(), GetParam().control);
    EXPECT_EQ(control->toolTip(), GetParam().hint);
    EXPECT_EQ(control->toolTipDuration(), 8000);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, ExactHints,
    ::testing::Values(
        ExactHintCase{"cbPolaridade", QStringLiteral("Define a borda do sinal de clock utilizado\n"
                                                     "\rna leitura dos dados na interface teclado "
                                                     "AT.")},
        ExactHintCase{"cbVLCM", QStringLiteral("Valores válidos:  Sim ou Não\n\rFunção:  Define a "
                                               "existência  de Leitor de Cartão Magnético.")},
        ExactHintCase{"cbCom1",
                      QStringLiteral("Permitir o funcionamento da interface Serial 0/1. A Serial 1 "
                                     "é por default instalada no equipamento.\n\rA Serial 0 é "
                                     "opcional, caso não esteja instalada sua habilitação deverá "
                                     "ser definida como Não.")},
        ExactHintCase{"cbTecladoTouch",
                      QStringLiteral("Valores válidos: Sim ou Não\rFunção: Habilitar o uso da "
                                     "serial 0 como porta de entrada para uma interface "
                                     "touch-screen.\rDeve-se habilitar a Serial 0 do Terminal com "
                                     "9600, N, 8, 1 e sem controle de fluxo.")},
        ExactHintCase{
            "VIpLocal",
            QStringLiteral("Função: Determinar o endereço IP do terminal.\n\rVIDE MANUAL")},
        ExactHintCase{"rbClient",
                      QStringLiteral("Pede conexão ao IP e Porta configurados como remoto.")},
        ExactHintCase{"BtReboot", QStringLiteral("Reinicia o terminal para que os novos parâmetros "
                                                 "entrem em funcionamento")}),
    [](const auto &info) { return std::string(info.param.control); });

TEST_F(ConfigWindowTest, DefaultsHintEndsWithTheSettingsFilesPath)
{
    EXPECT_EQ(button("BtDefault")->toolTip(),
              QStringLiteral("Executa a leitura de um arquivo de inicialização contendo a "
                             "configuração padrão da empresa\rLocal do Arquivo INI: ") +
                  settingsFile());
}

TEST_F(ConfigWindowTest, LongHintsSayValuesThenPurpose)
{
    const QStringList longHints{
        "cbFlag0",      "cbFlag1",       "edTimeout0",  "edTimeout1",
        "cbTeclado",    "cbInterface2G", "VLogin",      "VPassword",
        "VCNPJ",        "edMac",         "VPortaLocal", "VIpRemoto",
        "VPortaRemota", "VGateway",      "VSubnet",     "edTimeOutR",
        "cbVelocidade", "cbHFDuplex",    "HabQuorvel",  "HabVT100",
        "HabTelNet",    "cbImpDefault",  "edConTelNet", "cbSincronismoVideo"};
    for (const QString &name : longHints) {
        const QString hint = findNamed<QWidget>(window.data(), name)->toolTip();
        const QString lineBreak =
            name == QLatin1String("cbSincronismoVideo") ? QStringLiteral("\r") : "\n\r";
        EXPECT_TRUE(hint.startsWith(QStringLiteral("Valores válidos: "))) << name.toStdString();
        EXPECT_TRUE(hint.contains(lineBreak + QStringLiteral("Função: "))) << name.toStdString();
        EXPECT_GE(hint.size(), 200) << name.toStdString();
        EXPECT_LE(hint.size(), 530) << name.toStdString();
    }
}

TEST_F(ConfigWindowTest, EveryControlButTheAddressPasswordsAndFileButtonsHasAHint)
{
    const QStringList without{"IpTerm", "VSenhaAtual",    "VNovaSenha",   "BtConectar",
                              "btnLog", "btAbrirArquivo", "btLerArquivo", "btEscreverArquivo"};
    for (const QString &name : without)
        EXPECT_TRUE(findNamed<QWidget>(window.data(), name)->toolTip().isEmpty())
            << name.toStdString();

    QStringList controls{"BtPedeStatus", "BtLer",    "BtDesbloqueio", "BtGravar",
                         "BtDefault",    "BtReboot", "cbConexaoTCP",  "rbServer",
                         "rbClient",     "rbSystem", "cbInterface2G", "cbLeitorMifare",
                         "cbCom0",       "cbCom1"};
    for (const ListField &field : RecordLayout::lists())
        controls << field.name;
    for (const TextField &field : RecordLayout::texts())
        controls << field.name;
    for (const QString &name : controls) {
        QWidget *control = findNamed<QWidget>(window.data(), name);
        EXPECT_FALSE(control->toolTip().isEmpty()) << name.toStdString();
        EXPECT_EQ(control->toolTipDuration(), 8000) << name.toStdString();
    }
}
