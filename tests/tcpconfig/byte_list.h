#pragma once
// Byte strings written as lists of numbers and characters, for frames that
// hold bytes above 0x7F and zeros.

#include <QByteArray>
#include <initializer_list>

inline QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(static_cast<char>(v));
    return out;
}
