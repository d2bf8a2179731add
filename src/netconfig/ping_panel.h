#pragma once
// The UDP window's "Ping" panel: a label that is clicked like a button, green
// while idle and red while a ping series runs, with a single border while the
// mouse button is held down.

#include <QLabel>

class PingPanel : public QLabel
{
    Q_OBJECT
public:
    explicit PingPanel(QWidget *parent = nullptr);

    void setRunning(bool running);
    [[nodiscard]] bool isRunningColour() const { return m_running; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_running = false;
};
