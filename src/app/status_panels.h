#pragma once
// The main window's status bar StatusBar1 as numbered text panels: 0 the label
// "Endereço IP", 1 the PC's addresses, 2 the server's reports. The bar's hint
// is its tool tip. At its right end, a button shows what this PC does not let
// the user do, when there is something.

#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QStatusBar;
class QToolButton;
class QWidget;

class StatusPanels
{
public:
    static constexpr int kPanels = 3;

    explicit StatusPanels(QWidget *window);

    [[nodiscard]] QStatusBar *bar() const { return m_bar; }
    void setText(int panel, const QString &text);
    [[nodiscard]] QString text(int panel) const;
    void setHint(const QString &text);
    [[nodiscard]] QString hint() const;
    // Shows the notices button ("btAvisos") with the count, or hides it when
    // there are none; the whole texts are its tool tip.
    void setNotices(const QStringList &notices);
    [[nodiscard]] QToolButton *noticesButton() const { return m_notices; }
    [[nodiscard]] QLabel *panel(int index) const { return m_panels.at(index); }

private:
    void fitFixedPanels();

    QStatusBar *m_bar;
    QList<QLabel *> m_panels;
    QToolButton *m_notices = nullptr;
};
