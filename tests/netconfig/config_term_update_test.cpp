/*
 * Checks how a ConfigTerminal answers the terminal's update question, driven directly against the
 * loopback stub rather than through the window. Each UpdateCase sets the MAC that the gridMacFor
 * hook returns for the address, whether an input prompt is expected and what it answers, the exact
 * bytes the stub must receive, and whether the twelve-digit warning follows. The hook is consulted
 * during connect, and the MAC it yields serves only the next Update1Click. Every case ends with
 * focus requested for SendChar.
 */
#include "config_term_fixture.h"
#include "harness/loopback_client.h"

namespace {

// A maker prefix for these tests; the answer logic does not depend on its value.
const QString kPrefix = QStringLiteral("4E5A7C");

} // namespace

// One answer to the terminal's update question: the MAC the main window's grid
// holds for the address, what the user types if asked, and the outcome.
struct UpdateCase
{
    const char *name;
    QString gridMac;
    bool asked;
    std::optional<QString> typed;
    QByteArray sent; // what reaches the terminal
    bool warned;     // "Endereço MAC com 12 dígitos."
};

void PrintTo(const UpdateCase &c, std::ostream *os)
{
    *os << c.name;
}

class ConfigTermUpdateTest : public ConfigTermWindowTest,
                             public ::testing::WithParamInterface<UpdateCase>
{
protected:
    // The behaviour on its own, with a known maker prefix.
    void connectTerminal()
    {
        // kPrefix becomes the maker prefix that grid MACs are checked against, and it is the
        // prompt's initial text.
        m_terminal = std::make_unique<ConfigTerminal>(m_platform, m_state, kPrefix);
        m_terminal->setAddress(QString::fromLatin1(kAddress));
        m_terminal->setPort(m_stub.port());
        m_terminal->tbConectarClick();
        // A freshly connected terminal sends a carriage return, so its arrival shows the stub was
        // reached. Clearing afterwards leaves only the update's bytes to compare.
        ASSERT_TRUE(m_stub.waitForData("\r"));
        ASSERT_TRUE(waitUntil([this] { return m_terminal->isConnected(); }));
        m_stub.clearReceived();
    }

    // Sends a marker key after the action so its bytes, if any, are in.
    QByteArray sentBeforeMarker()
    {
        // The marker travels on the same connection after whatever the action sent, so once it
        // arrives everything before it is complete, and chopping one byte drops it. When nothing
        // was sent the result is empty, which proves silence without waiting out a timeout.
        m_terminal->edSendCharKeyPress(QLatin1Char('~'));
        EXPECT_TRUE(m_stub.waitForData("~"));
        QByteArray sent = m_stub.received();
        sent.chop(1);
        return sent;
    }

    std::unique_ptr<ConfigTerminal> m_terminal;
};

TEST_P(ConfigTermUpdateTest, AnswersTheUpdateQuestion)
{
    const UpdateCase &c = GetParam();
    QStringList looked;
    // Records every address looked up, so the test can prove the grid is asked exactly once and
    // with the connected address.
    m_state.gridMacFor = [&](const QString &address) {
        looked.append(address);
        return c.gridMac;
    };
    connectTerminal();
    ASSERT_EQ(looked, QStringList{QString::fromLatin1(kAddress)});
    // The cancel case queues nothing. The other cases queue the text the input prompt returns.
    if (c.typed)
        m_prompts.inputAnswers.enqueue(c.typed);
    QList<ConfigTerminal::Focus> focus;
    QObject::connect(m_terminal.get(), &ConfigTerminal::focusRequested,
                     [&](ConfigTerminal::Focus f) { focus.append(f); });

    m_terminal->Update1Click();

    EXPECT_EQ(sentBeforeMarker(), c.sent);
    QList<ShownPrompt::Kind> kinds;
    for (const ShownPrompt &p : m_prompts.shown)
        kinds.append(p.kind);
    QList<ShownPrompt::Kind> expected;
    if (c.asked)
        expected.append(ShownPrompt::Kind::Input);
    if (c.warned)
        expected.append(ShownPrompt::Kind::Message);
    ASSERT_EQ(kinds, expected);
    if (c.asked) {
        const ShownPrompt &ask = m_prompts.shown.first();
        EXPECT_EQ(ask.caption, QStringLiteral("Endereço MAC"));
        EXPECT_EQ(ask.text, QStringLiteral("Digite o endereço MAC"));
        EXPECT_EQ(ask.initialText, kPrefix);
    }
    if (c.warned) {
        const ShownPrompt &warning = m_prompts.shown.last();
        EXPECT_EQ(warning.text, QStringLiteral("Endereço MAC com 12 dígitos."));
        EXPECT_EQ(warning.caption, QStringLiteral("Aviso"));
        EXPECT_EQ(warning.icon, Prompts::Icon::Warning);
    }
    EXPECT_TRUE(m_state.terminalMac.isEmpty()) << "the remembered MAC is used once";
    EXPECT_EQ(focus, QList{ConfigTerminal::Focus::SendChar});
}

// The MAC is reversed before sending: 4E5A7C0123AB goes out as BA3210C7A5E4 plus a carriage
// return. A grid MAC holding the prefix anywhere, such as 014E5A7C23AB, is sent without asking.
// One without the prefix, or the MAC.DESC marker, leads to the prompt.
INSTANTIATE_TEST_SUITE_P(
    Answers, ConfigTermUpdateTest,
    ::testing::Values(
        UpdateCase{"gridMacSentReversed", "4E5A7C0123AB", false, {}, "BA3210C7A5E4\r", false},
        UpdateCase{"gridMacUpperCased", "4e5a7c0123ab", false, {}, "BA3210C7A5E4\r", false},
        UpdateCase{"gridMacElevenDigitsWarns", "4E5A7C0123A", false, {}, {}, true},
        UpdateCase{"prefixInsideMacCounts", "014E5A7C23AB", false, {}, "BA32C7A5E410\r", false},
        UpdateCase{
            "noGridRowAsks", {}, true, QStringLiteral("4e5a7c99887f"), "F78899C7A5E4\r", false},
        UpdateCase{"otherMakerAsks", "001122334455", true, QStringLiteral("4E5A7C000001"),
                   "100000C7A5E4\r", false},
        UpdateCase{"gridMarkerAsks", "MAC.DESC", true, QStringLiteral("4E5A7C00000"), {}, true},
        UpdateCase{"cancelSendsNothing", {}, true, std::nullopt, {}, false},
        UpdateCase{
            "separatorsAreNotDigits", {}, true, QStringLiteral("4E:5A:7C:01:23:AB"), {}, true}),
    [](const auto &info) { return std::string(info.param.name); });

// The first click uses up the grid MAC silently. The second finds none remembered and prompts.
TEST_F(ConfigTermUpdateTest, SecondUpdateAsksAgain)
{
    m_state.gridMacFor = [](const QString &) { return QStringLiteral("4E5A7C0123AB"); };
    connectTerminal();
    m_terminal->Update1Click();
    EXPECT_EQ(sentBeforeMarker(), QByteArray("BA3210C7A5E4\r"));
    ASSERT_TRUE(m_prompts.shown.isEmpty());
    m_terminal->Update1Click();
    ASSERT_EQ(m_prompts.shown.size(), 1);
    EXPECT_EQ(m_prompts.shown.first().kind, ShownPrompt::Kind::Input);
}
