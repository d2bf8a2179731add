/*
 * Window that shows the ARP listing in a read-only monospaced text box. Each time it becomes the
 * active window, it moves to the bottom-right corner of its screen's work area and rebuilds the
 * text from m_listing. A mouse press on the text viewport is caught by the event filter; the caret
 * is put at that point and the parsed line of that block goes to the pick callback.
 */
#include "netconfig/tfm_arp.h"

#include "platform/screen_fit.h"

#include <QEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int kFontPixels = 12;
constexpr int kWidth = 330;
constexpr int kHeight = 300;

} // namespace

TfmARP::TfmARP(const HostInfo &host, VendorPrefixes prefixes, QStringList localAddresses, Pick pick,
               QWidget *parent)
    : QWidget(parent, Qt::Window), m_listing(host, std::move(prefixes)),
      m_localAddresses(std::move(localAddresses)), m_pick(std::move(pick))
{
    setObjectName(QStringLiteral("fmARP"));
    setWindowTitle(QStringLiteral("Quorvel Tecnologia"));
    resize(FittedToScreen(*this, QSize(kWidth, kHeight)));

    m_richEdit1 = new QTextEdit(this);
    m_richEdit1->setObjectName(QStringLiteral("RichEdit1"));
    m_richEdit1->setReadOnly(true);
    m_richEdit1->setLineWrapMode(QTextEdit::NoWrap);
    m_richEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Fixedsys"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(kFontPixels);
    m_richEdit1->setFont(font);
    m_richEdit1->viewport()->setCursor(Qt::PointingHandCursor);
    m_richEdit1->viewport()->installEventFilter(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_richEdit1);
}

void TfmARP::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TfmARP::FormActivate()
{
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        const QRect frame = frameGeometry();
        // right()+1 is the first pixel past the area. With area 0..1919 and a frame width of 330,
        // x = 1590, so the frame's right edge meets the area's.
        move(area.right() + 1 - frame.width(), area.bottom() + 1 - frame.height());
    }
    showLines(m_listing.ListArpTable(m_localAddresses));
}

void TfmARP::showLines(const QList<ArpWindowLine> &lines)
{
    m_richEdit1->clear();
    QTextCursor cursor(m_richEdit1->document());
    QTextCharFormat normal;
    QTextCharFormat maker;
    maker.setForeground(QColor(Qt::blue));
    // Each line after the first starts a new block, so each listing line is one block that a click
    // reads back whole. Maker lines are drawn in blue.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            cursor.insertBlock();
        cursor.insertText(lines.at(i).text, lines.at(i).maker ? maker : normal);
    }
}

bool TfmARP::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_richEdit1->viewport() && event->type() == QEvent::MouseButtonPress) {
        const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
        RichEdit1MouseDown(pos);
    }
    return QWidget::eventFilter(watched, event);
}

void TfmARP::RichEdit1MouseDown(const QPoint &pos)
{
    QTextCursor caret = m_richEdit1->cursorForPosition(pos);
    m_richEdit1->setTextCursor(caret);
    const PickedArpLine picked = PickArpLine(caret.block().text());
    // Called for any clicked block, including one that parses to empty fields. The receiver
    // decides what to use.
    if (m_pick)
        m_pick(picked);
}
