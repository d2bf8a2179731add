#pragma once
// What the configuration protocol needs from its window: the texts it sends,
// the status line, the buttons, and the form operations that belong to the
// window's controls.

#include <QHash>
#include <QString>
#include <optional>

// The bottom row's buttons; a state change names only the buttons it sets and
// leaves the others as they are.
struct ButtonStates
{
    std::optional<bool> pedeStatus = std::nullopt;    // BtPedeStatus
    std::optional<bool> ler = std::nullopt;           // BtLer
    std::optional<bool> desbloqueio = std::nullopt;   // BtDesbloqueio
    std::optional<bool> gravar = std::nullopt;        // BtGravar
    std::optional<bool> defaultButton = std::nullopt; // BtDefault
    std::optional<bool> reboot = std::nullopt;        // BtReboot
    std::optional<bool> log = std::nullopt;           // btnLog
};

class ConfigView
{
public:
    virtual ~ConfigView() = default;

    [[nodiscard]] virtual QString terminalAddress() const = 0; // IpTerm
    [[nodiscard]] virtual QString currentPassword() const = 0; // VSenhaAtual
    [[nodiscard]] virtual QString connectCaption() const = 0;
    virtual void setConnectCaption(const QString &caption) = 0;
    virtual void setStatusLine(const QString &text) = 0;
    virtual void setButtons(const ButtonStates &states) = 0;
    virtual void focusControl(const QString &name) = 0;

    // Fills the controls from the session's record (their handlers run).
    virtual void showRecord() = 0;
    // Empties the edit boxes, clears the lists and unchecks every option.
    virtual void clearForm() = 0;
    // Puts the address just connected to at the head of the address list and
    // keeps the list as the recent addresses.
    virtual void rememberTerminalAddress() = 0;

    // The text of every edit box, by name.
    [[nodiscard]] virtual QHash<QString, QString> editTexts() const = 0;
    // Sets an edit box's text as a user would (its change handler runs).
    virtual void setEditText(const QString &name, const QString &text) = 0;
    // After a write: hide the new-password box and restore the password label.
    virtual void endPasswordChange() = 0;
};
