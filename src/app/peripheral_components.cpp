/*
 * Builds the peripheral-test objects over the main window's widgets and wires buttons, menu items,
 * the peripheral timer and keys to them. The constructor makes a CommandConsole, an OutputControl
 * and a DisplayTests that share one MainPeripheralView, the server and the platform services. It
 * then sets the message handler's Balança hook and connects the widgets. Key presses in the
 * command box and in the memo pass through KeyFilter objects. These turn each press into a
 * character code and let the console claim it before shortcuts and the widget's own handling.
 */
#include "app/peripheral_components.h"

#include "app/main_menu.h"
#include "app/typed_text.h"
#include "peripherals/command_console.h"
#include "peripherals/display_tests.h"
#include "peripherals/output_control.h"
#include "platform/platform.h"
#include "server/message_handler.h"
#include "server/terminal_server.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// The character code a key press stands for, as the console sees keys: Enter
// 13, Esc 27, and the control keys by their codes even where the platform
// gives no text for them.
int keyCode(const QKeyEvent &event)
{
    // With Ctrl held, Enter gives 10 instead of 13 and Backspace gives 127 instead of 8.
    const bool ctrl = event.modifiers().testFlag(Qt::ControlModifier);
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return ctrl ? 10 : 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return ctrl ? 127 : 8;
    // A letter gives a control code only while Ctrl is held. Without Ctrl it breaks out to the
    // typed-text path below.
    case Qt::Key_E:
        if (ctrl)
            return 5;
        break;
    case Qt::Key_G:
        if (ctrl)
            return 7;
        break;
    case Qt::Key_J:
        if (ctrl)
            return 10;
        break;
    default:
        break;
    }
    // Any other key uses its typed text. Text of exactly one character gives that character's code
    // unit, and any other length gives 0, which the handler then receives as the key.
    const QString text = TypedText(event);
    return text.size() == 1 ? text.at(0).unicode() : 0;
}

// Hands key presses to a handler that says whether it took them; keys it
// takes are also claimed before menu shortcuts see them (Ctrl+E in the
// console box is a byte, not "Display Echo").
class KeyFilter final : public QObject
{
public:
    explicit KeyFilter(std::function<bool(int key, bool probe)> handler)
        : m_handler(std::move(handler))
    {
    }

protected:
    // ShortcutOverride arrives before shortcuts are matched. Accepting it for a key the handler
    // would take (probe true) stops a menu shortcut such as Ctrl+E from firing. The KeyPress that
    // follows is then acted on (probe false), and returning true keeps the widget from handling
    // that key itself.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            if (m_handler(keyCode(*static_cast<QKeyEvent *>(event)), true)) {
                event->accept();
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            if (m_handler(keyCode(*static_cast<QKeyEvent *>(event)), false))
                return true;
        }
        // Events the handler declines go on to the base filter, so the widget handles them as
        // usual.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(int, bool)> m_handler;
};

// These are the codes the console claims ahead of shortcuts: 5 for Ctrl+E, 7 for Ctrl+G, 10 for
// Ctrl+J or Ctrl+Enter, 27 for Esc and 127 for Ctrl+Backspace.
bool consoleTakes(int key)
{
    return key == 5 || key == 7 || key == 10 || key == 27 || key == 127;
}

} // namespace

// m_view is the one view shared by all three objects. The lambda given to the console calls
// m_display, which is made after the console, so that lambda must not run before the constructor
// has made m_display.
PeripheralComponents::PeripheralComponents(Parts parts) : m_view(parts.widgets)
{
    const Platform &platform = parts.platform;
    m_console = std::make_unique<CommandConsole>(CommandConsole::Parts{
        parts.server, m_view, parts.serverView, *platform.prompts, *platform.desktop,
        platform.folders.program, [this] { m_display->BtEnviaClick(); }});
    m_outputs = std::make_unique<OutputControl>(
        OutputControl::Parts{parts.server, m_view, parts.session, parts.messages.state(),
                             parts.tmPeriferico, *platform.prompts});
    m_display = std::make_unique<DisplayTests>(DisplayTests::Parts{
        parts.server, parts.serverView, m_view, parts.session, *m_console, *m_outputs,
        parts.tmPeriferico, *platform.prompts, parts.settings, *platform.clock});
    // A lone CR from a terminal with "Balança" ticked is a click on "Enviar".
    parts.messages.hooks().BtEnviaClick = [this] { m_display->BtEnviaClick(); };
    connectWidgets(parts.menu, parts.tmPeriferico, parts.widgets.cbProtocolo,
                   parts.widgets.mmDados);
}

PeripheralComponents::~PeripheralComponents() = default;

void PeripheralComponents::connectWidgets(const MainMenu &menu, QTimer &tmPeriferico,
                                          QCheckBox *cbProtocolo, QPlainTextEdit *mmDados)
{
    // Every connection uses the panel's widget as context, so each one ends when that widget is
    // destroyed. The captured pointers refer to objects this instance owns.
    const PeripheralPanel &p = m_view.widgets().panel;
    DisplayTests *display = m_display.get();
    OutputControl *outputs = m_outputs.get();
    CommandConsole *console = m_console.get();
    QObject *context = p.widget;

    QObject::connect(p.BtEnvia, &QPushButton::clicked, context,
                     [display] { display->BtEnviaClick(); });
    QObject::connect(p.btLimpaDisplay, &QPushButton::clicked, context,
                     [display] { display->btLimpaDisplayClick(); });
    // Both timer boxes go to one handler, which is told which box fired through PeriodicBox and is
    // given the box's new tick state.
    QObject::connect(p.cbTimerDisplay, &QCheckBox::clicked, context, [display](bool ticked) {
        display->cbTimerDisplayClick(DisplayTests::PeriodicBox::Display, ticked);
    });
    QObject::connect(p.cbTimerSerial, &QCheckBox::clicked, context, [display](bool ticked) {
        display->cbTimerDisplayClick(DisplayTests::PeriodicBox::Serial, ticked);
    });
    QObject::connect(&tmPeriferico, &QTimer::timeout, context,
                     [display] { display->tmPerifericoTimer(); });
    QObject::connect(menu.TestePerifrico1, &QAction::triggered, context,
                     [display] { display->TestePerifrico1Click(); });
    QObject::connect(p.cbCOM0, &QCheckBox::clicked, context, [display] { display->cbCOM0Click(); });

    const std::pair<QPushButton *, void (OutputControl::*)()> buttons[] = {
        {p.btVermelho, &OutputControl::btVermelhoClick}, {p.btVerde, &OutputControl::btVerdeClick},
        {p.btAmarelo, &OutputControl::btAmareloClick},   {p.btLilas, &OutputControl::btLilasClick},
        {p.btAcende, &OutputControl::btAcendeClick},     {p.btApaga, &OutputControl::btApagaClick}};
    // handler = handler copies the member-function pointer into the lambda, because a structured
    // binding cannot be captured directly before C++20.
    for (const auto &[button, handler] : buttons) {
        QObject::connect(button, &QPushButton::clicked, context,
                         [outputs, handler = handler] { (outputs->*handler)(); });
    }
    QObject::connect(p.cbKit, &QCheckBox::clicked, context, [outputs] { outputs->cbKitClick(); });
    QObject::connect(cbProtocolo, &QCheckBox::clicked, context,
                     [outputs] { outputs->cbProtocoloClick(); });

    const std::pair<QAction *, void (CommandConsole::*)()> items[] = {
        {p.Abrir1, &CommandConsole::Abrir1Click},
        {p.Carregar1, &CommandConsole::Carregar1Click},
        {p.ExcluirLista1, &CommandConsole::ExcluirLista1Click},
        {p.LimparLista1, &CommandConsole::LimparLista1Click},
        {p.SalvarLista1, &CommandConsole::SalvarLista1Click},
        {p.Chr1, &CommandConsole::Chr1Click},
        {p.CHAR21, &CommandConsole::CHAR21Click},
        {p.ESC1, &CommandConsole::ESC1Click},
        {p.Cr1, &CommandConsole::Cr1Click},
        {p.CrLf1, &CommandConsole::CrLf1Click},
        {p.ESCHESCH1, &CommandConsole::ESCHESCH1Click},
        {p.ESCLCHLC1, &CommandConsole::ESCLCHLC1Click},
        {p.ESC4i1, &CommandConsole::ESC4i1Click},
        {p.ESC5i1, &CommandConsole::ESC5i1Click}};
    for (const auto &[action, handler] : items) {
        QObject::connect(action, &QAction::triggered, context,
                         [console, handler = handler] { (console->*handler)(); });
    }
    // Each port item passes its own caption to the console, so one handler serves every port.
    for (QAction *portItem : p.portItems) {
        QObject::connect(portItem, &QAction::triggered, context,
                         [console, portItem] { console->ESC24hSerial11Click(portItem->text()); });
    }
    QLineEdit *edit = p.cbComando->lineEdit();
    QMenu *popup = p.PopupMenu2;
    // The pop-up opens at the click point mapped to screen coordinates. The signal is emitted only
    // while the edit's context-menu policy is Qt::CustomContextMenu.
    QObject::connect(edit, &QWidget::customContextMenuRequested, context,
                     [edit, popup](const QPoint &pos) { popup->popup(edit->mapToGlobal(pos)); });

    // In the command box, Enter and the codes in consoleTakes are claimed ahead of shortcuts. On
    // the key press itself, the console's return value decides whether the key was taken.
    m_commandKeys = std::make_unique<KeyFilter>([console](int key, bool probe) {
        if (probe)
            return key == 13 || consoleTakes(key);
        return console->cbComandoKeyPress(key);
    });
    edit->installEventFilter(m_commandKeys.get());
    // The memo's filter never claims keys at the shortcut stage, so menu shortcuts still fire
    // there. Only plain key presses reach the console, which decides whether to take them.
    m_memoKeys = std::make_unique<KeyFilter>(
        [console](int key, bool probe) { return !probe && console->mmDadosKeyPress(key); });
    mmDados->installEventFilter(m_memoKeys.get());
}
