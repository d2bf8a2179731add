/*
 * Maps a key press to its text, giving none for Delete.
 */
#include "app/typed_text.h"

#include <QKeyEvent>

QString TypedText(const QKeyEvent &event)
{
    if (event.key() == Qt::Key_Delete)
        return {};
    return event.text();
}
