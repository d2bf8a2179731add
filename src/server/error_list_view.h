#pragma once
// The error-list panel pnLogErro as the code-reading check and the log
// exports see it: the cycle label lbCiclo, the accepted codes edCodValido and
// the list of wrong codes lbErro.

#include <QString>
#include <QStringList>

class ErrorListView
{
public:
    virtual ~ErrorListView() = default;

    [[nodiscard]] virtual QString cycleText() const = 0; // lbCiclo
    virtual void setCycleText(const QString &text) = 0;
    [[nodiscard]] virtual QString validCodeText() const = 0; // edCodValido
    virtual void setValidCodeText(const QString &text) = 0;

    // lbErro
    [[nodiscard]] virtual QStringList errorEntries() const = 0;
    virtual void addErrorEntry(const QString &entry) = 0;
    virtual void removeErrorEntry(int index) = 0;
    virtual void clearErrorEntries() = 0;
    // The selected entry, or -1.
    [[nodiscard]] virtual int currentErrorEntry() const = 0;
};
