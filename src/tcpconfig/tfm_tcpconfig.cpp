/*
 * Runs the window that configures a single terminal. Each tab's controls are named after record
 * fields: makeEdit and makeList register boxes and lists by name, and every field control also
 * goes into m_clearOrder. ConfigProtocol owns the connection and drives the window through the
 * view methods (terminalAddress, setButtons, setStatusLine and others). The user's edits flow into
 * m_session.configRecord through textChanged, listChanged and the check handlers. ShowRecord goes
 * the other way, pushing a record into the controls in ShowRecordSteps order; the check box and
 * radio toggles it causes run the same handlers, which enable, disable or hide dependent controls.
 * When a program folder is known, an IniProfile stores the recent addresses and the logo path.
 */
#include "tcpconfig/tfm_tcpconfig.h"

#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/desktop.h"
#include "platform/ini_profile.h"
#include "platform/local_addresses.h"
#include "platform/prompts.h"
#include "platform/screen_fit.h"
#include "tcpconfig/config_hints.h"
#include "tcpconfig/config_layout.h"
#include "tcpconfig/config_log.h"
#include "tcpconfig/config_protocol.h"
#include "tcpconfig/config_session.h"
#include "tcpconfig/default_config.h"
#include "tcpconfig/logo_file.h"
#include "tcpconfig/recent_addresses.h"
#include "tcpconfig/show_record.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Row captions for the serial tab. They line up with the seven controls serialColumn returns, in
// the same order.
const QString kSerialRows[] = {QStringLiteral("Baud - Rate"), QStringLiteral("Paridade"),
                               QStringLiteral("Nº de Bits"),  QStringLiteral("Stop Bits"),
                               QStringLiteral("HandShake"),   QStringLiteral("Flag Serial"),
                               QStringLiteral("Timeout")};

// For port '1' this gives cbBaud1, cbParidade1, cbBits1, cbStop1, cbHand1, cbFlag1, edTimeout1.
QStringList serialColumn(char port)
{
    const QString n(QChar::fromLatin1(port));
    return {"cbBaud" + n, "cbParidade" + n, "cbBits" + n,   "cbStop" + n,
            "cbHand" + n, "cbFlag" + n,     "edTimeout" + n};
}

// The lists a dropped radio interface hides, with their labels.
const QStringList kRadioControls{"cbNumTerm", "cbCanalBase", "cbTaxa",
                                 "lbNumTerm", "lbCanalBase", "lbTaxa"};

} // namespace

TfmTCPConfig::TfmTCPConfig(const Platform &platform, ConfigSession &session, TcpConfigLinks links,
                           QWidget *parent)
    : QMainWindow(parent), m_platform(platform), m_session(session), m_links(std::move(links))
{
    // Without a program folder there is no settings file: recent addresses are neither read nor
    // kept, and the logo path stays at its default.
    if (!m_platform.folders.program.isEmpty())
        m_settings = std::make_unique<IniProfile>(m_platform.folders.settingsFile());
    setObjectName(QStringLiteral("fmTCPConfig"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Norvask - Configuração Terminal 2G "));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    // The controls sit in a scroll area: at their own size wherever the
    // screen has room, scrolled to on a smaller screen or at 200 %.
    auto *scroll = new WholeContentScrollArea(this);
    scroll->setObjectName(QStringLiteral("sbConfig"));
    auto *central = new QWidget(scroll);
    auto *column = new QVBoxLayout(central);
    column->addWidget(buildTopRow());
    m_tabs = new QTabWidget(central);
    m_tabs->setObjectName(QStringLiteral("ParConfgs"));
    m_tabs->addTab(buildRedeTab(), QStringLiteral("Rede"));
    m_tabs->addTab(buildConexaoTab(), QStringLiteral("Conexão"));
    m_tabs->addTab(buildProtocoloTab(), QStringLiteral("Protocolo"));
    m_tabs->addTab(buildGeraisTab(), QStringLiteral("Gerais"));
    m_tabs->addTab(buildSeriaisTab(), QStringLiteral("Seriais"));
    m_tabs->addTab(buildLogoTab(), QStringLiteral("Logo"));
    m_tabs->setCurrentIndex(0);
    column->addWidget(m_tabs);
    column->addWidget(buildButtonRow());
    column->addWidget(buildStatusPanel());
    scroll->setWidget(central);
    setCentralWidget(scroll);
    buildMenus();

    // Created after every control exists, because it gets this window as its view; connectHandlers
    // follows because it connects buttons to this protocol object.
    m_protocol = new ConfigProtocol(m_session, *this, *m_platform.prompts, this);
    connectHandlers();
    // Runs after buildTopRow has created m_ipTerm.
    fillAddressList();
    if (m_settings)
        m_logoPath = LogoFile::readPath(*m_settings);
    else
        m_logoPath = LogoFile::kDefaultPath;
    m_logoPathLabel->setText(m_logoPath);
    // Hints are attached by object name, so they can only be installed once all the controls are
    // built.
    installHints();
    // Sized here for the first layout, then again in showEvent once the window has a frame and a
    // screen.
    fitToScreen();
}

TfmTCPConfig::~TfmTCPConfig() = default;

void TfmTCPConfig::closeEvent(QCloseEvent *event)
{
    // Closing is never refused: the connection and the settings file go with
    // the window, which then deletes itself.
    m_protocol->closeConnection();
    // Resetting the profile object before the window is deleted releases the settings file at
    // close time.
    m_settings.reset();
    event->accept();
}

void TfmTCPConfig::fillAddressList()
{
    const QStringList recent = m_settings ? RecentAddresses::read(*m_settings) : QStringList();
    const QStringList host =
        m_platform.host != nullptr ? m_platform.host->localAddresses() : QStringList();
    // The chosen initial entry is the last one in the list.
    m_ipTerm->addItems(RecentAddresses::initialList(m_links.gridAddresses, recent, host));
    m_ipTerm->setCurrentIndex(m_ipTerm->count() - 1);
}

void TfmTCPConfig::installHints()
{
    // Each hint names one or more controls, and every one of them gets the same tooltip and
    // display time.
    for (const ConfigHints::Hint &hint : ConfigHints::all(m_platform.folders.settingsFile())) {
        for (const QString &name : hint.controls) {
            QWidget *control = findChild<QWidget *>(name);
            control->setToolTip(hint.text);
            control->setToolTipDuration(ConfigHints::kShowMs);
        }
    }
}

void TfmTCPConfig::showEvent(QShowEvent *event)
{
    // Centred on the desktop when first shown, once its frame is known.
    if (!m_centred) {
        // The flag stops later show events, such as a restore from minimised, from centring and
        // resizing again.
        m_centred = true;
        fitToScreen();
        centre();
        // Taken to another screen (from a laptop's own to a monitor, or
        // back), the window takes the size that screen has room for.
        if (QWindow *handle = windowHandle())
            connect(handle, &QWindow::screenChanged, this, &TfmTCPConfig::fitToScreen);
    }
    QMainWindow::showEvent(event);
}

void TfmTCPConfig::fitToScreen()
{
    // Fixed at the size its controls want, or at what its screen can show.
    setFixedSize(FittedWithScrollBars(*this, sizeHint()));
}

void TfmTCPConfig::centre()
{
    // Moves the frame's centre to the centre of the screen's available area. Without a screen the
    // window stays where it is.
    if (QScreen *desktop = screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(desktop->availableGeometry().center());
        move(frame.topLeft());
    }
}

// ---------------------------------------------------------------- building

QLineEdit *TfmTCPConfig::makeEdit(const QString &name)
{
    // Only names with a RecordLayout text entry get a length limit and an m_edits entry. Every
    // box, record field or not, joins m_clearOrder, whose creation order ClearForm and
    // WriteConfigLog follow.
    auto *box = new QLineEdit;
    box->setObjectName(name);
    if (const TextField *field = RecordLayout::text(name)) {
        box->setMaxLength(field->maxLength);
        m_edits.insert(name, box);
    }
    m_clearOrder.append(box);
    return box;
}

QComboBox *TfmTCPConfig::makeList(const QString &name)
{
    auto *list = new QComboBox;
    list->setObjectName(name);
    // The list is editable, but with NoInsert typed text never becomes an item. It starts with no
    // selection, so an untouched list matches a cleared form.
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->addItems(RecordLayout::list(name)->items);
    list->setCurrentIndex(-1);
    m_lists.insert(name, list);
    m_clearOrder.append(list);
    return list;
}

QCheckBox *TfmTCPConfig::makeCheck(const QString &name, const QString &caption)
{
    auto *check = new QCheckBox(caption);
    check->setObjectName(name);
    m_clearOrder.append(check);
    return check;
}

QRadioButton *TfmTCPConfig::makeRadio(const QString &name, const QString &caption,
                                      QButtonGroup *group)
{
    auto *radio = new QRadioButton(caption);
    radio->setObjectName(name);
    group->addButton(radio);
    m_clearOrder.append(radio);
    return radio;
}

QPushButton *TfmTCPConfig::makeButton(const QString &name, const QString &caption)
{
    auto *button = new QPushButton(caption);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

QLabel *TfmTCPConfig::addRow(QGridLayout *grid, int row, const QString &caption, QWidget *control)
{
    // The label is returned so callers can name it; the Gerais tab names the three labels that go
    // with the radio lists.
    auto *label = new QLabel(caption);
    grid->addWidget(label, row, 0);
    grid->addWidget(control, row, 1);
    return label;
}

QWidget *TfmTCPConfig::buildTopRow()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("IP do Terminal:")));
    m_ipTerm = new QComboBox;
    m_ipTerm->setObjectName(QStringLiteral("IpTerm"));
    m_ipTerm->setEditable(true);
    m_ipTerm->setInsertPolicy(QComboBox::NoInsert);
    m_ipTerm->setMinimumContentsLength(15);
    layout->addWidget(m_ipTerm);
    m_connect = makeButton(QStringLiteral("BtConectar"), QStringLiteral("Conectar"));
    layout->addWidget(m_connect);

    m_passwordLabel = new QLabel(QStringLiteral("         Senha: "));
    // Object names are kept because the protocol code and the hints find controls by them.
    m_passwordLabel->setObjectName(QStringLiteral("Label14"));
    layout->addWidget(m_passwordLabel);
    m_password = new QLineEdit;
    m_password->setObjectName(QStringLiteral("VSenhaAtual"));
    m_password->setMaxLength(6);
    m_password->setEchoMode(QLineEdit::Password);
    layout->addWidget(m_password);

    m_newPasswordLabel = new QLabel(QStringLiteral("Nova Senha: "));
    m_newPasswordLabel->setObjectName(QStringLiteral("Label28"));
    layout->addWidget(m_newPasswordLabel);
    m_newPassword = new QLineEdit;
    m_newPassword->setObjectName(QStringLiteral("VNovaSenha"));
    m_newPassword->setMaxLength(6);
    m_newPassword->setEchoMode(QLineEdit::Password);
    layout->addWidget(m_newPassword);
    // The new-password pair stays hidden until AlterarSenha1Click shows it and endPasswordChange
    // hides it again.
    m_newPasswordLabel->setVisible(false);
    m_newPassword->setVisible(false);
    return row;
}

QWidget *TfmTCPConfig::buildRedeTab()
{
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);
    addRow(grid, 0, QStringLiteral("Timeout Rede"), makeEdit("edTimeOutR"));
    addRow(grid, 1, QStringLiteral("Velocidade de Rede"), makeList("cbVelocidade"));
    addRow(grid, 2, QStringLiteral("Half/Full Duplex"), makeList("cbHFDuplex"));
    QLineEdit *mac = makeEdit("edMac");
    mac->setReadOnly(true);
    addRow(grid, 3, QStringLiteral("Mac Address"), mac);
    addRow(grid, 4, QStringLiteral("Nº Retries"), makeEdit("edRetries"));
    grid->setRowStretch(5, 1);
    return tab;
}

QWidget *TfmTCPConfig::buildConexaoTab()
{
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);
    grid->addWidget(makeCheck("cbConexaoTCP", QStringLiteral("Conexão TCP")), 0, 0);
    m_modeGroup = new QButtonGroup(tab);
    auto *modes = new QHBoxLayout;
    modes->addWidget(makeRadio("rbServer", QStringLiteral("Server"), m_modeGroup));
    modes->addWidget(makeRadio("rbClient", QStringLiteral("Client"), m_modeGroup));
    modes->addWidget(makeRadio("rbSystem", QStringLiteral("System"), m_modeGroup));
    grid->addLayout(modes, 0, 1);
    // boxes and captions are parallel lists: entry i becomes grid row i + 1, below the mode row.
    const QStringList boxes{"VIpRemoto", "VIpLocal", "VPortaRemota", "VPortaLocal", "VGateway",
                            "VSubnet",   "VLogin",   "VPassword",    "VCNPJ"};
    const QStringList captions{"IP Remoto",   "IP Local", "Porta Remota", "Porta Local", "Gateway",
                               "Subnet Mask", "Login",    "Password",     "CNPJ"};
    for (int i = 0; i < boxes.size(); ++i)
        addRow(grid, i + 1, captions.at(i), makeEdit(boxes.at(i)));
    // These three boxes stay disabled until connectionModeClick sees the System mode.
    for (const char *name : {"VLogin", "VPassword", "VCNPJ"})
        m_edits.value(name)->setEnabled(false);
    return tab;
}

QWidget *TfmTCPConfig::buildProtocoloTab()
{
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);
    m_protocolGroup = new QButtonGroup(tab);
    auto *protocols = new QHBoxLayout;
    protocols->addWidget(makeRadio("HabQuorvel", QStringLiteral("Quorvel"), m_protocolGroup));
    protocols->addWidget(makeRadio("HabVT100", QStringLiteral("VT - 100"), m_protocolGroup));
    protocols->addWidget(makeRadio("HabTelNet", QStringLiteral("TelNet"), m_protocolGroup));
    grid->addLayout(protocols, 0, 0, 1, 2);
    addRow(grid, 1, QStringLiteral("Tecla DEL"), makeList("cbTeclaDel"));
    addRow(grid, 2, QStringLiteral("Backspace"), makeList("cbTeclaBackspace"));
    addRow(grid, 3, QStringLiteral("Impressora Default"), makeList("cbImpDefault"));
    addRow(grid, 4, QStringLiteral("Conexão TelNet"), makeEdit("edConTelNet"));
    // Disabled until a protocol radio button is toggled on and protocolClick decides.
    for (const char *name : {"cbTeclaDel", "cbTeclaBackspace"})
        m_lists.value(name)->setEnabled(false);
    m_edits.value("edConTelNet")->setEnabled(false);
    grid->setRowStretch(5, 1);
    return tab;
}

QWidget *TfmTCPConfig::buildGeraisTab()
{
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);
    addRow(grid, 0, QStringLiteral("Acionamento"), makeList("cbAcionamento"));
    addRow(grid, 1, QStringLiteral("Teclado"), makeList("cbTeclado"));
    addRow(grid, 2, QStringLiteral("Boot Delay"), makeEdit("edDelay"));
    addRow(grid, 3, QStringLiteral("Polaridade AT"), makeList("cbPolaridade"));
    addRow(grid, 4, QStringLiteral("LCM"), makeList("cbVLCM"));
    grid->addWidget(makeCheck("cbInterface2G", QStringLiteral(" Interface de RF 2.4G")), 5, 0, 1,
                    2);
    addRow(grid, 6, QStringLiteral("Nº do Terminal"), makeList("cbNumTerm"))
        ->setObjectName(QStringLiteral("lbNumTerm"));
    addRow(grid, 7, QStringLiteral("Canal Base"), makeList("cbCanalBase"))
        ->setObjectName(QStringLiteral("lbCanalBase"));
    addRow(grid, 8, QStringLiteral("Taxa de Transmissão"), makeList("cbTaxa"))
        ->setObjectName(QStringLiteral("lbTaxa"));
    addRow(grid, 9, QStringLiteral("Habilita Touch"), makeList("cbTecladoTouch"));
    addRow(grid, 10, QStringLiteral("Sincronismo de Vídeo"), makeList("cbSincronismoVideo"));
    // Not configurable on these terminals: kept hidden and out of the record.
    QCheckBox *mifare = makeCheck("cbLeitorMifare", QStringLiteral("Leitor Mifare"));
    mifare->setVisible(false);
    mifare->setEnabled(false);
    grid->addWidget(mifare, 11, 0, 1, 2);
    // Hidden until cbInterface2G is checked; cbInterface2GClick shows and hides them.
    for (const QString &name : kRadioControls)
        tab->findChild<QWidget *>(name)->setVisible(false);
    return tab;
}

QWidget *TfmTCPConfig::buildSeriaisTab()
{
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);
    for (int row = 0; row < 7; ++row)
        grid->addWidget(new QLabel(kSerialRows[row]), row + 1, 0);
    // COM 0 fills grid column 1 and COM 1 fills column 2. Each column's controls start disabled
    // and follow their COM check box through enableSerialColumn.
    for (char port : {'0', '1'}) {
        const int col = port == '0' ? 1 : 2;
        grid->addWidget(
            makeCheck(QStringLiteral("cbCom%1").arg(port), QStringLiteral("COM %1").arg(port)), 0,
            col);
        const QStringList controls = serialColumn(port);
        for (int row = 0; row < controls.size(); ++row) {
            const QString &name = controls.at(row);
            QWidget *control = name.startsWith(QLatin1String("ed"))
                                   ? static_cast<QWidget *>(makeEdit(name))
                                   : makeList(name);
            control->setEnabled(false);
            grid->addWidget(control, row + 1, col);
        }
    }
    return tab;
}

QWidget *TfmTCPConfig::buildLogoTab()
{
    auto *tab = new QWidget;
    auto *grid = new QGridLayout(tab);
    grid->addWidget(new QLabel(QStringLiteral("Arquivo:")), 0, 0);
    // Shows the default path only until the constructor sets the path read from the settings.
    m_logoPathLabel = new QLabel(LogoFile::kDefaultPath);
    m_logoPathLabel->setObjectName(QStringLiteral("lbCaminho"));
    grid->addWidget(m_logoPathLabel, 0, 1, 1, 2);
    grid->addWidget(makeButton("btAbrirArquivo", QStringLiteral("Abrir Arquivo")), 1, 0);
    QPushButton *read = makeButton("btLerArquivo", QStringLiteral("Lê Arquivo"));
    // Reading is enabled once a file has been chosen, and writing once a file has been read.
    read->setEnabled(false);
    grid->addWidget(read, 1, 1);
    QPushButton *write = makeButton("btEscreverArquivo", QStringLiteral("Escrever Arquivo"));
    write->setEnabled(false);
    grid->addWidget(write, 1, 2);
    grid->setRowStretch(2, 1);
    return tab;
}

QWidget *TfmTCPConfig::buildButtonRow()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const QList<std::pair<const char *, QString>> buttons{
        {"BtPedeStatus", QStringLiteral("Pede Status")},  {"BtLer", QStringLiteral("Ler")},
        {"BtDesbloqueio", QStringLiteral("Desbloqueio")}, {"BtGravar", QStringLiteral("Gravar")},
        {"BtDefault", QStringLiteral("Default")},         {"BtReboot", QStringLiteral("Reboot")},
        {"btnLog", QStringLiteral("Log Conf.")}};
    for (const auto &[name, caption] : buttons) {
        QPushButton *button = makeButton(name, caption);
        // Only Default starts enabled; ConfigProtocol enables the others through setButtons.
        button->setEnabled(QLatin1String(name) == QLatin1String("BtDefault"));
        layout->addWidget(button);
    }
    return row;
}

QWidget *TfmTCPConfig::buildStatusPanel()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnStatus"));
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Status:")));
    m_status = new QLabel(QStringLiteral("Desconectado"));
    m_status->setObjectName(QStringLiteral("lbConectado"));
    layout->addWidget(m_status, 1);
    return panel;
}

void TfmTCPConfig::buildMenus()
{
    const auto addItem = [this](QMenu *menu, const char *name, const QString &caption) {
        QAction *action = menu->addAction(caption);
        // Named so connectHandlers can find the action by object name.
        action->setObjectName(QLatin1String(name));
        return action;
    };
    QMenu *file = menuBar()->addMenu(QStringLiteral("Arquivo"));
    addItem(file, "Diretrio1", QStringLiteral("Explorar"));
    addItem(file, "Log1", QStringLiteral(" Log Config"));
    addItem(file, "AlterarSenha1", QStringLiteral("Alterar Senha"));
    QMenu *tools = menuBar()->addMenu(QStringLiteral("Ferramentas"));
    addItem(tools, "UDPConfig1", QStringLiteral("UDP Config"))->setShortcut(Qt::Key_F10);
    addItem(tools, "TCPConfig1", QStringLiteral("Term Config"))->setShortcut(Qt::Key_F12);

    // Appears only in the address box's context menu, because of ActionsContextMenu.
    auto *clearBox = new QAction(QStringLiteral("Limpar Caixa"), m_ipTerm);
    clearBox->setObjectName(QStringLiteral("LimparCaixa1"));
    m_ipTerm->addAction(clearBox);
    m_ipTerm->setContextMenuPolicy(Qt::ActionsContextMenu);
}

// ---------------------------------------------------------------- handlers

void TfmTCPConfig::connectHandlers()
{
    ConfigProtocol *protocol = m_protocol;
    // Buttons and actions are looked up by object name, so every build function must have run
    // before this.
    const auto button = [this](const char *name) {
        return findChild<QPushButton *>(QLatin1String(name));
    };
    connect(m_connect, &QPushButton::clicked, protocol, &ConfigProtocol::BtConectarClick);
    connect(m_ipTerm->lineEdit(), &QLineEdit::returnPressed, protocol,
            &ConfigProtocol::BtConectarClick);
    connect(m_password, &QLineEdit::returnPressed, protocol, &ConfigProtocol::VSenhaAtualEnter);
    // The new password follows the current one until the user changes it.
    connect(m_password, &QLineEdit::textChanged, m_newPassword, &QLineEdit::setText);
    connect(button("BtPedeStatus"), &QPushButton::clicked, protocol,
            &ConfigProtocol::BtPedeStatusClick);
    connect(button("BtLer"), &QPushButton::clicked, protocol, &ConfigProtocol::BtLerClick);
    connect(button("BtDesbloqueio"), &QPushButton::clicked, protocol,
            &ConfigProtocol::BtDesbloqueioClick);
    connect(button("BtGravar"), &QPushButton::clicked, protocol, &ConfigProtocol::BtGravarClick);
    connect(button("BtReboot"), &QPushButton::clicked, protocol, &ConfigProtocol::BtRebootClick);
    connect(button("btEscreverArquivo"), &QPushButton::clicked, protocol,
            &ConfigProtocol::btEscreverArquivoClick);
    connect(button("BtDefault"), &QPushButton::clicked, this, &TfmTCPConfig::BtDefaultClick);
    connect(button("btnLog"), &QPushButton::clicked, this, &TfmTCPConfig::WriteConfigLog);
    connect(button("btAbrirArquivo"), &QPushButton::clicked, this,
            &TfmTCPConfig::btAbrirArquivoClick);
    connect(button("btLerArquivo"), &QPushButton::clicked, this, &TfmTCPConfig::btLerArquivoClick);

    const auto action = [this](const char *name) {
        return findChild<QAction *>(QLatin1String(name));
    };
    connect(action("Diretrio1"), &QAction::triggered, this, &TfmTCPConfig::Diretrio1Click);
    connect(action("Log1"), &QAction::triggered, this, &TfmTCPConfig::Log1Click);
    connect(action("AlterarSenha1"), &QAction::triggered, this, &TfmTCPConfig::AlterarSenha1Click);
    connect(action("LimparCaixa1"), &QAction::triggered, this, &TfmTCPConfig::LimparCaixa1Click);
    connect(action("UDPConfig1"), &QAction::triggered, this, [this] {
        if (m_links.udpConfig)
            m_links.udpConfig();
    });
    connect(action("TCPConfig1"), &QAction::triggered, this, [this] {
        if (m_links.termConfig)
            m_links.termConfig();
    });

    for (const TextField &field : RecordLayout::texts()) {
        QLineEdit *box = m_edits.value(field.name);
        // textChanged also fires when code calls setText, so ShowRecord, BtDefaultClick and
        // ClearForm store text bytes through this path as well.
        connect(box, &QLineEdit::textChanged, this,
                [this, &field, box] { textChanged(field, box); });
    }
    // A list's byte changes when the user picks an item or types; selections the
    // window makes itself leave the record alone.
    for (const ListField &field : RecordLayout::lists()) {
        QComboBox *list = m_lists.value(field.name);
        // activated and textEdited follow only the user, so setCurrentIndex calls made by code do
        // not store anything.
        connect(list, &QComboBox::activated, this,
                [this, &field, list] { listChanged(field, list); });
        connect(list->lineEdit(), &QLineEdit::textEdited, this,
                [this, &field, list] { listChanged(field, list); });
    }

    const auto check = [this](const char *name) {
        return findChild<QAbstractButton *>(QLatin1String(name));
    };
    connect(check("cbCom0"), &QAbstractButton::toggled, this, &TfmTCPConfig::cbCom0Click);
    connect(check("cbCom1"), &QAbstractButton::toggled, this, &TfmTCPConfig::cbCom1Click);
    connect(check("cbInterface2G"), &QAbstractButton::toggled, this,
            &TfmTCPConfig::cbInterface2GClick);
    connect(check("cbConexaoTCP"), &QAbstractButton::toggled, this,
            &TfmTCPConfig::cbConexaoTCPClick);
    // Only toggling on changes the mode. The false toggle of the button being left is ignored, so
    // a mode change stores exactly one value.
    const QList<std::pair<const char *, quint8>> modes{{"rbClient", RecordLayout::ModeClient},
                                                       {"rbServer", RecordLayout::ModeServer},
                                                       {"rbSystem", RecordLayout::ModeSystem}};
    for (const auto &[name, mode] : modes) {
        connect(check(name), &QAbstractButton::toggled, this, [this, mode = mode](bool on) {
            if (on)
                connectionModeClick(mode);
        });
    }
    const QList<std::pair<const char *, quint8>> protocols{
        {"HabVT100", RecordLayout::ProtocolVt100},
        {"HabQuorvel", RecordLayout::ProtocolQuorvel},
        {"HabTelNet", RecordLayout::ProtocolTelNet}};
    for (const auto &[name, value] : protocols) {
        connect(check(name), &QAbstractButton::toggled, this, [this, value = value](bool on) {
            if (on)
                protocolClick(value);
        });
    }
}

void TfmTCPConfig::textChanged(const TextField &field, QLineEdit *box)
{
    const QString text = box->text();
    if (field.name == QLatin1String("VLogin") || field.name == QLatin1String("VPassword")) {
        // These boxes hold lower case only; the change comes back through here.
        const QString lower = text.toLower();
        // For "AbC", setText("abc") re-enters this handler, which stores "abc". The return keeps
        // the upper-case text from being stored over it. The cursor is restored because setText
        // moves it to the end.
        if (lower != text) {
            const int cursor = box->cursorPosition();
            box->setText(lower);
            box->setCursorPosition(cursor);
            return;
        }
    }
    // The text is stored as Cp1252 bytes at the field's offset and width in the session's record.
    StoreTextField(m_session.configRecord, m_session.receivedCopy, m_session.loadingFlag,
                   field.offset, field.width, Cp1252::fromUnicode(text));
}

void TfmTCPConfig::listChanged(const ListField &field, QComboBox *list)
{
    if (field.numeric) {
        // Invalid numeric text is reported and the record byte is left unchanged.
        const std::optional<quint8> value = NumberByte(list->currentText());
        if (!value) {
            m_platform.prompts->message(
                QStringLiteral("'%1' is not a valid integer value").arg(list->currentText()),
                kConfigMessageCaption, Prompts::Icon::Error);
            return;
        }
        m_session.configRecord.set(field.offset, *value);
        return;
    }
    // A typed text that is not the chosen item leaves the list without a choice.
    const int index = list->currentIndex();
    // If item 1 is "100" and the user picks it, ListByte(1) is stored. If they then type "1000",
    // the index stays 1 but the text differs, so ListByte(-1) is stored.
    const bool picked = index >= 0 && list->currentText() == list->itemText(index);
    m_session.configRecord.set(field.offset, ListByte(picked ? index : -1));
}

void TfmTCPConfig::flagClicked(int offset, bool checked)
{
    m_session.configRecord.set(offset, checked ? 1 : 0);
}

void TfmTCPConfig::cbConexaoTCPClick(bool checked)
{
    // Checking TCP leaves the mode as it is. Unchecking it stores ModeNone and clears the mode
    // buttons; the handlers ignore those false toggles, so ModeNone stays.
    if (checked)
        return;
    m_session.configRecord.set(RecordLayout::kConnectionMode, RecordLayout::ModeNone);
    for (QAbstractButton *mode : m_modeGroup->buttons())
        uncheck(mode);
}

void TfmTCPConfig::connectionModeClick(quint8 mode)
{
    m_session.configRecord.set(RecordLayout::kConnectionMode, mode);
    // Login, password and CNPJ are sent only by a terminal in System mode.
    const bool system = mode == RecordLayout::ModeSystem;
    for (const char *name : {"VLogin", "VPassword", "VCNPJ"})
        m_edits.value(name)->setEnabled(system);
}

void TfmTCPConfig::protocolClick(quint8 protocol)
{
    m_session.configRecord.set(RecordLayout::kProtocol, protocol);
    // The VT-100 and TelNet buttons enable the key lists and the default printer; only TelNet
    // enables the TelNet connection box.
    const bool keys = protocol != RecordLayout::ProtocolQuorvel;
    for (const char *name : {"cbTeclaBackspace", "cbTeclaDel", "cbImpDefault"})
        m_lists.value(name)->setEnabled(keys);
    m_edits.value("edConTelNet")->setEnabled(protocol == RecordLayout::ProtocolTelNet);
}

void TfmTCPConfig::cbCom0Click(bool checked)
{
    // The flag is stored before the question. On "no", setChecked(false) re-enters this handler,
    // which stores 0 and disables the column; the return keeps the column from being enabled
    // afterwards.
    flagClicked(RecordLayout::kCom0, checked);
    // While a record is being loaded, no question is asked; the record's value is shown as it is.
    if (checked && !m_session.loadingFlag) {
        const bool sure = m_platform.prompts->askYesNo(
            QStringLiteral("Geralmente a Porta COM 0 é configurada como \"NÃO\"!\rTêm certeza "
                           "que deseja configurar como \"SIM\" e alterar suas configurações?"),
            QStringLiteral("Configuração"), Prompts::Icon::Information);
        if (!sure) {
            findChild<QCheckBox *>(QStringLiteral("cbCom0"))->setChecked(false);
            return;
        }
    }
    enableSerialColumn('0', checked);
}

void TfmTCPConfig::cbCom1Click(bool checked)
{
    flagClicked(RecordLayout::kCom1, checked);
    enableSerialColumn('1', checked);
}

void TfmTCPConfig::enableSerialColumn(char port, bool enabled)
{
    for (const QString &name : serialColumn(port))
        findChild<QWidget *>(name)->setEnabled(enabled);
}

void TfmTCPConfig::cbInterface2GClick(bool checked)
{
    // Checking the interface shows the three radio lists and their labels; unchecking hides them.
    // Their record bytes are not touched.
    flagClicked(RecordLayout::kRadio, checked);
    for (const QString &name : kRadioControls)
        findChild<QWidget *>(name)->setVisible(checked);
}

void TfmTCPConfig::uncheck(QAbstractButton *button)
{
    // An exclusive group keeps one button checked; let go of it for a moment.
    QButtonGroup *group = button->group();
    // A button outside any group, or in a non-exclusive group, is simply unchecked.
    const bool exclusive = group != nullptr && group->exclusive();
    if (exclusive)
        group->setExclusive(false);
    button->setChecked(false);
    if (exclusive)
        group->setExclusive(true);
}

// ---------------------------------------------------------------- record <-> form

void TfmTCPConfig::ShowRecord()
{
    // Steps run in the order ShowRecordSteps gives. Each Check step fires its toggle handler,
    // which may enable or hide controls that a later step fills.
    for (const ShowStep &step : ShowRecordSteps(m_session.configRecord)) {
        switch (step.kind) {
        case ShowStep::Kind::Text:
            m_edits.value(step.control)->setText(Cp1252::toUnicode(step.bytes));
            break;
        case ShowStep::Kind::List:
            m_lists.value(step.control)->setCurrentIndex(step.index);
            break;
        case ShowStep::Kind::Check: {
            // Unchecking goes through uncheck so that a radio button in an exclusive group can be
            // left with none checked.
            auto *button = findChild<QAbstractButton *>(step.control);
            if (step.checked)
                button->setChecked(true);
            else
                uncheck(button);
            break;
        }
        }
    }
}

void TfmTCPConfig::ClearForm()
{
    // Clearing a box emits textChanged, so its handler runs with empty text. Setting a list's
    // index to -1 emits no activated, so list bytes stay as they were. Unchecking buttons runs
    // their toggle handlers.
    for (QWidget *control : std::as_const(m_clearOrder)) {
        if (auto *box = qobject_cast<QLineEdit *>(control))
            box->clear();
        else if (auto *list = qobject_cast<QComboBox *>(control))
            list->setCurrentIndex(-1);
        else if (auto *button = qobject_cast<QAbstractButton *>(control))
            uncheck(button);
    }
}

// ---------------------------------------------------------------- ConfigView

QString TfmTCPConfig::terminalAddress() const
{
    return m_ipTerm->currentText();
}

QString TfmTCPConfig::currentPassword() const
{
    return m_password->text();
}

QString TfmTCPConfig::connectCaption() const
{
    return m_connect->text();
}

void TfmTCPConfig::setConnectCaption(const QString &caption)
{
    m_connect->setText(caption);
}

void TfmTCPConfig::setStatusLine(const QString &text)
{
    m_status->setText(text);
}

void TfmTCPConfig::setButtons(const ButtonStates &states)
{
    const QList<std::pair<const char *, std::optional<bool>>> buttons{
        {"BtPedeStatus", states.pedeStatus},
        {"BtLer", states.ler},
        {"BtDesbloqueio", states.desbloqueio},
        {"BtGravar", states.gravar},
        {"BtDefault", states.defaultButton},
        {"BtReboot", states.reboot},
        {"btnLog", states.log}};
    // A state without a value leaves its button as it is; only the buttons given a value change.
    for (const auto &[name, enabled] : buttons) {
        if (enabled)
            findChild<QPushButton *>(QLatin1String(name))->setEnabled(*enabled);
    }
}

void TfmTCPConfig::focusControl(const QString &name)
{
    if (auto *control = findChild<QWidget *>(name))
        control->setFocus();
}

void TfmTCPConfig::rememberTerminalAddress()
{
    const QString address = m_ipTerm->currentText();
    // An address already in the list keeps its place. A new one goes to the top and becomes
    // current, and then the whole list is saved.
    if (m_ipTerm->findText(address, Qt::MatchExactly) < 0) {
        m_ipTerm->insertItem(0, address);
        m_ipTerm->setCurrentIndex(0);
    }
    if (!m_settings)
        return;
    QStringList addresses;
    for (int i = 0; i < m_ipTerm->count(); ++i)
        addresses.append(m_ipTerm->itemText(i));
    // Failing to keep the list must not stop the connection; the next one tries again.
    (void)RecentAddresses::write(*m_settings, addresses);
}

QHash<QString, QString> TfmTCPConfig::editTexts() const
{
    QHash<QString, QString> texts;
    // Names from EditBoxNames without a matching box are skipped.
    for (const QString &name : EditBoxNames()) {
        if (auto *box = findChild<QLineEdit *>(name))
            texts.insert(name, box->text());
    }
    return texts;
}

void TfmTCPConfig::setEditText(const QString &name, const QString &text)
{
    if (auto *box = findChild<QLineEdit *>(name))
        box->setText(text);
}

void TfmTCPConfig::endPasswordChange()
{
    m_newPasswordLabel->setVisible(false);
    m_newPassword->setVisible(false);
    m_passwordLabel->setText(QStringLiteral("         Senha:"));
}

// ---------------------------------------------------------------- window handlers

void TfmTCPConfig::BtDefaultClick()
{
    // Controls first, in the table's order, so that check boxes and radio
    // buttons enable what they govern; lists store their bytes only when
    // their change handlers run, which is done for all of them at the end.
    for (const DefaultSetting &setting : DefaultSettings()) {
        if (QLineEdit *box = m_edits.value(setting.control)) {
            box->setText(setting.value);
        } else if (QComboBox *list = m_lists.value(setting.control)) {
            // findText returns -1 when the default text is not an item, which leaves the list with
            // no selection.
            list->setCurrentIndex(list->findText(setting.value, Qt::MatchExactly));
        } else if (auto *button = findChild<QAbstractButton *>(setting.control)) {
            // A value of "1" checks the button; any other value unchecks it.
            if (setting.value == QLatin1String("1"))
                button->setChecked(true);
            else
                uncheck(button);
        }
    }
    // Setting indexes above stores nothing, so each list's byte is stored here in RecordLayout
    // order. A numeric list whose text is not a number shows its error here.
    for (const ListField &field : RecordLayout::lists())
        listChanged(field, m_lists.value(field.name));
}

void TfmTCPConfig::AlterarSenha1Click()
{
    // Changing the password needs the current one, so the new-password box stays hidden until it
    // is filled in.
    if (m_password->text().isEmpty()) {
        m_platform.prompts->message(QStringLiteral("Digite a Senha Atual"), QStringLiteral("Aviso"),
                                    Prompts::Icon::Warning);
        m_password->setFocus();
        return;
    }
    m_passwordLabel->setText(QStringLiteral("Senha Atual:"));
    m_newPasswordLabel->setVisible(true);
    m_newPassword->setVisible(true);
    m_newPassword->setFocus();
}

void TfmTCPConfig::LimparCaixa1Click()
{
    // The saved list is cleared even when clearing it fails, and then the box loses its items and
    // its typed text.
    if (m_settings)
        (void)RecentAddresses::clear(*m_settings);
    m_ipTerm->clear();
    m_ipTerm->clearEditText();
}

QString TfmTCPConfig::programFolder() const
{
    return m_platform.folders.program;
}

void TfmTCPConfig::Diretrio1Click()
{
    m_platform.desktop->openFolder(programFolder());
}

void TfmTCPConfig::Log1Click()
{
    // The log is looked up without regard to case, because its name may be written in any case.
    const QString log = ConfigLog::findIgnoringCase(programFolder(), QStringLiteral("LogCfg.txt"));
    if (log.isEmpty()) {
        m_platform.prompts->message(QStringLiteral("Arquivo LogCfg.txt não localizado!"),
                                    QStringLiteral("Aviso"), Prompts::Icon::Warning);
        return;
    }
    m_platform.desktop->openFile(log);
}

void TfmTCPConfig::showFileError()
{
    m_platform.prompts->message(
        QStringLiteral("Erro ao escrever no arquivo de configuração em:\r") + programFolder(),
        QStringLiteral("Erro"), Prompts::Icon::Error);
}

void TfmTCPConfig::WriteConfigLog()
{
    ConfigLog::Form form;
    // Walks the controls in creation order: box texts, list items that were actually picked, and
    // the names of checked buttons. A list with typed text is left out.
    for (QWidget *control : std::as_const(m_clearOrder)) {
        if (auto *box = qobject_cast<QLineEdit *>(control)) {
            form.texts.insert(box->objectName(), box->text());
        } else if (auto *list = qobject_cast<QComboBox *>(control)) {
            // Only a picked item counts; typed text is no selection.
            const int index = list->currentIndex();
            if (index >= 0 && list->currentText() == list->itemText(index))
                form.texts.insert(list->objectName(), list->itemText(index));
        } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
            if (button->isChecked())
                form.checked.insert(button->objectName());
        }
    }
    const QDateTime now =
        m_platform.clock != nullptr ? m_platform.clock->now() : QDateTime::currentDateTime();
    const std::optional<QStringList> entry = ConfigLog::entry(form, now);
    // Both an entry that could not be built and a failed append show the same file error.
    if (!entry || !ConfigLog::append(programFolder(), *entry)) {
        showFileError();
        return;
    }
    setStatusLine(QStringLiteral("Log de configuração gerado com sucesso!"));
}

void TfmTCPConfig::btAbrirArquivoClick()
{
    const std::optional<QString> chosen =
        m_platform.prompts->openFile(LogoFile::kFilter, programFolder());
    if (!chosen)
        return;
    // The chosen path is kept even if saving it fails, but the label and the read button change
    // only after a successful save.
    m_logoPath = *chosen;
    if (!m_settings || !LogoFile::writePath(*m_settings, m_logoPath)) {
        showFileError();
        return;
    }
    m_logoPathLabel->setText(m_logoPath);
    findChild<QPushButton *>(QStringLiteral("btLerArquivo"))->setEnabled(true);
}

void TfmTCPConfig::btLerArquivoClick()
{
    // A missing file reads nothing and changes nothing in the record, yet the write button below
    // is still enabled.
    if (QFileInfo::exists(m_logoPath)) {
        const LogoFile::Values logo = LogoFile::read(m_logoPath);
        // What was read before a fault stays in the record.
        m_session.configRecord.write(LogoFile::kRecordOffset, logo.bytes);
        if (!logo.complete) {
            m_platform.prompts->message(QStringLiteral("Não foi possível lêr o arquivo!"),
                                        kConfigMessageCaption, Prompts::Icon::None);
        }
    }
    findChild<QPushButton *>(QStringLiteral("btEscreverArquivo"))->setEnabled(true);
}
