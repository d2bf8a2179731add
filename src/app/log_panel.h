#pragma once
// The connection log's controls: the "Criar Log" box that makes the server
// record connections, disconnections, stops and closes in Log.txt.

class QCheckBox;
class QWidget;

struct LogPanel
{
    QCheckBox *cbCriaLog = nullptr;

    static LogPanel build(QWidget *parent);
};
