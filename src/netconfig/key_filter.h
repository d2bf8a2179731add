#pragma once
// Discards the typed characters an edit box does not take: only the allowed
// characters, Backspace, Esc and the copy, paste and cut controls get through;
// keys that type nothing (arrows, Delete) are left alone.

#include <QObject>
#include <QString>

class KeyFilter : public QObject
{
public:
    KeyFilter(QString allowed, QObject *parent);

    static KeyFilter *addressKeys(QObject *parent); // digits and '.'
    static KeyFilter *digitKeys(QObject *parent);   // digits
    static KeyFilter *hexKeys(QObject *parent);     // 0-9, A-F, a-f

    [[nodiscard]] bool accepts(QChar typed) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString m_allowed;
};
