// The number format of sizes in mail lists.
#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>

namespace AllDEF {

// The number with thousands separators and no leading zeros (0 gives no
// digits), right-aligned in 13 characters; a longer text comes back as it is.
QString CommaNumFormat(std::int64_t number);

// Reads a size as stored in a mail row: leading blanks skipped, thousands
// separators allowed, so a cell that CommaNumFormat made reads back the same.
// Digits beyond the range of the type read as its largest (or smallest) value.
std::int64_t CommaNumRead(QStringView text);

}  // namespace AllDEF
