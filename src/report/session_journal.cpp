/*
 * Keeps one record per terminal address, in a list in first-seen order, with a hash from address
 * to list position so each event finds its record in one lookup. Every event method goes through
 * touch, which makes the record on first sight, moves its seen times and turns away new addresses
 * once kMaxTerminals are held. Texts pass through bounded and lists through appendBounded, so
 * memory stays capped however long the run.
 */
#include "report/session_journal.h"

#include <algorithm>
#include <cmath>

namespace {

// Caps a text at kMaxDetailChars with the ellipsis counted in: a 250-character text keeps its
// first 197 characters plus "...", exactly 200.
QString bounded(const QString &text)
{
    return text.size() > SessionJournal::kMaxDetailChars
               ? text.left(SessionJournal::kMaxDetailChars - 3) + QStringLiteral("...")
               : text;
}

// A full list keeps its entries and only counts the turned-away one in leftOut; true means the
// entry was added.
template <typename Entry> bool appendBounded(QList<Entry> &list, int &leftOut, Entry entry)
{
    if (list.size() >= SessionJournal::kMaxEntriesPerTerminal) {
        ++leftOut;
        return false;
    }
    list.append(std::move(entry));
    return true;
}

} // namespace

int SessionJournal::Echoes::averageMs() const
{
    if (answered == 0)
        return 0;
    // lround rounds halves away from zero: 5 ms over 2 answers is 2.5, reported as 3.
    return int(std::lround(double(totalMs) / answered));
}

SessionJournal::Terminal *SessionJournal::touch(const QString &address, const QDateTime &at)
{
    // Known addresses are looked up before any bound is checked, so a full journal still records
    // events for terminals it already holds.
    const auto found = m_index.constFind(address);
    if (found != m_index.cend()) {
        Terminal &terminal = m_terminals[*found];
        // An invalid moment, as macSeen passes, moves neither time; a record made without one
        // takes firstSeen from its first timed event.
        if (at.isValid() && !terminal.firstSeen.isValid())
            terminal.firstSeen = at;
        if (at.isValid() && (!terminal.lastSeen.isValid() || at > terminal.lastSeen))
            terminal.lastSeen = at;
        return &terminal;
    }
    if (address.isEmpty())
        return nullptr;
    if (m_terminals.size() >= kMaxTerminals) {
        ++m_terminalsLeftOut;
        return nullptr;
    }
    Terminal terminal;
    terminal.address = address;
    terminal.firstSeen = at;
    terminal.lastSeen = at;
    // The position stored is the size before the append, which is where the new record lands.
    m_index.insert(address, m_terminals.size());
    m_terminals.append(std::move(terminal));
    // The pointer is for immediate use; a later append may move the list's storage.
    return &m_terminals.last();
}

const SessionJournal::Terminal *SessionJournal::find(const QString &address) const
{
    const auto found = m_index.constFind(address);
    return found == m_index.cend() ? nullptr : &m_terminals.at(*found);
}

void SessionJournal::connected(const QString &address, const QDateTime &at)
{
    if (Terminal *t = touch(address, at)) {
        ++t->connections;
        t->connected = true;
    }
}

void SessionJournal::disconnected(const QString &address, const QDateTime &at)
{
    if (Terminal *t = touch(address, at))
        t->connected = false;
}

void SessionJournal::dataReceived(const QString &address, qint64 bytes, const QDateTime &at)
{
    if (Terminal *t = touch(address, at))
        t->bytesReceived += std::max<qint64>(0, bytes);
}

void SessionJournal::echoAnswered(const QString &address, int elapsedMs, const QDateTime &at)
{
    Terminal *t = touch(address, at);
    if (!t)
        return;
    const int ms = std::max(0, elapsedMs);
    Echoes &e = t->echoes;
    // The first answer sets both bounds: answers of 40, 25 and 60 ms leave min 25, max 60, total
    // 125 and an average of 42.
    e.minMs = e.answered == 0 ? ms : std::min(e.minMs, ms);
    e.maxMs = e.answered == 0 ? ms : std::max(e.maxMs, ms);
    e.totalMs += ms;
    ++e.answered;
}

void SessionJournal::echoMissed(const QString &address, const QDateTime &at)
{
    if (Terminal *t = touch(address, at))
        ++t->echoes.missed;
}

void SessionJournal::dropped(const QString &address, const QDateTime &at)
{
    if (Terminal *t = touch(address, at))
        ++t->drops;
}

void SessionJournal::macSeen(const QString &address, const QString &mac, bool inMakerRange)
{
    if (mac.isEmpty())
        return;
    if (Terminal *t = touch(address, {})) {
        t->mac = bounded(mac);
        t->macInMakerRange = inMakerRange;
    }
}

void SessionJournal::testRun(const QString &address, Test test, Outcome outcome,
                             const QString &detail, const QDateTime &at)
{
    Terminal *t = touch(address, at);
    if (!t)
        return;
    const QString kept = bounded(detail);
    // Only the last entry is merged into, and details are compared after bounding, so two that
    // differ only past the 197th character merge; a repeat is still counted when the list is full,
    // because merging comes before the bound.
    if (!t->tests.isEmpty()) {
        TestEntry &last = t->tests.last();
        if (last.test == test && last.outcome == outcome && last.detail == kept) {
            ++last.count;
            last.lastAt = at;
            return;
        }
    }
    appendBounded(t->tests, t->testsLeftOut, TestEntry{at, test, outcome, kept, 1, at});
}

void SessionJournal::configWritten(const QString &address, WriteCheck check,
                                   const QStringList &fields, const QString &origin,
                                   const QDateTime &at)
{
    Terminal *t = touch(address, at);
    if (!t)
        return;
    QStringList kept;
    // At most kMaxEntriesPerTerminal field names are kept, each bounded like the other texts.
    for (const QString &field : fields.mid(0, kMaxEntriesPerTerminal))
        kept.append(bounded(field));
    appendBounded(t->writes, t->writesLeftOut, WriteEntry{at, check, kept, bounded(origin)});
}

QString SessionJournal::testName(Test test)
{
    switch (test) {
    case Test::Display:
        return QStringLiteral("Display");
    case Test::Outputs:
        return QStringLiteral("Acionamento");
    case Test::SerialLoopback:
        return QStringLiteral("Serial");
    case Test::Printer:
        return QStringLiteral("Impressora");
    case Test::Scale:
        return QStringLiteral("Balança");
    case Test::Biometric:
        return QStringLiteral("Biométrico");
    }
    // Reached only for a value outside the enum, which gives an empty text.
    return {};
}

QString SessionJournal::outcomeText(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Sent:
        return QStringLiteral("Enviado");
    case Outcome::Passed:
        return QStringLiteral("OK");
    case Outcome::Failed:
        return QStringLiteral("Falha");
    }
    return {};
}

QString SessionJournal::writeCheckText(WriteCheck check)
{
    switch (check) {
    case WriteCheck::Verified:
        return QStringLiteral("OK");
    case WriteCheck::Mismatch:
        return QStringLiteral("Não confere");
    case WriteCheck::Refused:
        return QStringLiteral("Recusada");
    case WriteCheck::Unverified:
        return QStringLiteral("Sem verificação");
    }
    return {};
}
