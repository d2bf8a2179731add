/*
 * Turns each key of a Telnet chunk into the bytes that draw or edit the set-up menu, driven by a
 * four-state mode. The first key only draws the menu. Menu keys open a field editor or the
 * update-code prompt, and CR or ESC return to the menu. Typed text gathers in m_typed and reaches
 * m_edited only on CR. '&' copies m_edited into m_saved, which takeSaved hands out once. Every
 * screen change uses absolute cursor placement and rewrites whole rows, so nothing depends on what
 * the screen showed before.
 */
#include "setup_menu.h"

#include "platform/control_bytes.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using namespace ControlBytes;
// The prompt uses the bottom row, the seventh of the kRows screen, below the five field rows and
// the status row.
constexpr int kPromptRow = 7;
// A right update code has as many characters as the 12 hex digits of a MAC, so typing stops at 12.
constexpr int kMacLength = 12;

// Digits and dots only; the characters are filtered one by one, and the shape of an address is not
// checked.
bool addressChar(char c)
{
    return (c >= '0' && c <= '9') || c == '.';
}

bool digit(char c)
{
    return c >= '0' && c <= '9';
}

// Printable non-space characters: anything above space and below kDel.
bool codeChar(char c)
{
    return c > ' ' && c < kDel;
}

// Builds the cursor-position sequence ESC[row;columnH with 1-based numbers; row 7, column 9 gives
// ESC[7;9H.
QByteArray placeCursor(int row, int column)
{
    return QByteArray(1, kEsc) + '[' + QByteArray::number(row) + ';' + QByteArray::number(column) +
           'H';
}

// Writes a whole row: the text, then blanks over whatever the row showed
// before. The last column is left alone so the cursor does not wrap.
QByteArray row(int number, const QByteArray &text)
{
    // A text longer than 99 columns is cut; a shorter one is padded to 99, e.g. "Option: " becomes
    // its 8 characters plus 91 blanks.
    return placeCursor(number, 1) +
           text.left(SetupMenu::kColumns - 1).leftJustified(SetupMenu::kColumns - 1, ' ');
}

QByteArray field(const char *label, const QByteArray &value)
{
    // Pads the label to 14 so the colons line up: "Gateway" gets 7 blanks, then ": " and the
    // value.
    return QByteArray(label).leftJustified(14, ' ') + ": " + value;
}

} // namespace

SetupMenu::SetupMenu(SetupValues values) : m_edited(std::move(values)) {}

const SetupMenu::Field *SetupMenu::fieldFor(char key)
{
    // Built once. Each entry ties a menu key to the SetupValues member it edits, its length limit
    // and its character filter; localPort and mac have no entry, so the menu cannot change them.
    static const std::array<Field, 5> fields{{
        {'1', "IP address", &SetupValues::localIp, 15, addressChar},
        {'2', "Subnet mask", &SetupValues::subnet, 15, addressChar},
        {'3', "Gateway", &SetupValues::gateway, 15, addressChar},
        {'4', "Server IP", &SetupValues::serverIp, 15, addressChar},
        {'5', "Server port", &SetupValues::serverPort, 5, digit},
    }};
    const auto it =
        std::find_if(fields.begin(), fields.end(), [key](const Field &f) { return f.key == key; });
    // Null for any key outside '1' to '5', which menuKey then ignores.
    return it == fields.end() ? nullptr : &*it;
}

QByteArray SetupMenu::updateCode(const QByteArray &mac)
{
    // Example: mac "00a1b2c3d4e5" is upper-cased to "00A1B2C3D4E5" and reversed to "5E4D3C2B1A00".
    QByteArray code = mac.toUpper();
    std::reverse(code.begin(), code.end());
    return code;
}

std::optional<SetupValues> SetupMenu::takeSaved()
{
    return std::exchange(m_saved, std::nullopt);
}

QByteArray SetupMenu::receive(const QByteArray &keys)
{
    QByteArray out;
    // Each key is handled in the mode the previous key left, so one chunk can open a field, type
    // and commit it; in NotShown the key only brings up the menu and has no other effect.
    for (const char key : keys) {
        switch (m_mode) {
        case Mode::NotShown:
            // Any key, usually the client's first CR, brings the menu up.
            m_mode = Mode::Menu;
            out += drawMenu();
            break;
        case Mode::Menu:
            out += menuKey(key);
            break;
        case Mode::Editing:
            out += editKey(key);
            break;
        case Mode::UpdateCode:
            out += updateKey(key);
            break;
        }
    }
    return out;
}

QByteArray SetupMenu::menuKey(char key)
{
    if (key == kCr)
        return drawMenu();
    if (key == '&') {
        // Copies the committed values and stays in Menu mode, so later edits in the session are
        // saved only by another '&'.
        m_saved = m_edited;
        return drawMenu("Saved. Restarting...");
    }
    if (key == '9') {
        m_mode = Mode::UpdateCode;
        m_typed.clear();
        return prompt("Update? Code: ");
    }
    if (const Field *f = fieldFor(key)) {
        m_mode = Mode::Editing;
        m_field = f;
        m_typed.clear();
        // E.g. key '5' shows "New Server port: " and puts the cursor right after it.
        return prompt(QByteArray("New ") + f->label + ": ");
    }
    return {};
}

QByteArray SetupMenu::editKey(char key)
{
    if (key == kCr) {
        // An empty entry leaves the field as it was, so CR alone cancels like ESC.
        if (!m_typed.isEmpty())
            m_edited.*(m_field->value) = m_typed;
        m_mode = Mode::Menu;
        return drawMenu();
    }
    if (key == kEsc) {
        m_mode = Mode::Menu;
        return drawMenu();
    }
    if (key == kBs || key == kDel)
        return takeBack();
    // Characters the filter rejects, or that go past maxLength, are dropped without an echo; an
    // accepted one is echoed as typed.
    if (m_field->accepts(key) && m_typed.size() < m_field->maxLength) {
        m_typed += key;
        return QByteArray(1, key);
    }
    return {};
}

QByteArray SetupMenu::takeBack()
{
    // With nothing typed no bytes go out, so the cursor never backs over the prompt text.
    if (m_typed.isEmpty())
        return {};
    m_typed.chop(1);
    // The screen's backspace only moves: blank the character, then step back.
    return QByteArray("\b \b");
}

QByteArray SetupMenu::updateKey(char key)
{
    if (key == kCr) {
        m_mode = Mode::Menu;
        // The answer is checked against the MAC in m_edited, upper-cased and reversed; the
        // comparison is exact, so a code typed in lower case is refused.
        if (m_typed == updateCode(m_edited.mac)) {
            ++m_updatesAccepted;
            return drawMenu("Update accepted.");
        }
        ++m_updatesRefused;
        return drawMenu("Invalid code.");
    }
    if (key == kBs || key == kDel)
        return takeBack();
    if (codeChar(key) && m_typed.size() < kMacLength) {
        m_typed += key;
        // The code is not shown back.
        return QByteArray("*");
    }
    return {};
}

QByteArray SetupMenu::prompt(const QByteArray &text)
{
    // Puts the cursor right after the text: "Option: " is 8 long, so the cursor lands on column 9
    // of row 7.
    return row(kPromptRow, text) + placeCursor(kPromptRow, int(text.size()) + 1);
}

QByteArray SetupMenu::drawMenu(const QByteArray &status) const
{
    const SetupValues &v = m_edited;
    // ESC[H homes the cursor and ESC[J clears from there to the end, wiping the whole screen
    // before the rows are written.
    QByteArray out = QByteArray(1, kEsc) + "[H" + QByteArray(1, kEsc) + "[J";
    out += row(1, "TERMINAL SETUP              Press: '&' to save");
    // Two columns: the left field is padded to 40 so the entries for options 4 and 5 start at the
    // same column.
    out += row(2, "1 " + field("IP address", v.localIp).leftJustified(40, ' ') + "4 " +
                      field("Server IP", v.serverIp));
    out += row(3, "2 " + field("Subnet mask", v.subnet).leftJustified(40, ' ') + "5 " +
                      field("Server port", v.serverPort));
    out += row(4, "3 " + field("Gateway", v.gateway));
    out += row(5, "  " + field("MAC", v.mac).leftJustified(40, ' ') + "9 Update firmware");
    // Row 6 carries the status; with none it is written blank, which clears an earlier message.
    out += row(6, status);
    const QByteArray option = "Option: ";
    out += prompt(option);
    return out;
}
