#pragma once
// The error-list panel pnLogErro at the window's right: the cycle label
// lbCiclo (clicked to start or stop a cycle), the accepted codes edCodValido
// and the list of wrong codes lbErro with its pop-up menu PopupMenu3.

#include <QLabel>
#include <QListWidget>

class QAction;
class QLineEdit;
class QMenu;

// A label that reports clicks.
class ClickableLabel final : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// A list that reports the keys it handles itself (Esc, Delete).
class ErrorListWidget final : public QListWidget
{
    Q_OBJECT
public:
    using QListWidget::QListWidget;

signals:
    void keyPressed(int key);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

struct ErrorListPanel
{
    QWidget *pnLogErro = nullptr;
    ClickableLabel *lbCiclo = nullptr;
    QLineEdit *edCodValido = nullptr;
    ErrorListWidget *lbErro = nullptr;
    QMenu *PopupMenu3 = nullptr;
    QAction *Limpar2 = nullptr;
    QAction *SalvarLog1 = nullptr;

    static ErrorListPanel build(QWidget *parent);
};

// The memo's pop-up menu PopupMenu1: "Salvar Log.csv" and "Limpar".
struct MemoPopup
{
    QMenu *PopupMenu1 = nullptr;
    QAction *SalvarLogcsv1 = nullptr;
    QAction *Limpar1 = nullptr;

    static MemoPopup build(QWidget *memo);
};
