#include "headless/headless_views.h"

void HeadlessServerView::addMemoLine(const QString &line)
{
    addConnectionLine(0, line);
}

void HeadlessServerView::addConnectionLine(quint64 key, const QString &line)
{
    m_memo.append(line);
    m_keys.append(key);
    if (m_memo.size() > kMaxMemoLines)
        trim();
}

void HeadlessServerView::replaceConnectionLine(quint64 key, const QString &line)
{
    const qsizetype index = key == 0 ? -1 : m_keys.lastIndexOf(key);
    if (index < 0)
        return;
    m_memo[index] = line;
    m_keys[index] = 0;
}

void HeadlessServerView::replaceMemoLine(int index, const QString &line)
{
    if (index >= 0 && index < m_memo.size())
        m_memo[index] = line;
}

void HeadlessServerView::trim()
{
    // The header (line 0) and the open connections stay; the oldest of the
    // rest go until a tenth of the room is free again.
    const qsizetype target = kMaxMemoLines - kMaxMemoLines / 10;
    QStringList kept;
    QList<quint64> keptKeys;
    kept.reserve(target);
    keptKeys.reserve(target);
    qsizetype toDrop = m_memo.size() - target;
    for (qsizetype i = 0; i < m_memo.size(); ++i) {
        if (toDrop > 0 && i > 0 && m_keys.at(i) == 0) {
            --toDrop;
            continue;
        }
        kept.append(m_memo.at(i));
        keptKeys.append(m_keys.at(i));
    }
    m_memo = std::move(kept);
    m_keys = std::move(keptKeys);
}

void HeadlessServerView::setStatusPanel(int, const QString &text)
{
    // The same report repeated (a failing log file on every connection) is
    // said once.
    if (text.isEmpty() || text == m_lastNotice)
        return;
    m_lastNotice = text;
    if (m_notice)
        m_notice(text);
}
