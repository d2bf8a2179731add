#pragma once
// The main window's status bar StatusBar1 as numbered text panels: 0 the label
// "Endereço IP", 1 the PC's addresses, 2 the server's reports. The bar's hint
// is its tool tip.

#include <QList>
#include <QString>

class QLabel;
class QStatusBar;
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

private:
    QStatusBar *m_bar;
    QList<QLabel *> m_panels;
};
