#pragma once
// The command mode switch shared by every test: cbProtocolo ticked sends framed
// protocol messages instead of VT100 sequences.

class QCheckBox;
class QWidget;

struct CommandModePanel
{
    QCheckBox *cbProtocolo = nullptr;

    static CommandModePanel build(QWidget *parent);
};
