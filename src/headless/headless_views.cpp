#include "headless/headless_views.h"

#include "server/connection_list.h"

void HeadlessServerView::addMemoLine(const QString &line)
{
    m_memo.append(line);
    if (m_memo.size() > kMaxMemoLines)
        trim();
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
    kept.reserve(target);
    qsizetype toDrop = m_memo.size() - target;
    for (qsizetype i = 0; i < m_memo.size(); ++i) {
        const QString &line = m_memo.at(i);
        if (toDrop > 0 && i > 0 && !line.contains(ConnectionList::kOpenMarker)) {
            --toDrop;
            continue;
        }
        kept.append(line);
    }
    m_memo = std::move(kept);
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
