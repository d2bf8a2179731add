#pragma once
// Names for the code bytes a terminal's output port ("Acionamento") receives,
// so that a dump says which LEDs and relays the host switched.

#include <QByteArray>

// "vermelho", "verde", "amarelo", "lilas", "acende" or "apaga" for each known
// code, "<n>" in decimal for any other byte, separated by blanks.
[[nodiscard]] QByteArray OutputCodeNames(const QByteArray &codes);
