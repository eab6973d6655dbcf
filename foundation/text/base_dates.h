// Date texts of mail lists: "yyyy/mm/dd" forms with an optional weekday.
#pragma once

#include <QString>

namespace BaseModule {

// Reformats a date text (a part in parentheses, such as a weekday, is
// dropped first). mode & 15: 1 "yyyy/mm/dd hh:mm:ss", 2 "yyyy/mm", else
// "yyyy/mm/dd"; mode & 0xF0 non-zero appends "(" weekday ")". A text that
// cannot be read as a date is returned unchanged.
QString DateTextFormat(const QString& dateText, int mode);

// The weekday kanji of the date, "日" for Sunday; empty when the text cannot
// be read as a date.
QString WeekdayTextGet(const QString& dateText);

}  // namespace BaseModule
