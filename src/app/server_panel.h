#pragma once
// The terminal server's controls: the port box VPorta, the start/stop and exit
// buttons, the terminal grid sgStatus with its pop-up menu, and the memo
// mmDados that carries the connection list.

class QAction;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QWidget;

struct ServerPanel
{
    QWidget *widget = nullptr;
    QLineEdit *VPorta = nullptr;
    QPushButton *BtIniciar = nullptr;
    QPushButton *BtSair = nullptr;
    QTableView *sgStatus = nullptr;
    QPlainTextEdit *mmDados = nullptr;
    QMenu *PopupMenu4 = nullptr;
    QAction *Disconect1 = nullptr;
    QAction *ResetTimeout1 = nullptr;
    QAction *ResetGrid1 = nullptr;
    QAction *StatusAtivo1 = nullptr;

    static ServerPanel build(QWidget *parent);
    // 20, 100, 95, 95 and 30 pixels; applied once the grid has its model.
    void setGridColumnWidths() const;
};
