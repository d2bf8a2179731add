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

namespace {

// Marks the memo line of a connection still open, with its key.
class ConnectionMark final : public QTextBlockUserData
{
public:
    explicit ConnectionMark(quint64 key) : key(key) {}
    const quint64 key;
};

quint64 markOf(const QTextBlock &block)
{
    const auto *mark = dynamic_cast<const ConnectionMark *>(block.userData());
    return mark ? mark->key : 0;
}

} // namespace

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
    trim();
    if (following)
        bar->setValue(bar->maximum());
}

void MainServerView::addMemoLines(const QStringList &lines)
{
    if (lines.isEmpty())
        return;
    QStringList shown;
    shown.reserve(lines.size());
    for (const QString &line : lines)
        shown.append(MemoShown(line));
    m_w.mmDados->appendPlainText(shown.join(QLatin1Char('\n')));
    trim();
}

void MainServerView::replaceMemoLine(int index, const QString &line)
{
    if (index < 0 || index >= memoLineCount())
        return;
    replaceBlockText(m_w.mmDados->document()->findBlockByNumber(index), MemoShown(line));
}

void MainServerView::addConnectionLine(quint64 key, const QString &line)
{
    addMemoLine(line);
    // The line is one block (its control bytes are shown as pictures), the last.
    if (key != 0)
        m_w.mmDados->document()->lastBlock().setUserData(new ConnectionMark(key));
}

void MainServerView::replaceConnectionLine(quint64 key, const QString &line)
{
    if (key == 0)
        return;
    // Recent connections are near the end.
    for (QTextBlock block = m_w.mmDados->document()->lastBlock(); block.isValid();
         block = block.previous()) {
        if (markOf(block) != key)
            continue;
        block.setUserData(nullptr);
        replaceBlockText(block, MemoShown(line));
        return;
    }
}

void MainServerView::replaceBlockText(const QTextBlock &block, const QString &text)
{
    // A block keeps the layout it was drawn with for as long as it exists,
    // about 350 bytes a line. A connection line is drawn when it is added and
    // closed long after it has scrolled away, so the line is replaced by a new
    // block rather than edited in place: the separator before it goes with the
    // old text, and the new block has no layout until it is shown again. The
    // line before keeps its own block and mark.
    // Inside an edit block the cursor does not lay the line out to remember
    // where it stands, either.
    const quint64 key = markOf(block);
    QTextCursor cursor(block);
    cursor.beginEditBlock();
    if (block.previous().isValid()) {
        cursor.setPosition(block.position() - 1);
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        cursor.insertBlock();
    } else {
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    }
    cursor.insertText(text);
    cursor.endEditBlock();
    if (key != 0)
        cursor.block().setUserData(new ConnectionMark(key));
}

void MainServerView::trim()
{
    QTextDocument *document = m_w.mmDados->document();
    if (document->blockCount() <= kMaxMemoLines)
        return;
    // A tenth of the room is made free at once, from line 1 down, passing over
    // open connections. Each run of lines goes from the end of the line before
    // it, so the line after the run keeps its own mark.
    int toDrop = document->blockCount() - (kMaxMemoLines - kMaxMemoLines / 10);
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    int keep = 0; // number of the line kept before the next run
    while (toDrop > 0) {
        QTextBlock before = document->findBlockByNumber(keep);
        while (before.next().isValid() && markOf(before.next()) != 0)
            before = before.next();
        QTextBlock last = before.next();
        if (!last.isValid())
            break;
        int run = 1;
        while (run < toDrop && last.next().isValid() && markOf(last.next()) == 0) {
            last = last.next();
            ++run;
        }
        cursor.setPosition(before.position() + before.length() - 1);
        cursor.setPosition(last.position() + last.length() - 1, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        toDrop -= run;
        keep = before.blockNumber();
    }
    cursor.endEditBlock();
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
