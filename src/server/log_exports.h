#pragma once
// The technician's evidence besides Log.txt: the Log.csv export of the
// connection list, clearing the memo, and the error list of the code-reading
// cycle (starting and stopping a cycle, accepting or removing wrong codes,
// saving the list to a file).

#include <QString>

class Clock;
class ErrorListView;
class Prompts;
class ServerView;
struct SessionState;

class LogExports
{
public:
    struct Parts
    {
        ServerView &view;
        ErrorListView &errors;
        SessionState &session;
        Prompts &prompts;
        const Clock &clock;
        QString folder; // the program folder, ending in '/'
    };

    explicit LogExports(Parts parts);

    // PopupMenu1 of mmDados.
    void SalvarLogcsv1Click();
    void Limpar1Click();
    // The cycle label: starts a cycle, or stops the running one.
    void lbCicloClick();
    // PopupMenu3 of lbErro.
    void Limpar2Click();
    void SalvarLog1Click();
    // lbErro: a double click accepts the selected entry's code; Esc empties
    // the list, Delete removes the selected entry (Qt key codes).
    void lbErroDblClick();
    void lbErroKeyDown(int key);

private:
    // The error list's export file for now: the stamped name, numbered from
    // _2 on when a file of that name exists already.
    [[nodiscard]] QString freeErrorListPath() const;
    // Writes a whole file; shows the failure and returns false when it cannot.
    bool writeFile(const QString &path, const QByteArray &bytes);

    ServerView &m_view;
    ErrorListView &m_errors;
    SessionState &m_session;
    Prompts &m_prompts;
    const Clock &m_clock;
    QString m_folder;
};
