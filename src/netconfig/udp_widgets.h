#pragma once
// The UDP window's controls as its behaviour classes reach them; the window
// builds them and hands this bundle over.

class PingPanel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QTimer;
class QToolButton;
class QWidget;
class QString;

struct UdpWidgets
{
    QWidget *form = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *edMAC = nullptr;
    QLineEdit *edIPLOCAL = nullptr;
    QLineEdit *edPORTAL = nullptr;
    QComboBox *cbIP_Remoto = nullptr;
    QLineEdit *edPORTAR = nullptr;
    QLineEdit *edMASK = nullptr;
    QComboBox *cbGATEWAY = nullptr;
    QLineEdit *edSSID = nullptr;
    QLineEdit *edSenha = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QLabel *statusText = nullptr; // the status bar's text panel
    PingPanel *pnPing = nullptr;
    QTimer *Timer1 = nullptr;
    QTimer *Timer2 = nullptr;
    QToolButton *sbFind = nullptr;
    QToolButton *sbCancelFind = nullptr;
    QCheckBox *cbRede = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
};

// Memo1's entries are CR LF texts; the memo shows them as lines.
void memoAdd(QPlainTextEdit *memo, const QString &text);
void memoSet(QPlainTextEdit *memo, const QString &text);

// Shows the text in an editable combo box, selecting the item equal to it.
void setComboText(QComboBox *combo, const QString &text);
