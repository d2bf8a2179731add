/*
 * Builds the terminal window's widgets and forwards their events to a ConfigTerminal child. That
 * child's signals in turn update the screen text, the context menu, the font, the focus, the
 * connect tooltip and the ping icon. Keys go through an event filter on a hidden line edit behind
 * the screen: each typed character is sent to the terminal and the edit keeps nothing. On close,
 * the terminal's close step runs first.
 */
#include "netconfig/tfm_config_term.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kScreenFontSize = 14;

QToolButton *makeButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}

} // namespace

TfmConfigTerm::TfmConfigTerm(const Platform &platform, ConfigTermState &state, QWidget *parent)
    : QWidget(parent, Qt::Window),
      m_terminal(new ConfigTerminal(platform, state, state.fourthVendorPrefix, this))
{
    setObjectName(QStringLiteral("fmConfigTerm"));
    setWindowTitle(QStringLiteral("Quorvel Tecnologia - Configuração Terminal"));
    setAttribute(Qt::WA_DeleteOnClose);
    buildWidgets();
    connectSignals();
    // The view, connect hint and ping icon are set directly here, since no signal has fired yet.
    showView(m_terminal->view());
    showConnectHint(false);
    showPingState(false);
}

TfmConfigTerm::~TfmConfigTerm() = default;

void TfmConfigTerm::buildWidgets()
{
    auto *tools = new QHBoxLayout;
    m_edEndIP = new QComboBox(this);
    m_edEndIP->setObjectName(QStringLiteral("edEndIP"));
    m_edEndIP->setEditable(true);
    // NoInsert keeps typed addresses out of the list, so entries come only from addAddress.
    m_edEndIP->setInsertPolicy(QComboBox::NoInsert);
    m_edEndIP->setMinimumContentsLength(15);
    tools->addWidget(m_edEndIP);

    m_tbConectar = makeButton(this, QStringLiteral("tbConectar"), QStringLiteral("Conectar"));
    m_tbConectar->setIcon(style()->standardIcon(QStyle::SP_DriveNetIcon));
    m_tbPing = makeButton(this, QStringLiteral("tbPing"), QStringLiteral("Ping"));
    m_tbPing->setToolTip(QStringLiteral("Comando PING"));
    m_speedButton2 = makeButton(this, QStringLiteral("SpeedButton2"), QStringLiteral("TCP Config"));
    m_speedButton3 = makeButton(this, QStringLiteral("SpeedButton3"), QStringLiteral("UDP Config"));
    for (QToolButton *button : {m_tbConectar, m_tbPing, m_speedButton2, m_speedButton3})
        tools->addWidget(button);
    tools->addStretch();

    // The key catcher sits behind the screen: it holds the focus so every key
    // goes to the terminal, while the user sees only the screen.
    auto *screenArea = new QWidget(this);
    auto *stack = new QGridLayout(screenArea);
    stack->setContentsMargins(0, 0, 0, 0);
    m_edSendChar = new QLineEdit(screenArea);
    m_edSendChar->setObjectName(QStringLiteral("edSendChar"));
    m_reProcessa = new QTextEdit(screenArea);
    m_reProcessa->setObjectName(QStringLiteral("reProcessa"));
    m_reProcessa->setReadOnly(true);
    // NoFocus stops clicks on the screen from taking the focus away from the hidden key catcher.
    m_reProcessa->setFocusPolicy(Qt::NoFocus);
    m_reProcessa->setLineWrapMode(QTextEdit::NoWrap);
    // The screen has no context menu until the terminal attaches the update menu through
    // updateMenuAttached.
    m_reProcessa->setContextMenuPolicy(Qt::NoContextMenu);
    m_reProcessa->setStyleSheet(QStringLiteral("QTextEdit { background: black; color: white; }"));
    QFont font(QStringLiteral("Monospace"));
    font.setStyleHint(QFont::TypeWriter);
    font.setBold(true);
    font.setPointSize(kScreenFontSize);
    m_reProcessa->setFont(font);
    stack->addWidget(m_edSendChar, 0, 0);
    stack->addWidget(m_reProcessa, 0, 0);
    // Both widgets share cell 0,0. lower() puts the edit under the screen, so it is covered but
    // can still take the focus.
    m_edSendChar->lower();

    m_pmUpdate = new QMenu(this);
    m_pmUpdate->setObjectName(QStringLiteral("pmUpdate"));
    QAction *update = m_pmUpdate->addAction(QStringLiteral("Update"));
    update->setObjectName(QStringLiteral("Update1"));
    // The menu's only action goes straight to the terminal's update answer.
    connect(update, &QAction::triggered, m_terminal, &ConfigTerminal::Update1Click);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(screenArea, 1);
    resize(1180, 260);
}

void TfmConfigTerm::connectSignals()
{
    connect(m_edEndIP, &QComboBox::currentTextChanged, m_terminal, &ConfigTerminal::setAddress);
    // Enter in the address box connects, unless the box is empty.
    connect(m_edEndIP->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        if (!m_edEndIP->currentText().isEmpty())
            m_terminal->tbConectarClick();
    });
    connect(m_tbConectar, &QToolButton::clicked, m_terminal, &ConfigTerminal::tbConectarClick);
    connect(m_tbPing, &QToolButton::clicked, m_terminal, &ConfigTerminal::tbPingClick);
    connect(m_speedButton2, &QToolButton::clicked, this, &TfmConfigTerm::tcpConfigRequested);
    connect(m_speedButton3, &QToolButton::clicked, this, &TfmConfigTerm::udpConfigRequested);
    // Fires only while attachUpdateMenu has set CustomContextMenu.
    connect(m_reProcessa, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_pmUpdate->popup(m_reProcessa->mapToGlobal(pos)); });

    connect(m_terminal, &ConfigTerminal::viewChanged, this, &TfmConfigTerm::showView);
    connect(m_terminal, &ConfigTerminal::updateMenuAttached, this,
            &TfmConfigTerm::attachUpdateMenu);
    connect(m_terminal, &ConfigTerminal::fontSizeReset, this, &TfmConfigTerm::resetFontSize);
    connect(m_terminal, &ConfigTerminal::focusRequested, this, &TfmConfigTerm::moveFocus);
    connect(m_terminal, &ConfigTerminal::activeChanged, this, &TfmConfigTerm::showConnectHint);
    connect(m_terminal, &ConfigTerminal::pingStateChanged, this, &TfmConfigTerm::showPingState);

    m_edSendChar->installEventFilter(this);
    // Mouse presses arrive at the text edit's viewport, not at the text edit itself, so the filter
    // goes there.
    m_reProcessa->viewport()->installEventFilter(this);
}

bool TfmConfigTerm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edSendChar && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Tab keeps moving the focus between the window's controls.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            return false;
        // A key with no text, such as an arrow or F-key, sends nothing but is still swallowed.
        for (const QChar ch : key->text())
            m_terminal->edSendCharKeyPress(ch);
        return true; // the edit never keeps what is typed
    }
    // Any press on the screen is reported, and the press is still passed on.
    if (watched == m_reProcessa->viewport() && event->type() == QEvent::MouseButtonPress)
        m_terminal->reProcessaMouseDown();
    return QWidget::eventFilter(watched, event);
}

void TfmConfigTerm::closeEvent(QCloseEvent *event)
{
    // The terminal's close step runs first; the base handler then accepts the close.
    m_terminal->FormCloseQuery();
    QWidget::closeEvent(event);
}

void TfmConfigTerm::addAddress(const QString &address)
{
    m_edEndIP->addItem(address);
}

bool TfmConfigTerm::selectAddress(const QString &address)
{
    const int index = m_edEndIP->findText(address, Qt::MatchExactly);
    if (index < 0)
        return false;
    m_edEndIP->setCurrentIndex(index);
    return true;
}

void TfmConfigTerm::selectFirstAddress()
{
    if (m_edEndIP->count() > 0)
        m_edEndIP->setCurrentIndex(0);
}

void TfmConfigTerm::showView(const QStringList &lines)
{
    // All text is replaced each time, with the lines joined by newlines.
    m_reProcessa->setPlainText(lines.join(QLatin1Char('\n')));
}

void TfmConfigTerm::attachUpdateMenu(bool attached)
{
    m_reProcessa->setContextMenuPolicy(attached ? Qt::CustomContextMenu : Qt::NoContextMenu);
}

void TfmConfigTerm::resetFontSize()
{
    QFont font = m_reProcessa->font();
    font.setPointSize(kScreenFontSize);
    m_reProcessa->setFont(font);
}

void TfmConfigTerm::moveFocus(ConfigTerminal::Focus target)
{
    if (target == ConfigTerminal::Focus::SendChar)
        m_edSendChar->setFocus();
    else
        m_edEndIP->setFocus();
}

void TfmConfigTerm::showConnectHint(bool active)
{
    m_tbConectar->setToolTip(active ? QStringLiteral("Desconectar...")
                                    : QStringLiteral("Conectar..."));
}

void TfmConfigTerm::showPingState(bool running)
{
    // Image 1 while ready, image 2 while a series runs.
    m_tbPing->setProperty("imageIndex", running ? 2 : 1);
    // imageIndex is a dynamic property that only records 1 or 2; the icon set here is what the
    // user sees.
    m_tbPing->setIcon(
        style()->standardIcon(running ? QStyle::SP_BrowserReload : QStyle::SP_MediaPlay));
}
