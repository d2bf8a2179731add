#include "app/status_panels.h"

#include <QLabel>
#include <QStatusBar>

StatusPanels::StatusPanels(QWidget *window) : m_bar(new QStatusBar(window))
{
    m_bar->setObjectName(QStringLiteral("StatusBar1"));
    m_bar->setSizeGripEnabled(false);
    const int widths[kPanels] = {80, 200, 0};
    for (int i = 0; i < kPanels; ++i) {
        auto *label = new QLabel(m_bar);
        label->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (widths[i] > 0)
            label->setMinimumWidth(widths[i]);
        // A long report (a missing ICMP permission, a file error) is cut at the
        // panel's edge rather than widening the whole window past the screen.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_bar->addWidget(label, i == kPanels - 1 ? 1 : 0);
        m_panels.append(label);
    }
    m_panels.at(0)->setText(QStringLiteral("Endereço IP"));
}

void StatusPanels::setText(int panel, const QString &text)
{
    if (panel >= 0 && panel < m_panels.size())
        m_panels.at(panel)->setText(text);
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
