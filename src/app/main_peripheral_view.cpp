/*
 * Adapts the main window's widgets to the PeripheralView interface used by the peripheral tests.
 * Ticks are read through a helper that accepts null. The command box's text is passed as bytes,
 * converted to and from Unicode through Cp1252 at this boundary. Some setters click a box or
 * trigger a menu action rather than set its state directly, so the usual signals and handlers run.
 */
#include "app/main_peripheral_view.h"

#include "platform/cp1252.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

// These controls are shown only in VT100 mode. setVt100ControlsShown looks up each one by
// objectName among the window's children.
const QStringList MainPeripheralView::kVt100Controls = {
    QStringLiteral("Label2"),       QStringLiteral("cbComando"),   QStringLiteral("cbTesteSerial"),
    QStringLiteral("edPortaCom"),   QStringLiteral("cbKit"),       QStringLiteral("cbTimerSerial"),
    QStringLiteral("PageControl1"), QStringLiteral("cbBiometrico")};

namespace {

bool ticked(const QCheckBox *box)
{
    return box != nullptr && box->isChecked();
}

} // namespace

bool MainPeripheralView::protocolTicked() const
{
    return ticked(m_w.cbProtocolo);
}

bool MainPeripheralView::com0Ticked() const
{
    return ticked(m_w.panel.cbCOM0);
}

bool MainPeripheralView::timerDisplayTicked() const
{
    return ticked(m_w.panel.cbTimerDisplay);
}

bool MainPeripheralView::timerSerialTicked() const
{
    return ticked(m_w.panel.cbTimerSerial);
}

bool MainPeripheralView::kitTicked() const
{
    return ticked(m_w.panel.cbKit);
}

bool MainPeripheralView::scaleTicked() const
{
    return ticked(m_w.cbBalanca);
}

QByteArray MainPeripheralView::commandText() const
{
    return Cp1252::fromUnicode(m_w.panel.cbComando->currentText());
}

// After the text is placed in the edit field, the cursor moves to its end without selecting
// anything, so typing continues after the text.
void MainPeripheralView::setCommandText(const QByteArray &text)
{
    QComboBox *box = m_w.panel.cbComando;
    box->setEditText(Cp1252::toUnicode(text));
    box->lineEdit()->end(false);
}

// The edit text is saved first because clear and addItem can replace it. Setting index -1 leaves
// no history entry selected, and then the saved text is put back.
void MainPeripheralView::setCommandHistory(const QList<QByteArray> &entries)
{
    QComboBox *box = m_w.panel.cbComando;
    // Replacing the items must not touch the command being composed.
    const QString text = box->currentText();
    box->clear();
    for (const QByteArray &entry : entries)
        box->addItem(Cp1252::toUnicode(entry));
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

// Drops the selected history entry but keeps the typed text, using the same save, reset and
// restore steps as setCommandHistory.
void MainPeripheralView::clearCommandSelection()
{
    QComboBox *box = m_w.panel.cbComando;
    const QString text = box->currentText();
    box->setCurrentIndex(-1);
    box->setEditText(text);
}

void MainPeripheralView::focusCommand()
{
    m_w.panel.cbComando->setFocus();
}

void MainPeripheralView::setTerminatorText(const QString &text)
{
    m_w.reception.edTerminador->setText(text);
}

// Clicks the box instead of setting its state, so the clicked signal reaches the read handler's
// cbRecebeClick as a user click would. Nothing happens when the box already matches tick.
void MainPeripheralView::setReceiveTicked(bool tick)
{
    if (m_w.reception.cbRecebe->isChecked() != tick)
        m_w.reception.cbRecebe->click();
}

// The font is set only when it is bold, and its other attributes are left unchanged.
void MainPeripheralView::resetMemoWeight()
{
    QFont font = m_w.mmDados->font();
    if (font.bold()) {
        font.setBold(false);
        m_w.mmDados->setFont(font);
    }
}

void MainPeripheralView::setVt100ControlsShown(bool shown)
{
    for (const QString &name : kVt100Controls) {
        if (auto *control = m_w.window->findChild<QWidget *>(name))
            control->setVisible(shown);
    }
}

// Parar1 is checkable, so trigger() flips its tick and emits triggered, just as a menu click does.
void MainPeripheralView::clickStatusActive()
{
    m_w.Parar1->trigger();
}
