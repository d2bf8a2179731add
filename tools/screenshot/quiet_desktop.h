#pragma once
// The desktop of a screenshot session: it starts no program at all and only
// remembers what the program asked it to open.

#include "platform/desktop.h"

#include <QStringList>

class QuietDesktop final : public Desktop
{
public:
    bool openFolder(const QString &folder) override;
    bool openFile(const QString &file) override;
    bool runTool(Tool tool) override;

    // Every folder, file and tool ("tool <n>") asked for, in order.
    [[nodiscard]] const QStringList &asked() const { return m_asked; }

private:
    QStringList m_asked;
};
