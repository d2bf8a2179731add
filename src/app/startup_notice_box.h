#pragma once
// The start-up notices told once per run in a box that does not wait: it
// comes up just after the main window first appears, so the start is never
// held up, and the window goes on working while it is open. Later the
// status bar's notices button tells them again.

#include <QObject>
#include <QStringList>

class Prompts;
class QWidget;

class StartupNoticeBox final : public QObject
{
    Q_OBJECT

public:
    // Shows the notices, captioned "Aviso", once window is first shown (at
    // once when it is already visible); nothing when there are none.
    static void showOnceShown(QWidget &window, Prompts &prompts, const QStringList &notices);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    StartupNoticeBox(QWidget &window, Prompts &prompts, QString text);
    void showSoon();

    QWidget &m_window;
    Prompts &m_prompts;
    QString m_text;
    bool m_scheduled = false;
};
