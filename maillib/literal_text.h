// The library's text constants (char16_t arrays of its literal headers) as
// QString without a copy: the string refers to the constant itself, so a
// field name or parameter looked up at every part costs no allocation.
#pragma once

#include <QString>

#include <string>

inline QString LiteralText(const char16_t* literal) {
    return QString::fromRawData(reinterpret_cast<const QChar*>(literal),
                                static_cast<qsizetype>(std::char_traits<char16_t>::length(literal)));
}
