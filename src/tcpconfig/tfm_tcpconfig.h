#pragma once
// The terminal configuration window: builds its tabs and controls, ties each
// control to its bytes of the configuration record and its buttons to the
// configuration protocol.

#include "platform/platform.h"
#include "tcpconfig/config_view.h"

#include <QHash>
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class IniProfile;
class ConfigProtocol;
struct ConfigSession;
struct ListField;
struct TextField;

// What the main window gives a configuration window it opens.
struct TcpConfigLinks
{
    // The address column of the main window's terminal list, every row from the top.
    QStringList gridAddresses = {};
    // The main window's "UDP Config" and "Term Config"; unset does nothing.
    std::function<void()> udpConfig = nullptr;
    std::function<void()> termConfig = nullptr;
};

// The window deletes itself when closed, so the next opening makes a new one
// with a fresh address list; the session keeps the record across openings.
class TfmTCPConfig : public QMainWindow, private ConfigView
{
    Q_OBJECT
public:
    // session outlives the window. The settings file is the program's own
    // (platform.folders); without a program folder nothing is remembered.
    TfmTCPConfig(const Platform &platform, ConfigSession &session, TcpConfigLinks links = {},
                 QWidget *parent = nullptr);
    ~TfmTCPConfig() override;

    [[nodiscard]] ConfigProtocol &protocol() { return *m_protocol; }

    // Fills every control from the session's record.
    void ShowRecord();
    void ClearForm();

    // Button and menu handlers of the window itself.
    void BtDefaultClick();
    void AlterarSenha1Click();
    void LimparCaixa1Click();
    void Diretrio1Click();
    void Log1Click();
    void WriteConfigLog();
    void btAbrirArquivoClick();
    void btLerArquivoClick();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // ConfigView
    [[nodiscard]] QString terminalAddress() const override;
    [[nodiscard]] QString currentPassword() const override;
    [[nodiscard]] QString connectCaption() const override;
    void setConnectCaption(const QString &caption) override;
    void setStatusLine(const QString &text) override;
    void setButtons(const ButtonStates &states) override;
    void focusControl(const QString &name) override;
    void showRecord() override { ShowRecord(); }
    void clearForm() override { ClearForm(); }
    void rememberTerminalAddress() override;
    [[nodiscard]] QHash<QString, QString> editTexts() const override;
    void setEditText(const QString &name, const QString &text) override;
    void endPasswordChange() override;

    // Building.
    QWidget *buildTopRow();
    QWidget *buildRedeTab();
    QWidget *buildConexaoTab();
    QWidget *buildProtocoloTab();
    QWidget *buildGeraisTab();
    QWidget *buildSeriaisTab();
    QWidget *buildLogoTab();
    QWidget *buildButtonRow();
    QWidget *buildStatusPanel();
    void buildMenus();
    QLineEdit *makeEdit(const QString &name);
    QComboBox *makeList(const QString &name);
    QCheckBox *makeCheck(const QString &name, const QString &caption);
    QRadioButton *makeRadio(const QString &name, const QString &caption, QButtonGroup *group);
    QPushButton *makeButton(const QString &name, const QString &caption);
    QLabel *addRow(QGridLayout *grid, int row, const QString &caption, QWidget *control);
    void connectHandlers();
    void fillAddressList();
    void installHints();
    // Fixes the window's size: its controls' own, or what its screen shows.
    void fitToScreen();
    void centre();
    [[nodiscard]] QString programFolder() const;
    void showFileError();

    // Change handlers: each writes its control's bytes into the record.
    void textChanged(const TextField &field, QLineEdit *box);
    void listChanged(const ListField &field, QComboBox *list);
    void flagClicked(int offset, bool checked);
    void cbConexaoTCPClick(bool checked);
    void connectionModeClick(quint8 mode);
    void protocolClick(quint8 protocol);
    void cbCom0Click(bool checked);
    void cbCom1Click(bool checked);
    void cbInterface2GClick(bool checked);
    void enableSerialColumn(char port, bool enabled);
    void uncheck(QAbstractButton *button);

    Platform m_platform;
    ConfigSession &m_session;
    TcpConfigLinks m_links;
    std::unique_ptr<IniProfile> m_settings; // the window's own; released on close
    QString m_logoPath;
    bool m_centred = false;
    ConfigProtocol *m_protocol = nullptr;

    QComboBox *m_ipTerm = nullptr;
    QPushButton *m_connect = nullptr;
    QLabel *m_passwordLabel = nullptr;    // Label14
    QLabel *m_newPasswordLabel = nullptr; // Label28
    QLineEdit *m_password = nullptr;      // VSenhaAtual
    QLineEdit *m_newPassword = nullptr;   // VNovaSenha
    QLabel *m_status = nullptr;           // lbConectado
    QLabel *m_logoPathLabel = nullptr;    // lbCaminho
    QTabWidget *m_tabs = nullptr;
    QButtonGroup *m_modeGroup = nullptr;
    QButtonGroup *m_protocolGroup = nullptr;
    QHash<QString, QLineEdit *> m_edits; // record text boxes, by name
    QHash<QString, QComboBox *> m_lists; // record lists, by name
    QList<QWidget *> m_clearOrder;       // what ClearForm resets, in creation order
};
