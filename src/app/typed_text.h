#pragma once
// The text a key press types into the console box or the memo.

#include <QString>

class QKeyEvent;

// The event's text, except for Delete: X11 delivers it with the text U+007F
// (DEL), but it is an editing key and never types a DEL byte (Ctrl+Backspace
// does, in the console box).
[[nodiscard]] QString TypedText(const QKeyEvent &event);
