#include "app/status_panels.h"

#include "app/elided_label.h"
#include "app/startup_notices.h"

#include <QStatusBar>
#include <QToolButton>
#include <algorithm>

namespace {

// Panels 0 and 1 keep their width whatever they hold; panel 2 takes the rest.
constexpr int kMinimumWidths[StatusPanels::kPanels] = {80, 200, 0};
constexpr int kTextPadding = 12;

} // namespace

StatusPanels::StatusPanels(QWidget *window) : m_bar(new QStatusBar(window))
{
    m_bar->setObjectName(QStringLiteral("StatusBar1"));
    m_bar->setSizeGripEnabled(false);
    for (int i = 0; i < kPanels; ++i) {
        auto *label = new ElidedLabel(m_bar);
        label->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // A long text (several addresses, a missing ICMP permission, a file
        // error) is cut with "…" at the panel's edge: it neither widens the
        // window past the screen nor runs into the next panel.
        if (i < kPanels - 1)
            label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        else
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_bar->addWidget(label, i == kPanels - 1 ? 1 : 0);
        m_panels.append(label);
    }
    m_panels.at(0)->setText(QStringLiteral("Endereço IP"));
    fitFixedPanels();

    m_notices = new QToolButton(m_bar);
    m_notices->setObjectName(QStringLiteral("btAvisos"));
    m_notices->setAutoRaise(true);
    m_notices->hide();
    m_bar->addPermanentWidget(m_notices);
}

void StatusPanels::fitFixedPanels()
{
    // The label's own text and two of the PC's addresses always fit, at any
    // font size or scale; more addresses are cut with "…" and the whole list
    // is the panel's tool tip. Neither width follows the text shown, so a
    // long text never moves the panels after it.
    const QFontMetrics metrics = m_panels.at(0)->fontMetrics();
    const QString samples[kPanels - 1] = {m_panels.at(0)->text(),
                                          QStringLiteral("000.000.000.000\\000.000.000.000")};
    for (int i = 0; i < kPanels - 1; ++i) {
        m_panels.at(i)->setFixedWidth(
            std::max(kMinimumWidths[i], metrics.horizontalAdvance(samples[i]) + kTextPadding));
    }
}

void StatusPanels::setText(int panel, const QString &text)
{
    if (panel < 0 || panel >= m_panels.size())
        return;
    m_panels.at(panel)->setText(text);
    if (panel == 1)
        m_panels.at(panel)->setToolTip(text);
}

QString StatusPanels::text(int panel) const
{
    return (panel >= 0 && panel < m_panels.size()) ? m_panels.at(panel)->text() : QString();
}

void StatusPanels::setHint(const QString &text)
{
    m_bar->setToolTip(text);
}

QString StatusPanels::hint() const
{
    return m_bar->toolTip();
}

void StatusPanels::setNotices(const QStringList &notices)
{
    m_notices->setVisible(!notices.isEmpty());
    m_notices->setText(QStringLiteral("⚠ Avisos (%1)").arg(notices.size()));
    m_notices->setToolTip(StartupNoticeText(notices));
}
