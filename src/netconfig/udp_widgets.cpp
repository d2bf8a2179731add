/*
 * Small helpers that write Memo1's CR LF texts and set the editable combo boxes of UdpWidgets.
 */
#include "netconfig/udp_widgets.h"

#include <QComboBox>
#include <QPlainTextEdit>

namespace {

QString asLines(QString text)
{
    // Each CR LF pair becomes one newline, so a multi-line entry shows as separate lines.
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace

void memoAdd(QPlainTextEdit *memo, const QString &text)
{
    memo->appendPlainText(asLines(text));
}

void memoSet(QPlainTextEdit *memo, const QString &text)
{
    memo->setPlainText(asLines(text));
}

void setComboText(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text, Qt::MatchExactly);
    // For a missing text the index is -1, which clears the selection. The edit text then shows the
    // value even though it is not in the list.
    combo->setCurrentIndex(index);
    if (index < 0)
        combo->setEditText(text);
}
