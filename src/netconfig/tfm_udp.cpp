/*
 * Builds the UDP configuration dialog and splits its work between two helpers that share the
 * widget set m_w. UdpAddressing handles the MAC and address fields, the send buttons, the ping
 * panel, Timer1 and the TCP client socket; TerminalFinder runs the network sweep on Timer2. The
 * window owns the UDP socket bound in the constructor and the shared WindowPing, and keeps a
 * parentless ARP window whose picks fill the MAC and address fields. A close may be put off: if
 * the addressing refuses it, its closeWaitOver signal sets m_closeWaitOver and closes again.
 */
#include "netconfig/tfm_udp.h"

#include "netconfig/arp_window_listing.h"
#include "netconfig/key_filter.h"
#include "netconfig/ping_panel.h"
#include "netconfig/terminal_finder.h"
#include "netconfig/tfm_arp.h"
#include "netconfig/thrd_find_term.h"
#include "netconfig/udp_addressing.h"
#include "netconfig/udp_fields_check.h"
#include "netconfig/window_ping.h"
#include "network/address_text.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kAddressLength = 15;
constexpr int kPortLength = 4;
constexpr int kWifiLength = 15;
constexpr int kLastHost = 254;

template <typename T> T *named(T *widget, const char *name)
{
    // connectHandlers looks buttons up by these names, so the two must match.
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLineEdit *lineEdit(QWidget *parent, const char *name, int maxLength, const QString &hint = {})
{
    auto *edit = named(new QLineEdit(parent), name);
    edit->setMaxLength(maxLength);
    edit->setToolTip(hint);
    return edit;
}

QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QString &hint)
{
    auto *b = named(new QPushButton(caption, parent), name);
    b->setToolTip(hint);
    return b;
}

} // namespace

// The ping service is a shared_ptr because the finder and its sweep thread hold it too.
TfmUDP::TfmUDP(Setup setup, UdpWindowState &state, QWidget *parent)
    : QWidget(parent, Qt::Dialog), m_setup(std::move(setup)),
      m_ping(std::make_shared<WindowPing>(*m_setup.platform.icmp))
{
    setObjectName(QStringLiteral("fmUDP"));
    setWindowTitle(QStringLiteral("Quorvel Tecnologia - Configuração UDP"));
    setAttribute(Qt::WA_DeleteOnClose);
    // buildUi fills m_w first. TerminalFinder keeps a copy of the widget set, so the widgets must
    // exist before the helpers are made.
    buildUi();
    m_clientSocket1.setObjectName(QStringLiteral("ClientSocket1"));
    // Sends only: an ephemeral port, broadcasts allowed (Qt sets SO_BROADCAST).
    m_udp.bind(QHostAddress(QHostAddress::AnyIPv4), 0);

    m_addressing = new UdpAddressing(
        UdpAddressing::Parts{m_w, state, *m_ping, m_udp, m_clientSocket1, *m_setup.platform.host,
                             m_setup.prefixes, m_setup.localAddresses, m_setup.pelmoraFolder},
        this);
    m_finder = new TerminalFinder(m_w, m_ping, *m_setup.platform.prompts, this);
    connectHandlers();
    // The ARP window is built last; its pick callback captures this and writes into m_w's fields.
    m_arp = makeArpWindow();
}

TfmUDP::~TfmUDP()
{
    // The ARP window has no parent, so the dialog deletes it itself.
    delete m_arp.data();
}

TfmARP *TfmUDP::makeArpWindow()
{
    const Platform &p = m_setup.platform;
    return new TfmARP(*p.host, m_setup.prefixes, m_setup.localAddresses,
                      [this](const PickedArpLine &picked) { pickTerminal(picked); });
}

void TfmUDP::buildUi()
{
    m_w.form = this;
    m_w.Label1 = named(new QLabel(QStringLiteral("MAC Address"), this), "Label1");
    m_w.edMAC = lineEdit(this, "edMAC", kMacDigits,
                         QStringLiteral("Endereço físico da placa de rede do  Microterminal."));
    m_w.edIPLOCAL = lineEdit(this, "edIPLOCAL", kAddressLength,
                             QStringLiteral("Endereço IP do Microterminal."));
    m_w.edPORTAL = lineEdit(this, "edPORTAL", kPortLength,
                            QStringLiteral("Porta de conexão do Microterminal."));
    m_w.edPORTAL->setText(QStringLiteral("1001"));
    m_w.cbIP_Remoto = named(new QComboBox(this), "cbIP_Remoto");
    m_w.cbIP_Remoto->setEditable(true);
    m_w.edPORTAR =
        lineEdit(this, "edPORTAR", kPortLength, QStringLiteral("Porta de conexão do sistema."));
    m_w.edPORTAR->setText(QStringLiteral("1001"));
    m_w.edMASK = lineEdit(this, "edMASK", kAddressLength);
    m_w.cbGATEWAY = named(new QComboBox(this), "cbGATEWAY");
    m_w.cbGATEWAY->setEditable(true);
    m_w.edSSID = lineEdit(this, "edSSID", kWifiLength);
    m_w.edSenha = lineEdit(this, "edSenha", kWifiLength);

    // Refused keys are blocked only on press, so their release still reaches edMACKeyUp through
    // the dialog's own filter.
    m_w.edMAC->installEventFilter(KeyFilter::hexKeys(this));
    m_w.edMAC->installEventFilter(this); // key release moves on after 12 digits
    m_w.edIPLOCAL->installEventFilter(KeyFilter::addressKeys(this));
    m_w.edIPLOCAL->installEventFilter(this); // entering puts the caret at the end
    m_w.edMASK->installEventFilter(KeyFilter::addressKeys(this));
    m_w.edPORTAL->installEventFilter(KeyFilter::digitKeys(this));
    m_w.edPORTAR->installEventFilter(KeyFilter::digitKeys(this));

    auto *btIP_MAC = button(this, "btIP_MAC", QStringLiteral("IP + MAC"),
                            QStringLiteral("Configuração Boradcast por IP e MAC"));
    auto *btTCP =
        button(this, "btTCP", QStringLiteral("TCP"), QStringLiteral("Configuração por  TCP-IP"));
    auto *btBroadcast = button(this, "btBroadcast", QStringLiteral("Broadcast"),
                               QStringLiteral("Configuração por Broadcast"));
    auto *btArp = button(this, "btArp", QStringLiteral("ARP"), QStringLiteral("Gera arquivo ARP"));
    m_w.pnPing = named(new PingPanel(this), "pnPing");
    m_w.pnPing->setMinimumSize(60, 24);

    m_w.sbFind = named(new QToolButton(this), "sbFind");
    m_w.sbFind->setText(QStringLiteral("Localizar"));
    m_w.sbCancelFind = named(new QToolButton(this), "sbCancelFind");
    m_w.sbCancelFind->setText(QStringLiteral("Cancelar"));
    m_w.cbRede = named(new QCheckBox(this), "cbRede");
    // Checked by default, so a new dialog sweeps the whole network, .1 to .254.
    m_w.cbRede->setChecked(true);
    m_w.ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    // The range 0..254 matches the highest host number a sweep covers.
    m_w.ProgressBar1->setRange(0, kLastHost);
    m_w.ProgressBar1->setValue(0);
    m_w.ProgressBar1->setTextVisible(false);
    auto *speedButton1 = named(new QToolButton(this), "SpeedButton1");
    speedButton1->setText(QStringLiteral("TCP Config"));
    auto *speedButton2 = named(new QToolButton(this), "SpeedButton2");
    speedButton2->setText(QStringLiteral("Term Config"));

    m_w.Memo1 = named(new QPlainTextEdit(this), "Memo1");
    m_w.Memo1->setReadOnly(true);
    auto *statusBar = named(new QStatusBar(this), "StatusBar1");
    statusBar->setSizeGripEnabled(false);
    statusBar->addWidget(new QLabel(QStringLiteral("Status:"), statusBar));
    m_w.statusText = named(new QLabel(statusBar), "StatusText");
    statusBar->addWidget(m_w.statusText, 1);

    m_w.Timer1 = named(new QTimer(this), "Timer1");
    m_w.Timer1->setSingleShot(false);
    m_w.Timer2 = named(new QTimer(this), "Timer2");

    auto *grid = new QGridLayout;
    int row = 0;
    // addRow puts a caption in column 0, the field in column 1 and an optional extra in column 2,
    // then moves to the next row. The MAC row is laid out by hand above it, since its caption is
    // the named Label1.
    const auto addRow = [&](const QString &label, QWidget *field, QWidget *extra = nullptr) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(field, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    };
    grid->addWidget(m_w.Label1, row, 0);
    grid->addWidget(m_w.edMAC, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("(Preencher campo com 12 dígitos)"), this), row, 2);
    ++row;
    addRow(QStringLiteral("IP Local"), m_w.edIPLOCAL);
    addRow(QStringLiteral("Porta Local"), m_w.edPORTAL);
    addRow(QStringLiteral("IP Remoto"), m_w.cbIP_Remoto);
    addRow(QStringLiteral("Porta Remota"), m_w.edPORTAR);
    addRow(QStringLiteral("Mascara de Rede"), m_w.edMASK);
    addRow(QStringLiteral("Gateway"), m_w.cbGATEWAY);
    addRow(QStringLiteral("SSID"), m_w.edSSID);
    addRow(QStringLiteral("Senha"), m_w.edSenha);

    auto *buttons = new QHBoxLayout;
    for (QWidget *w :
         std::initializer_list<QWidget *>{btIP_MAC, btTCP, btBroadcast, btArp, m_w.pnPing})
        buttons->addWidget(w);
    auto *find = new QHBoxLayout;
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_w.sbFind, m_w.sbCancelFind, m_w.cbRede,
                                          m_w.ProgressBar1, speedButton1, speedButton2})
        find->addWidget(w);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addLayout(find);
    layout->addWidget(m_w.Memo1, 1);
    layout->addWidget(statusBar);
}

void TfmUDP::connectHandlers()
{
    UdpAddressing *a = m_addressing;
    TerminalFinder *f = m_finder;
    // findChild searches all descendants by object name. Connecting with this as context ends the
    // connections when the dialog is destroyed.
    const auto click = [this](const char *name, auto handler) {
        auto *b = findChild<QAbstractButton *>(QLatin1String(name));
        connect(b, &QAbstractButton::clicked, this, handler);
    };
    click("btIP_MAC", [a] { a->btIP_MACClick(); });
    click("btBroadcast", [a] { a->btBroadcastClick(); });
    click("btTCP", [a] { a->btTCPClick(); });
    click("btArp", [this] { btArpClick(); });
    click("SpeedButton1", [this] { SpeedButton1Click(); });
    click("SpeedButton2", [this] { SpeedButton2Click(); });
    click("sbFind", [f] { f->sbFindClick(); });
    click("sbCancelFind", [f] { f->sbCancelFindClick(); });
    click("cbRede", [f] { f->cbRedeClick(); });
    connect(m_w.pnPing, &PingPanel::clicked, a, &UdpAddressing::pnPingClick);
    connect(m_w.Timer1, &QTimer::timeout, a, &UdpAddressing::Timer1Timer);
    connect(m_w.Timer2, &QTimer::timeout, f, &TerminalFinder::Timer2Timer);
    // activated fires only when the user picks an entry, not when code changes the text.
    connect(m_w.cbIP_Remoto, &QComboBox::activated, a, [a] { a->cbIP_RemotoClick(); });
    // textChanged also fires on a setText from code, such as the one in pickTerminal.
    connect(m_w.edMAC, &QLineEdit::textChanged, a, [a] { a->edMACChange(); });
    connect(&m_clientSocket1, &QTcpSocket::connected, a, &UdpAddressing::ClientSocket1Connect);
    connect(&m_clientSocket1, &QTcpSocket::errorOccurred, a, &UdpAddressing::ClientSocket1Error);
    // A close that was put off in closeEvent ends here.
    connect(a, &UdpAddressing::closeWaitOver, this, &TfmUDP::finishClose);
}

bool TfmUDP::eventFilter(QObject *watched, QEvent *event)
{
    // Runs on every key release in the MAC box, including refused keys and keys that only move the
    // caret.
    if (watched == m_w.edMAC && event->type() == QEvent::KeyRelease)
        m_addressing->edMACKeyUp();
    if (watched == m_w.edIPLOCAL && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, m_w.edIPLOCAL, [e = m_w.edIPLOCAL] { e->end(false); });
    return QWidget::eventFilter(watched, event);
}

void TfmUDP::OpenUdpWindow(const QString &ip, const QString &mac)
{
    m_addressing->OpenUdpWindow(ip, mac);
}

void TfmUDP::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TfmUDP::FormActivate()
{
    m_addressing->FormActivate();
}

void TfmUDP::btArpClick()
{
    // Built again when m_arp is null.
    if (!m_arp)
        m_arp = makeArpWindow();
    m_arp->show();
    m_arp->raise();
    m_arp->activateWindow();
}

void TfmUDP::SpeedButton1Click()
{
    // Either callback may be unset, and the button then does nothing.
    if (m_setup.tcpConfig)
        m_setup.tcpConfig();
}

void TfmUDP::SpeedButton2Click()
{
    if (m_setup.configTerm)
        m_setup.configTerm();
}

void TfmUDP::pickTerminal(const PickedArpLine &picked)
{
    // An empty field in the picked line leaves the matching edit as it was.
    if (!picked.ip.isEmpty())
        m_w.edIPLOCAL->setText(picked.ip);
    if (!picked.mac.isEmpty())
        m_w.edMAC->setText(picked.mac);
    // LocalAddressFor works from the edit's current text, whether or not the pick changed it, and
    // the PC's local addresses.
    const QString local = LocalAddressFor(m_w.edIPLOCAL->text(), m_setup.localAddresses);
    setComboText(m_w.cbIP_Remoto, local);
}

void TfmUDP::closeEvent(QCloseEvent *event)
{
    // Second pass, after closeWaitOver: the close is accepted without repeating the close steps.
    if (m_closeWaitOver) {
        event->accept();
        return;
    }
    // The sweep is only asked to stop here; the finder's destructor waits for its thread.
    m_finder->stop();
    if (m_arp)
        m_arp->close();
    // The ARP window is deleted even when the close is then put off.
    delete m_arp.data();
    // true means close now. false means the addressing still has work and will emit closeWaitOver
    // later.
    if (m_addressing->FormCloseQuery()) {
        event->accept();
        return;
    }
    // Closed for good when the addressing's wait is over (closeWaitOver).
    event->ignore();
}

void TfmUDP::finishClose()
{
    // Set before close() so the re-entered closeEvent takes its first branch.
    m_closeWaitOver = true;
    close();
}
