#include "app/main_server_view.h"

#include "app/bit_buttons.h"
#include "app/status_panels.h"
#include "server/memo_text.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

int MainServerView::memoLineCount() const
{
    return memoEmpty() ? 0 : m_w.mmDados->document()->blockCount();
}

QString MainServerView::memoLine(int index) const
{
    if (index < 0 || index >= memoLineCount())
        return {};
    return MemoStored(m_w.mmDados->document()->findBlockByNumber(index).text());
}

bool MainServerView::memoEmpty() const
{
    return m_w.mmDados->document()->isEmpty();
}

void MainServerView::addMemoLine(const QString &line)
{
    // Each new line is shown as it comes, unless the technician has scrolled
    // up to read an older one. The memo's own rule follows its text cursor
    // instead, which a click anywhere leaves behind.
    QScrollBar *bar = m_w.mmDados->verticalScrollBar();
    const bool following = bar->value() >= bar->maximum();
    m_w.mmDados->appendPlainText(MemoShown(line));
    if (following)
        bar->setValue(bar->maximum());
}

void MainServerView::replaceMemoLine(int index, const QString &line)
{
    if (index < 0 || index >= memoLineCount())
        return;
    QTextCursor cursor(m_w.mmDados->document()->findBlockByNumber(index));
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(MemoShown(line));
}

void MainServerView::clearMemo()
{
    m_w.mmDados->clear();
    QFont font = m_w.mmDados->font();
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    m_w.mmDados->setFont(font);
    // The normal text colour is the theme's, not black: on a dark theme black
    // would vanish into the memo's dark background.
    QPalette palette = m_w.mmDados->palette();
    palette.setColor(QPalette::Text, QApplication::palette(m_w.mmDados).color(QPalette::Text));
    m_w.mmDados->setPalette(palette);
}

void MainServerView::setStatusPanel(int panel, const QString &text)
{
    m_w.status->setText(panel, text);
}

void MainServerView::setStatusHint(const QString &text)
{
    m_w.status->setHint(text);
}

void MainServerView::setStartCaption(const QString &caption)
{
    m_w.BtIniciar->setText(caption);
}

void MainServerView::setBitButtonsEnabled(bool enabled)
{
    ::setBitButtonsEnabled(m_w.window, enabled);
}

QString MainServerView::portText() const
{
    return m_w.VPorta->text();
}

bool MainServerView::createLogTicked() const
{
    return m_w.cbCriaLog->isChecked();
}

bool MainServerView::protocolModeTicked() const
{
    return m_w.cbProtocolo->isChecked();
}

bool MainServerView::statusActiveTicked() const
{
    return m_w.Parar1->isChecked();
}

bool MainServerView::biometricTicked() const
{
    return m_w.cbBiometrico != nullptr && m_w.cbBiometrico->isChecked();
}
