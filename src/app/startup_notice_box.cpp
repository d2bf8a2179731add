#include "app/startup_notice_box.h"

#include "app/startup_notices.h"
#include "platform/prompts.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

void StartupNoticeBox::showOnceShown(QWidget &window, Prompts &prompts, const QStringList &notices)
{
    if (notices.isEmpty())
        return;
    // A child of the window: if the window goes before it is shown, so does
    // the pending box.
    auto *box = new StartupNoticeBox(window, prompts, StartupNoticeText(notices));
    if (window.isVisible())
        box->showSoon();
    else
        window.installEventFilter(box);
}

StartupNoticeBox::StartupNoticeBox(QWidget &window, Prompts &prompts, QString text)
    : QObject(&window), m_window(window), m_prompts(prompts), m_text(std::move(text))
{
}

bool StartupNoticeBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &m_window && event->type() == QEvent::Show)
        showSoon();
    return QObject::eventFilter(watched, event);
}

void StartupNoticeBox::showSoon()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    m_window.removeEventFilter(this);
    // After the show has run its course, so the box comes up over a window
    // already on the screen.
    QTimer::singleShot(0, this, [this] {
        m_prompts.notice(m_text, QStringLiteral("Aviso"), Prompts::Icon::Warning);
        deleteLater();
    });
}
