#pragma once
// A serial cable for tests without hardware: two ptys joined by socat, one end
// for the PC's COM port, the other for the terminal's serial port.

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class PtyCable
{
public:
    PtyCable() = default;
    ~PtyCable();
    PtyCable(const PtyCable &) = delete;
    PtyCable &operator=(const PtyCable &) = delete;

    // Makes the pair; false with the reason when socat is missing or made none.
    bool make(QString *why);
    [[nodiscard]] QString pcEnd() const { return m_dir.filePath(QStringLiteral("pc")); }
    [[nodiscard]] QString terminalEnd() const { return m_dir.filePath(QStringLiteral("terminal")); }

private:
    QTemporaryDir m_dir;
    QProcess m_socat;
};

