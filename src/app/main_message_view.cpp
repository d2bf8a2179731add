/*
 * Adapts the main window's widgets to the ReceptionView and ErrorListView interfaces. The read
 * handler and the log exports can then read ticks and texts and edit the error list without
 * knowing the widgets. Each method forwards to one widget held in Widgets. The tick queries go
 * through a helper that accepts null. The text and list methods use their widgets directly, so
 * those widgets must exist.
 */
#include "app/main_message_view.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>

namespace {

// A missing box reads as unticked, so Widgets may leave the peripheral-test boxes null.
bool ticked(const QCheckBox *box)
{
    return box != nullptr && box->isChecked();
}

// Applies the same null-as-unticked rule to menu actions.
bool ticked(const QAction *item)
{
    return item != nullptr && item->isChecked();
}

} // namespace

bool MainMessageView::receiveTicked() const
{
    return ticked(m_w.reception.cbRecebe);
}

bool MainMessageView::hexDecTicked() const
{
    return ticked(m_w.reception.cbHexa);
}

QString MainMessageView::terminatorText() const
{
    return m_w.reception.edTerminador->text();
}

// The label and the field are shown or hidden together. Showing them also moves focus to the
// field, so the terminator can be typed at once.
void MainMessageView::setTerminatorShown(bool shown)
{
    m_w.reception.lbFinalizador->setVisible(shown);
    m_w.reception.edTerminador->setVisible(shown);
    if (shown)
        m_w.reception.edTerminador->setFocus();
}

// The window callback is optional. When it is set, it receives the panel's new visibility so the
// window can widen or narrow around the panel.
void MainMessageView::setErrorPanelShown(bool shown)
{
    m_w.errors.pnLogErro->setVisible(shown);
    if (m_w.setWindowWide)
        m_w.setWindowWide(shown);
}

bool MainMessageView::displayEchoTicked() const
{
    return ticked(m_w.Echo1);
}

bool MainMessageView::sendCrLfTicked() const
{
    return ticked(m_w.EnviaCr1);
}

bool MainMessageView::sendEscTicked() const
{
    return ticked(m_w.EnviaESC1);
}

bool MainMessageView::autoTestWifiTicked() const
{
    return ticked(m_w.DesativarAutoTeste1);
}

bool MainMessageView::serialTestTicked() const
{
    return ticked(m_w.cbTesteSerial);
}

bool MainMessageView::serialTestNoEchoTicked() const
{
    return ticked(m_w.cbTesteSerialSemEcho);
}

bool MainMessageView::scaleTicked() const
{
    return ticked(m_w.cbBalanca);
}

bool MainMessageView::printViaTerminalTicked() const
{
    return ticked(m_w.cbImprimeP);
}

QString MainMessageView::cycleText() const
{
    return m_w.errors.lbCiclo->text();
}

void MainMessageView::setCycleText(const QString &text)
{
    m_w.errors.lbCiclo->setText(text);
}

QString MainMessageView::validCodeText() const
{
    return m_w.errors.edCodValido->text();
}

void MainMessageView::setValidCodeText(const QString &text)
{
    m_w.errors.edCodValido->setText(text);
}

// Copies the captions of the error list in row order. An empty list gives an empty result.
QStringList MainMessageView::errorEntries() const
{
    QStringList entries;
    for (int i = 0; i < m_w.errors.lbErro->count(); ++i)
        entries.append(m_w.errors.lbErro->item(i)->text());
    return entries;
}

void MainMessageView::addErrorEntry(const QString &entry)
{
    m_w.errors.lbErro->addItem(entry);
}

void MainMessageView::removeErrorEntry(int index)
{
    // takeItem removes the row and hands the item over, so the item is deleted here. An index out
    // of range makes takeItem return null, and deleting null does nothing.
    delete m_w.errors.lbErro->takeItem(index);
}

void MainMessageView::clearErrorEntries()
{
    m_w.errors.lbErro->clear();
}

// Returns the current row, or -1 when no row is current.
int MainMessageView::currentErrorEntry() const
{
    return m_w.errors.lbErro->currentRow();
}
