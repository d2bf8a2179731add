/*
 * Implements the main window's view of the serial loop-back, printer and scale tests, and builds
 * and wires those three test objects. MainPeripheralTestsView answers PeripheralTestsView queries
 * by reading and writing the panel's widgets, the COM port field, the memo mmDados and the menu's
 * flow-control and speed items. PeripheralTestComponents sets up the COM port and then creates
 * SerialLoopback, PrinterTests and ScaleReading. All three share the server, session, message
 * state and this view. It then hooks display and message callbacks to them and connects widgets,
 * the timer, menu items and port signals. MemoEvents routes memo keys and clicks to the loop-back
 * test.
 */
#include "app/peripheral_test_components.h"

#include "app/main_menu.h"
#include "app/typed_text.h"
#include "peripherals/display_tests.h"
#include "peripherals/printer_tests.h"
#include "peripherals/scale_reading.h"
#include "peripherals/serial_loopback.h"
#include "platform/platform.h"
#include "platform/serial_port.h"
#include "server/message_handler.h"

#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTimer>

namespace {

// Keys typed in the memo go to the COM port while the loop-back test runs;
// clicks on the memo ask for a line's details. Esc is left to the console,
// which clears the memo.
class MemoEvents final : public QObject
{
public:
    MemoEvents(QPlainTextEdit *memo, SerialLoopback &loopback) : m_memo(memo), m_loopback(loopback)
    {
    }

protected:
    // Clicks land on the memo's viewport, not on the memo itself, which is why both objects are
    // watched and the two cases are told apart by watched.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_memo && event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const QString text = TypedText(*key);
            // A key is consumed only if it is not Esc, yields exactly one character below 256, and
            // mmDadosKeyPress accepts it. For example, "a" (97) or "é" (233) is passed on as a
            // char, while "€" (8364) or text of more than one character goes to the memo
            // untouched.
            if (key->key() != Qt::Key_Escape && text.size() == 1 && text.at(0).unicode() < 256 &&
                m_loopback.mmDadosKeyPress(char(text.at(0).unicode())))
                return true;
        } else if (watched == m_memo->viewport() && event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // The block number is computed now from the release position, because the event no
            // longer exists when the queued call runs.
            const int line = m_memo->cursorForPosition(mouse->position().toPoint()).blockNumber();
            // After the memo has placed its caret.
            QMetaObject::invokeMethod(
                this, [this, line] { m_loopback.mmDadosClick(line); }, Qt::QueuedConnection);
        }
        // Returning the base result lets the memo still handle events that were not consumed, so a
        // click still moves the caret.
        return QObject::eventFilter(watched, event);
    }

private:
    QPlainTextEdit *m_memo;
    SerialLoopback &m_loopback;
};

// Null-safe, so a missing check box reads as unticked.
bool ticked(const QCheckBox *box)
{
    return box != nullptr && box->isChecked();
}

} // namespace

bool MainPeripheralTestsView::serialTestTicked() const
{
    return ticked(m_w.panel.cbTesteSerial);
}

void MainPeripheralTestsView::setSerialTestTicked(bool on)
{
    // Unlike serialTestTicked, there is no null check here; cbTesteSerial must exist.
    m_w.panel.cbTesteSerial->setChecked(on);
}

QString MainPeripheralTestsView::comPortText() const
{
    // edPortaCom may be any widget; its text is read only when it is a QLineEdit, otherwise the
    // result is empty, as it is for null.
    const auto *edit = qobject_cast<QLineEdit *>(m_w.edPortaCom);
    return edit != nullptr ? edit->text() : QString();
}

void MainPeripheralTestsView::setComPortEnabled(bool enabled)
{
    if (m_w.edPortaCom != nullptr)
        m_w.edPortaCom->setEnabled(enabled);
}

void MainPeripheralTestsView::showCts(Cts state)
{
    QLabel *label = m_w.panel.lbStatusCts;
    switch (state) {
    // Clears only the text; the colour set earlier stays on the label but has nothing to show.
    case Cts::Unknown:
        label->clear();
        break;
    case Cts::OnLine:
        label->setText(QStringLiteral("On-line"));
        label->setStyleSheet(QStringLiteral("color: blue"));
        break;
    case Cts::OffLine:
        label->setText(QStringLiteral("Off-line"));
        label->setStyleSheet(QStringLiteral("color: red"));
        break;
    }
}

bool MainPeripheralTestsView::flowControlTicked() const
{
    return m_w.menu->ControledeFluxo1->isChecked();
}

void MainPeripheralTestsView::tickSpeed(int baudRate)
{
    // Unticking every speed first leaves at most one ticked. If speedItem finds no item for the
    // rate, none is ticked.
    for (QAction *item : m_w.menu->speeds)
        item->setChecked(false);
    if (QAction *item = m_w.menu->speedItem(baudRate))
        item->setChecked(true);
}

void MainPeripheralTestsView::setMemoBold()
{
    QFont font = m_w.mmDados->font();
    font.setBold(true);
    m_w.mmDados->setFont(font);
}

void MainPeripheralTestsView::setMemoRed()
{
    QPalette palette = m_w.mmDados->palette();
    palette.setColor(QPalette::Text, Qt::red);
    m_w.mmDados->setPalette(palette);
}

void MainPeripheralTestsView::focusMemo()
{
    m_w.mmDados->setFocus();
}

// Keeps the first count lines (blocks) and deletes the rest. With 5 blocks and count 3, the cursor
// goes to the end of block 2 and selects to the document end, removing the line break and blocks 3
// and 4. A count of 0 or less clears the memo; a count of 5 or more changes nothing.
void MainPeripheralTestsView::keepMemoLines(int count)
{
    QTextDocument *document = m_w.mmDados->document();
    if (count <= 0) {
        m_w.mmDados->clear();
        return;
    }
    if (count >= document->blockCount())
        return;
    QTextCursor cursor(document->findBlockByNumber(count - 1));
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

QString MainPeripheralTestsView::copiesText() const
{
    return m_w.panel.edCopia->text();
}

void MainPeripheralTestsView::setCopyCaption(const QString &caption)
{
    m_w.panel.Label4->setText(caption);
}

bool MainPeripheralTestsView::printViaTerminalTicked() const
{
    return ticked(m_w.panel.cbImprimeP);
}

bool MainPeripheralTestsView::scaleTicked() const
{
    return ticked(m_w.panel.cbBalanca);
}

// The COM port must exist before SerialLoopback is built, because the loop-back is handed
// *m_comPort.
PeripheralTestComponents::PeripheralTestComponents(Parts parts)
    : m_view(parts.widgets), m_comPort(std::move(parts.comPort))
{
    const Platform &platform = parts.platform;
    if (!m_comPort)
        m_comPort = std::make_unique<QtSerialPortDevice>(&parts.settings);
    MessageState &state = parts.messages.state();
    m_loopback = std::make_unique<SerialLoopback>(SerialLoopback::Parts{
        parts.server, parts.serverView, parts.view, m_view, parts.session, state, *m_comPort,
        parts.tmTesteSerial, *platform.prompts, parts.settings, *platform.clock});
    m_printers = std::make_unique<PrinterTests>(
        PrinterTests::Parts{parts.server, parts.serverView, parts.view, m_view, parts.session,
                            state, parts.console, parts.tmPeriferico, *platform.prompts,
                            parts.settings, *platform.clock, platform.folders.program});
    m_scale = std::make_unique<ScaleReading>(ScaleReading::Parts{
        parts.server, parts.serverView, parts.view, m_view, parts.session, state, *platform.clock});

    // The hooks capture raw pointers to objects this instance owns, so they are valid only while
    // it lives.
    PrinterTests *printers = m_printers.get();
    ScaleReading *scale = m_scale.get();
    parts.display.hooks().weightRequest = [scale] { scale->weightRequest(); };
    parts.display.hooks().printStep = [printers] { printers->printStep(); };
    parts.messages.hooks().imprimeParalela = [printers] { printers->btImpParClick(); };
    // Runs last because it needs the three tests and m_view's panel in place.
    connectWidgets(parts.menu, parts.tmTesteSerial, parts.widgets.mmDados);
}

PeripheralTestComponents::~PeripheralTestComponents() = default;

void PeripheralTestComponents::useComPort(std::unique_ptr<SerialPort> port)
{
    // The loop-back is pointed at the new device before the move assignment destroys the old one,
    // so it never refers to a destroyed port. The old device's connections go away with it.
    m_loopback->setComPort(*port);
    m_comPort = std::move(port);
    connectComPort();
}

void PeripheralTestComponents::connectComPort()
{
    SerialLoopback *loopback = m_loopback.get();
    // The panel widget is the context object, so these connections are dropped when the panel is
    // destroyed.
    QObject *context = m_view.widgets().panel.widget;
    QObject::connect(m_comPort.get(), &SerialPort::received, context,
                     [loopback] { loopback->ComPort1RxChar(); });
    QObject::connect(m_comPort.get(), &SerialPort::ctsChanged, context,
                     [loopback](bool on) { loopback->ComPort1CTSChange(on); });
    QObject::connect(m_comPort.get(), &SerialPort::closed, context,
                     [loopback] { loopback->ComPort1AfterClose(); });
}

void PeripheralTestComponents::connectWidgets(const MainMenu &menu, QTimer &tmTesteSerial,
                                              QPlainTextEdit *mmDados)
{
    const PeripheralTestsPanel &p = m_view.widgets().panel;
    SerialLoopback *loopback = m_loopback.get();
    PrinterTests *printers = m_printers.get();
    ScaleReading *scale = m_scale.get();
    QObject *context = p.widget;

    QObject::connect(p.cbTesteSerial, &QCheckBox::clicked, context,
                     [loopback] { loopback->cbTesteSerialClick(); });
    QObject::connect(&tmTesteSerial, &QTimer::timeout, context,
                     [loopback] { loopback->tmTesteSerialTimer(); });
    connectComPort();
    QObject::connect(menu.ControledeFluxo1, &QAction::triggered, context,
                     [loopback] { loopback->ControledeFluxo1Click(); });
    // Each speed item passes its own object name, so the single handler N115200Click serves every
    // speed.
    for (QAction *speed : menu.speeds) {
        QObject::connect(speed, &QAction::triggered, context,
                         [loopback, speed] { loopback->N115200Click(speed->objectName()); });
    }

    QObject::connect(p.btCarrega, &QPushButton::clicked, context,
                     [printers] { printers->btCarregaClick(); });
    QObject::connect(p.btImpPar, &QPushButton::clicked, context,
                     [printers] { printers->btImpParClick(); });
    QObject::connect(p.btImpSer, &QPushButton::clicked, context,
                     [printers] { printers->btImpSerClick(); });
    QObject::connect(p.cbImprimeP, &QCheckBox::clicked, context,
                     [printers] { printers->cbImprimePClick(); });
    QObject::connect(p.cbBalanca, &QCheckBox::clicked, context,
                     [scale] { scale->cbBalancaClick(); });

    // The filter is installed on the memo for keys and on its viewport for mouse releases.
    m_memoEvents = std::make_unique<MemoEvents>(mmDados, *loopback);
    mmDados->installEventFilter(m_memoEvents.get());
    mmDados->viewport()->installEventFilter(m_memoEvents.get());
}
