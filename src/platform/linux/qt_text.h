#pragma once

#include <QString>

#include <string>

// The core's UTF-16 strings and Qt's: the same code units.
inline QString Q(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

inline std::u16string U16(const QString& text) {
    return text.toStdU16String();
}
