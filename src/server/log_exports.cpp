/*
 * Handles the menu, click and key events of the memo and the error list. These act on the views,
 * on the session's KnownCodes and on files in m_folder. The parts are held by reference from
 * construction, so they must outlive this object. Whether a cycle is running is read from the
 * lbCiclo text alone.
 */
#include "server/log_exports.h"

#include "platform/clock.h"
#include "platform/prompts.h"
#include "server/code_reading.h"
#include "server/error_list_view.h"
#include "server/log_csv.h"
#include "server/server_view.h"
#include "server/session_state.h"

#include <QFileInfo>
#include <QSaveFile>

LogExports::LogExports(Parts parts)
    : m_view(parts.view), m_errors(parts.errors), m_session(parts.session),
      m_prompts(parts.prompts), m_clock(parts.clock), m_folder(std::move(parts.folder))
{
}

bool LogExports::writeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // QSaveFile replaces path only on commit. A failed open or a short write skips the commit, so
    // any earlier file at path is left as it was.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    m_prompts.message(file.errorString(), QStringLiteral("Erro"), Prompts::Icon::Error);
    return false;
}

void LogExports::SalvarLogcsv1Click()
{
    QStringList lines;
    // Every memo line, header included, is handed over, and LogCsv::document drops the first. The
    // result of writeFile is ignored because writeFile already showed any failure.
    for (int i = 0; i < m_view.memoLineCount(); ++i)
        lines.append(m_view.memoLine(i));
    (void)writeFile(m_folder + LogCsv::kFileName, LogCsv::document(lines));
}

void LogExports::Limpar1Click()
{
    m_view.clearMemo();
}

void LogExports::lbCicloClick()
{
    // Any cycle text other than kCycleIdle counts as a running cycle. A click then stops it and
    // forgets the accepted codes; otherwise a click starts cycle 1, awaiting codes. The error
    // entries are kept in both cases.
    if (m_errors.cycleText() != CodeReading::kCycleIdle) {
        m_errors.setCycleText(CodeReading::kCycleIdle);
        m_errors.setValidCodeText(QString());
        m_session.KnownCodes.clear();
        return;
    }
    m_errors.setCycleText(CodeReading::kCyclePrefix + QStringLiteral("1"));
    m_errors.setValidCodeText(CodeReading::kAwaiting);
}

void LogExports::Limpar2Click()
{
    // Unlike the label click, this restarts at cycle 1 instead of going idle, and it also empties
    // the memo.
    m_errors.setCycleText(CodeReading::kCyclePrefix + QStringLiteral("1"));
    m_errors.setValidCodeText(CodeReading::kAwaiting);
    m_errors.clearErrorEntries();
    m_session.KnownCodes.clear();
    m_view.clearMemo();
}

QString LogExports::freeErrorListPath() const
{
    // The list is emptied once saved, so a second export in the same minute
    // must never replace the first: it takes the next free numbered name.
    const QString stamped = ErrorListExport::fileName(m_clock.now());
    QString path = m_folder + stamped;
    const QString stem = stamped.chopped(QStringLiteral(".txt").size());
    // If the stamped name exists, the stem with "_2.txt" is tried, then "_3.txt", and so on until
    // a free name is found.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = m_folder + stem + QStringLiteral("_%1.txt").arg(n);
    return path;
}

void LogExports::SalvarLog1Click()
{
    const QString path = freeErrorListPath();
    // The entries are cleared only after a successful write, so a failed save keeps them for
    // another try.
    if (writeFile(path, ErrorListExport::document(m_errors.errorEntries())))
        m_errors.clearErrorEntries();
}

void LogExports::lbErroDblClick()
{
    const int index = m_errors.currentErrorEntry();
    const QStringList entries = m_errors.errorEntries();
    // The index is checked against the list because -1 means nothing is selected.
    if (index < 0 || index >= entries.size())
        return;
    const QString code = CodeReading::entryCode(entries.at(index));
    // The code is put in front of the existing text, joined by '+', each time it is accepted, but
    // it enters KnownCodes only once.
    m_errors.setValidCodeText(code + QLatin1Char('+') + m_errors.validCodeText());
    if (!CodeReading::isKnown(m_session.KnownCodes, code))
        m_session.KnownCodes.append(code);
    m_errors.removeErrorEntry(index);
}

void LogExports::lbErroKeyDown(int key)
{
    // All other keys are ignored.
    if (key == Qt::Key_Escape) {
        m_errors.clearErrorEntries();
    } else if (key == Qt::Key_Delete) {
        const int index = m_errors.currentErrorEntry();
        if (index >= 0 && index < m_errors.errorEntries().size())
            m_errors.removeErrorEntry(index);
    }
}
