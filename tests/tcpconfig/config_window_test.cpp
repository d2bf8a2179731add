/*
 * Drives a real TfmTCPConfig through the ConfigWindowTest fixture, starting with its titles,
 * enabled and hidden controls, box widths and list items. The tests then check how typing, picking
 * list items and toggling buttons write into session.configRecord. They also check how
 * session.loadingFlag and session.receivedCopy change those writes, and how ShowRecord and
 * ClearForm move data between record and controls. Messages go to FakePrompts, whose shown list
 * and queued yes/no answers let a test see and steer each question.
 */
#include "config_window_fixture.h"
#include "tcpconfig/config_layout.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTabWidget>

TEST_F(ConfigWindowTest, OpensDisconnectedWithOnlyDefaultEnabled)
{
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Norvask - Configuração Terminal 2G "));
    EXPECT_EQ(status(), QStringLiteral("Desconectado"));
    EXPECT_EQ(button("BtConectar")->text(), QStringLiteral("Conectar"));
    // Of the seven bottom-row buttons, only BtDefault is usable before any connection.
    EXPECT_EQ(enabledButtons(), QStringList{"BtDefault"});

    auto *tabs = findNamed<QTabWidget>(window.data(), "ParConfgs");
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    EXPECT_EQ(titles, (QStringList{"Rede", QStringLiteral("Conexão"), "Protocolo", "Gerais",
                                   "Seriais", "Logo"}));
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(findNamed<QLabel>(window.data(), "Label14")->text(),
              QStringLiteral("         Senha: "));
    EXPECT_EQ(findNamed<QLabel>(window.data(), "lbCaminho")->text(), QStringLiteral("C:\\"));
}

TEST_F(ConfigWindowTest, ControlsStartEnabledOrShownAsTheFormDefines)
{
    window->show();
    // These start disabled; later tests enable some of them through the mode, protocol and COM
    // boxes.
    const QStringList disabled{"VLogin",         "VPassword",        "VCNPJ",
                               "cbTeclaDel",     "cbTeclaBackspace", "edConTelNet",
                               "cbLeitorMifare", "cbBaud0",          "cbParidade0",
                               "cbBits0",        "cbStop0",          "cbHand0",
                               "cbFlag0",        "edTimeout0",       "cbBaud1",
                               "cbParidade1",    "cbBits1",          "cbStop1",
                               "cbHand1",        "cbFlag1",          "edTimeout1",
                               "btLerArquivo",   "btEscreverArquivo"};
    for (const QString &name : disabled)
        EXPECT_FALSE(findNamed<QWidget>(window.data(), name)->isEnabled()) << name.toStdString();
    for (const char *name : {"cbImpDefault", "cbCom0", "cbCom1", "btAbrirArquivo", "edTimeOutR"})
        EXPECT_TRUE(findNamed<QWidget>(window.data(), name)->isEnabled()) << name;

    // The radio lists and their labels stay hidden until cbInterface2G is checked, as the
    // option-button test shows.
    const QStringList hidden{"cbNumTerm", "cbCanalBase",    "cbTaxa",  "lbNumTerm", "lbCanalBase",
                             "lbTaxa",    "cbLeitorMifare", "Label28", "VNovaSenha"};
    for (const QString &name : hidden)
        EXPECT_TRUE(findNamed<QWidget>(window.data(), name)->isHidden()) << name.toStdString();
    EXPECT_TRUE(edit("edMac")->isReadOnly());
    EXPECT_EQ(edit("VSenhaAtual")->echoMode(), QLineEdit::Password);
}

TEST_F(ConfigWindowTest, BoxesAcceptTheirFieldWidths)
{
    // Most widths equal the record field widths. edTimeout0 and edTimeout1 allow 3 characters for
    // 4-byte fields, whose fourth byte stays zero in the padding cases, and the two password boxes
    // allow the 6 that NewPasswordValid requires.
    const QList<std::pair<const char *, int>> widths{
        {"VIpLocal", 16},   {"VIpRemoto", 16},   {"VGateway", 16},  {"VSubnet", 16},
        {"VLogin", 16},     {"VPassword", 16},   {"VCNPJ", 16},     {"edConTelNet", 16},
        {"VPortaLocal", 5}, {"VPortaRemota", 5}, {"edTimeOutR", 4}, {"edRetries", 2},
        {"edDelay", 2},     {"edTimeout0", 3},   {"edTimeout1", 3}, {"edMac", 12},
        {"VSenhaAtual", 6}, {"VNovaSenha", 6}};
    for (const auto &[name, width] : widths)
        EXPECT_EQ(edit(name)->maxLength(), width) << name;
}

TEST_F(ConfigWindowTest, ListsOfferTheirFixedItems)
{
    EXPECT_EQ(itemsOf(list("cbParidade1")), (QStringList{"Sem", "Par", QStringLiteral("Ímpar")}));
    EXPECT_EQ(itemsOf(list("cbHand0")), (QStringList{"Cts/ Rts", "XOn/ XOff", "Nenhum"}));
    EXPECT_EQ(itemsOf(list("cbSincronismoVideo")),
              (QStringList{"H-   V-", "H+   V-", "H-   V+", "H+   V+"}));
    EXPECT_EQ(itemsOf(list("cbTeclado")),
              (QStringList{QStringLiteral("44 Numérico"), "44 Qwerty", "16 Teclas", "65 Teclas"}));
    EXPECT_EQ(itemsOf(list("cbVelocidade")),
              (QStringList{QStringLiteral("Automático"), "10 Mbit/s", "100 Mbis/s"}));
    // cbCanalBase lists "00".."99", so an item's position equals its number.
    const QStringList numbers = itemsOf(list("cbCanalBase"));
    ASSERT_EQ(numbers.size(), 100);
    EXPECT_EQ(numbers.first(), "00");
    EXPECT_EQ(numbers.last(), "99");
    // Every list the layout names is editable and starts with no selection, which ListByte would
    // store as 0xFF.
    for (const ListField &field : RecordLayout::lists()) {
        QComboBox *box = list(qPrintable(field.name));
        EXPECT_TRUE(box->isEditable()) << field.name.toStdString();
        EXPECT_EQ(box->currentIndex(), -1) << field.name.toStdString();
    }
}

TEST_F(ConfigWindowTest, TypedTextIsStoredAndLoginIsLowerCase)
{
    // VPortaLocal is 5 bytes at 36, so "1001" gets one trailing zero.
    type("VPortaLocal", "1001");
    EXPECT_EQ(session.configRecord.slice(36, 5), QByteArray("1001") + '\0');
    // The box lowers the typed text itself, and the lowered text is what lands in bytes 194..209,
    // followed by seven zeros.
    type("VLogin", "Meu Login");
    EXPECT_EQ(edit("VLogin")->text(), QStringLiteral("meu login"));
    EXPECT_EQ(session.configRecord.slice(194, 16), QByteArray("meu login") + QByteArray(7, '\0'));

    // While a record is loading, typing leaves it alone and emptying restores it.
    session.receivedCopy.write(36, "2345");
    // Setting loadingFlag by hand reaches the loading rule of StoreTextField through the box's own
    // handler.
    session.loadingFlag = true;
    type("VPortaLocal", "9");
    EXPECT_EQ(session.configRecord.slice(36, 5), QByteArray("1001") + '\0');
    // Emptied while loading, the field's bytes 36..40 are copied from receivedCopy.
    type("VPortaLocal", "");
    EXPECT_EQ(session.configRecord.slice(36, 5), QByteArray("2345") + '\0');
}

TEST_F(ConfigWindowTest, PickedItemStoresItsPositionTypedTextStoresFF)
{
    QComboBox *baud = list("cbBaud1");
    // setCurrentIndex alone stores nothing; only the activated signal writes the position.
    baud->setCurrentIndex(3);
    EXPECT_EQ(session.configRecord.at(7), 0) << "a selection made by the window stores nothing";
    emit baud->activated(3);
    EXPECT_EQ(session.configRecord.at(7), 3);

    // Text that is edited into the list's line edit rather than picked stores 0xFF at byte 7.
    baud->lineEdit()->setText("9601");
    emit baud->lineEdit()->textEdited("9601");
    EXPECT_EQ(session.configRecord.at(7), 0xFF);
}

// cbCanalBase at byte 17 stores the number itself. Picking item 12 stores 12, typing "42" stores
// 42, and "4x" fails NumberByte, keeps 42 and shows exactly one message.
TEST_F(ConfigWindowTest, TerminalNumberAndChannelStoreTheirNumber)
{
    QComboBox *channel = list("cbCanalBase");
    channel->setCurrentIndex(12);
    emit channel->activated(12);
    EXPECT_EQ(session.configRecord.at(17), 12);

    channel->lineEdit()->setText("42");
    emit channel->lineEdit()->textEdited("42");
    EXPECT_EQ(session.configRecord.at(17), 42);

    channel->lineEdit()->setText("4x");
    emit channel->lineEdit()->textEdited("4x");
    EXPECT_EQ(session.configRecord.at(17), 42) << "a text that is no number stores nothing";
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().text, QStringLiteral("'4x' is not a valid integer value"));
}

TEST_F(ConfigWindowTest, OptionButtonsSetTheirBytesAndTheControlsTheyGovern)
{
    auto *system = findNamed<QRadioButton>(window.data(), "rbSystem");
    auto *tcp = findNamed<QCheckBox>(window.data(), "cbConexaoTCP");
    tcp->setChecked(true);
    // Byte 19 holds the mode: 3 for system, 1 for client, and 0 when the TCP box is unchecked,
    // which also unchecks rbSystem.
    system->setChecked(true);
    EXPECT_EQ(session.configRecord.at(19), 3);
    EXPECT_TRUE(edit("VLogin")->isEnabled());
    tcp->setChecked(false);
    EXPECT_EQ(session.configRecord.at(19), 0);
    EXPECT_FALSE(system->isChecked());
    EXPECT_TRUE(edit("VCNPJ")->isEnabled()) << "unchecking the mode leaves the boxes as they were";
    findNamed<QRadioButton>(window.data(), "rbClient")->setChecked(true);
    EXPECT_EQ(session.configRecord.at(19), 1);
    EXPECT_FALSE(edit("VLogin")->isEnabled());

    // Byte 107 holds the protocol: 2, 1 and 0 for the three buttons, each enabling or disabling
    // its own set of controls.
    findNamed<QRadioButton>(window.data(), "HabTelNet")->setChecked(true);
    EXPECT_EQ(session.configRecord.at(107), 2);
    EXPECT_TRUE(edit("edConTelNet")->isEnabled());
    findNamed<QRadioButton>(window.data(), "HabQuorvel")->setChecked(true);
    EXPECT_EQ(session.configRecord.at(107), 1);
    EXPECT_FALSE(list("cbImpDefault")->isEnabled());
    findNamed<QRadioButton>(window.data(), "HabVT100")->setChecked(true);
    EXPECT_EQ(session.configRecord.at(107), 0);
    EXPECT_TRUE(list("cbTeclaDel")->isEnabled());
    EXPECT_FALSE(edit("edConTelNet")->isEnabled());

    window->show();
    findNamed<QCheckBox>(window.data(), "cbInterface2G")->setChecked(true);
    // Byte 15 is set by the radio box and shows the radio lists; byte 131 is set by COM 1 and
    // enables its time-out, and neither asks a question.
    EXPECT_EQ(session.configRecord.at(15), 1);
    EXPECT_FALSE(list("cbTaxa")->isHidden());
    findNamed<QCheckBox>(window.data(), "cbCom1")->setChecked(true);
    EXPECT_EQ(session.configRecord.at(131), 1);
    EXPECT_TRUE(edit("edTimeout1")->isEnabled());
    EXPECT_TRUE(prompts.shown.isEmpty());
}

TEST_F(ConfigWindowTest, Com0CheckedByHandAsksFirst)
{
    auto *com0 = findNamed<QCheckBox>(window.data(), "cbCom0");
    // The queued answer is taken by the question that checking COM 0 by hand raises. No leaves the
    // box unchecked with byte 130 still 0, and yes stores 1 and enables COM 0's controls.
    prompts.yesNoAnswers.enqueue(false);
    com0->setChecked(true);
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown.first().caption, QStringLiteral("Configuração"));
    EXPECT_FALSE(com0->isChecked());
    EXPECT_EQ(session.configRecord.at(130), 0);
    EXPECT_FALSE(list("cbBaud0")->isEnabled());

    prompts.yesNoAnswers.enqueue(true);
    com0->setChecked(true);
    EXPECT_EQ(session.configRecord.at(130), 1);
    EXPECT_TRUE(list("cbBaud0")->isEnabled());

    // Filled from a received record: no question.
    com0->setChecked(false);
    // With loadingFlag set the question is skipped, so the count stays at 2 while the controls are
    // still enabled.
    session.loadingFlag = true;
    com0->setChecked(true);
    EXPECT_EQ(prompts.shown.size(), 2);
    EXPECT_TRUE(edit("edTimeout0")->isEnabled());
}

TEST_F(ConfigWindowTest, ShowRecordFillsControlsAndClearFormEmptiesThem)
{
    ConfigRecord &record = session.configRecord;
    // Bytes are chosen so ShowRecord must fill a box, a list, mode and protocol buttons and a
    // radio list, and must leave baud byte 9, past the list, unselected.
    record.write(20, QByteArray("10.1.2.3"));
    record.write(98, "4000");
    record.set(104, 2);                          // 100 Mbis/s
    record.set(19, 2);                           // Server
    record.set(107, 1);                          // Quorvel
    record.set(15, 1);                           // radio on
    record.set(17, 33);                          // channel
    record.set(130, 1);                          // COM 0
    record.set(2, 9);                            // baud past the list
    record.write(134, QByteArray("050") + '\0'); // serial 0 time-out
    session.receivedCopy = record;
    session.loadingFlag = true;
    window->show();

    window->ShowRecord();

    EXPECT_EQ(edit("VIpLocal")->text(), "10.1.2.3");
    EXPECT_EQ(edit("edTimeOutR")->text(), "4000");
    EXPECT_EQ(list("cbVelocidade")->currentText(), "100 Mbis/s");
    EXPECT_TRUE(findNamed<QRadioButton>(window.data(), "rbServer")->isChecked());
    EXPECT_TRUE(findNamed<QRadioButton>(window.data(), "HabQuorvel")->isChecked());
    EXPECT_EQ(list("cbCanalBase")->currentText(), "33");
    EXPECT_FALSE(list("cbCanalBase")->isHidden());
    EXPECT_EQ(list("cbBaud0")->currentIndex(), -1);
    EXPECT_EQ(edit("edTimeout0")->text(), "050");
    EXPECT_TRUE(edit("edTimeout0")->isEnabled());
    EXPECT_TRUE(prompts.shown.isEmpty()) << "COM 0 from a record asks nothing";
    EXPECT_EQ(record, session.receivedCopy) << "showing a record leaves it as received";

    // With loading off, ClearForm empties every box but VSenhaAtual, clears selections and
    // buttons, hides the radio lists and disables COM 0's controls. The record's mode, COM 0 and
    // address bytes become zero as well.
    session.loadingFlag = false;
    type("VSenhaAtual", "123456");
    window->ClearForm();
    EXPECT_TRUE(edit("VIpLocal")->text().isEmpty());
    EXPECT_EQ(edit("VSenhaAtual")->text(), "123456");
    EXPECT_EQ(list("cbVelocidade")->currentIndex(), -1);
    EXPECT_FALSE(findNamed<QRadioButton>(window.data(), "rbServer")->isChecked());
    EXPECT_FALSE(findNamed<QRadioButton>(window.data(), "HabQuorvel")->isChecked());
    EXPECT_FALSE(list("cbBaud0")->isEnabled());
    EXPECT_TRUE(list("cbCanalBase")->isHidden());
    EXPECT_EQ(record.at(19), 0);
    EXPECT_EQ(record.at(130), 0);
    EXPECT_EQ(record.slice(20, 16), QByteArray(16, '\0'));
}

TEST_F(ConfigWindowTest, NewPasswordFollowsTheCurrentOne)
{
    // Typing the current password copies it into VNovaSenha, which stays hidden.
    type("VSenhaAtual", "abc123");
    EXPECT_EQ(edit("VNovaSenha")->text(), "abc123");
}
