// Ranges of whole days and the mail stamps ("yyyy/mm/dd hh:mm:ss") inside
// them. A range holds every stamp from 00:00:00 of its oldest day up to and
// including 23:59:59 of its newest day: the last second belongs to the range,
// so a mail stamped 23:59:59 on the newest day is listed like any other.
#pragma once

#include <QDate>
#include <QString>

struct DayRange {
    QDate oldest;
    QDate newest;
};

// The received and sent lists' range: start days back to its newest day,
// length days in all (0 and 7: the last seven days including today).
DayRange ShownDays(const QDate& today, int start, int length);

// The month of a packed-mail node, whose id is its last day ("yyyy/mm/dd"):
// from the first day of that month; the oldest node reaches back to
// 1900/01/01. An id that is no date gives an invalid range.
DayRange PackedPeriodDays(const QString& periodId, bool oldestNode);

// Stamps compared as text, letter case ignored, both bounds included.
class StampInterval {
public:
    explicit StampInterval(const DayRange& days);
    const QString& lower() const { return lower_; }  // "yyyy/mm/dd 00:00:00"
    const QString& upper() const { return upper_; }  // "yyyy/mm/dd 23:59:59"
    // Newer than the last second of the range.
    bool isAfter(QStringView stamp) const;
    // Older than the first second of the range.
    bool isBefore(QStringView stamp) const;
    bool contains(QStringView stamp) const { return !isAfter(stamp) && !isBefore(stamp); }

private:
    QString lower_, upper_;
};
