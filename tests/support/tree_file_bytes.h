// The bytes of a folder-tree file as the station writes it: one line of four
// quoted cells (name, MyKey, PrevKey, an empty cell) per row, CP932, CR LF.
#pragma once

#include "platform/cp932.h"

#include <QString>

#include <array>
#include <initializer_list>

namespace kivotest {

inline QByteArray TreeFileBytes(std::initializer_list<std::array<const char*, 3>> rows) {
    QString text;
    for (const auto& r : rows)
        text += QStringLiteral("\"%1\",\"%2\",\"%3\",\"\"\r\n")
                    .arg(QString::fromUtf8(r[0]), QString::fromUtf8(r[1]), QString::fromUtf8(r[2]));
    return Cp932::encode(text);
}

}  // namespace kivotest
