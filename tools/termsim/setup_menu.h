#pragma once
// The text set-up menu of a simulated terminal, as pure state: keys in, the
// bytes the terminal draws out. The menu is drawn with cursor placement
// (ESC[r;cH) and clear (ESC[J) on a 7 x 100 screen; digits pick a field to
// edit, '9' asks the update question, '&' saves the edited fields.

#include "setup_values.h"

#include <QByteArray>
#include <optional>

class SetupMenu
{
public:
    static constexpr int kRows = 7;
    static constexpr int kColumns = 100;

    explicit SetupMenu(SetupValues values);

    // Handles the keys of one chunk and returns what the terminal sends back.
    QByteArray receive(const QByteArray &keys);

    // The values as edited so far in this session.
    [[nodiscard]] const SetupValues &edited() const { return m_edited; }
    // The values as they stood at the last '&', once; nothing when no save
    // came since the last call.
    [[nodiscard]] std::optional<SetupValues> takeSaved();
    [[nodiscard]] int updatesAccepted() const { return m_updatesAccepted; }
    [[nodiscard]] int updatesRefused() const { return m_updatesRefused; }

    // The code that answers the update question: the MAC backwards.
    [[nodiscard]] static QByteArray updateCode(const QByteArray &mac);

private:
    enum class Mode
    {
        NotShown,
        Menu,
        Editing,
        UpdateCode
    };

    struct Field
    {
        char key;
        const char *label;
        QByteArray SetupValues::*value;
        int maxLength;
        bool (*accepts)(char);
    };
    static const Field *fieldFor(char key);

    QByteArray menuKey(char key);
    QByteArray editKey(char key);
    QByteArray updateKey(char key);
    // Backspace while typing: drops the last character typed.
    QByteArray takeBack();
    QByteArray drawMenu(const QByteArray &status = {}) const;
    static QByteArray prompt(const QByteArray &text);

    SetupValues m_edited;
    Mode m_mode = Mode::NotShown;
    const Field *m_field = nullptr;
    QByteArray m_typed;
    std::optional<SetupValues> m_saved;
    int m_updatesAccepted = 0;
    int m_updatesRefused = 0;
};
