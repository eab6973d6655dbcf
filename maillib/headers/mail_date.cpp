#include "maillib/headers/mail_date.h"

#include "platform/local_clock.h"

#include <QStringList>

#include <array>

namespace MailEasyOutModule {

namespace {

constexpr qsizetype kShortestDate = 12;
// A time given without a zone was written in Japan.
constexpr char16_t kAssumedZone[] = u"+0900";

constexpr std::array<const char16_t*, 12> kMonths = {u"jan", u"feb", u"mar", u"apr", u"may", u"jun",
                                                     u"jul", u"aug", u"sep", u"oct", u"nov", u"dec"};
constexpr std::array<const char16_t*, 7> kWeekdays = {u"mon", u"tue", u"wed", u"thu", u"fri", u"sat", u"sun"};

// The obsolete North American zone names; every other name (UT, GMT, the
// military letters) counts as +0000.
struct NamedZone {
    const char16_t* name;
    int minutes;
};
constexpr NamedZone kNamedZones[] = {{u"EST", -300}, {u"EDT", -240}, {u"CST", -360}, {u"CDT", -300},
                                     {u"MST", -420}, {u"MDT", -360}, {u"PST", -480}, {u"PDT", -420}};

// Comments in parentheses (nested, unclosed to the end) become one blank;
// tabs and line breaks become blanks.
QString withoutComments(const QString& text) {
    QString out;
    out.reserve(text.size());
    int depth = 0;
    for (QChar c : text) {
        if (c == u'(') {
            if (depth++ == 0) out += u' ';
        } else if (c == u')' && depth > 0) {
            --depth;
        } else if (depth == 0) {
            out += c.unicode() < 32 ? QChar(u' ') : c;
        }
    }
    return out;
}

// Numbers as the date reader takes them: the leading digits, 0 when there are none.
int leadingNumber(QStringView text) {
    int value = 0;
    for (QChar c : text) {
        if (!c.isDigit() || c.unicode() > 127) break;
        value = value * 10 + (c.unicode() - u'0');
        if (value > 100000) break;
    }
    return value;
}

int zoneMinutes(const QString& zone) {
    for (const NamedZone& named : kNamedZones)
        if (zone.compare(QStringView(named.name), Qt::CaseInsensitive) == 0) return named.minutes;
    const int minutes = leadingNumber(QStringView(zone).mid(1, 2)) * 60 + leadingNumber(QStringView(zone).right(2));
    return zone.startsWith(u'-') ? -minutes : minutes;
}

int monthOf(QStringView word) {
    if (word.size() < 3) return 0;
    for (int m = 0; m < 12; ++m)
        if (word.left(3).compare(QStringView(kMonths[m]), Qt::CaseInsensitive) == 0) return m + 1;
    return 0;
}

bool isWeekday(QStringView word) {
    if (word.size() < 3) return false;
    for (const char16_t* day : kWeekdays)
        if (word.left(3).compare(QStringView(day), Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool allDigits(QStringView word) {
    if (word.isEmpty()) return false;
    for (QChar c : word)
        if (c < u'0' || c > u'9') return false;
    return true;
}

// Two- and three-digit years as the obsolete syntax defines them.
int fullYear(QStringView digits) {
    const int year = digits.toInt();
    if (digits.size() == 2) return year < 50 ? 2000 + year : 1900 + year;
    if (digits.size() == 3) return 1900 + year;
    return year;
}

// "h:m" or "h:m:s", seconds possibly with a fraction.
bool readTime(QStringView word, QTime& time) {
    const QList<QStringView> parts = word.split(u':');
    if (parts.size() < 2 || parts.size() > 3) return false;
    int values[3] = {0, 0, 0};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QStringView part = parts[i];
        if (i == 2) part = part.left(part.indexOf(u'.') < 0 ? part.size() : part.indexOf(u'.'));
        if (part.isEmpty() || part.size() > 2 || !allDigits(part)) return false;
        values[i] = part.toInt();
    }
    if (values[2] == 60) values[2] = 59;  // a leap second
    time = QTime(values[0], values[1], values[2]);
    return time.isValid();
}

// Day, month name and year in either order, or numeric year/month/day, with
// an optional time among them; weekday names are passed over.
QDateTime readDateTime(const QString& text) {
    QString spaced = text;
    for (QChar& c : spaced)
        if (c == u'/' || c == u'-' || c == u',') c = u' ';
    const QStringList words = spaced.split(u' ', Qt::SkipEmptyParts);

    QTime time(0, 0);
    bool timeSeen = false;
    int month = 0;
    QList<QStringView> numbers;
    for (const QString& word : words) {
        if (word.contains(u':')) {
            if (timeSeen || !readTime(word, time)) return {};
            timeSeen = true;
        } else if (allDigits(word)) {
            numbers.append(word);
        } else if (int m = monthOf(word); m && !month) {
            month = m;
        } else if (!isWeekday(word)) {
            return {};
        }
    }
    if (numbers.size() != (month ? 2 : 3)) return {};

    int year = 0, day = 0;
    if (month) {
        // "5 Jan 2002" and "Jan 5 2002": the year is the later number unless
        // the first has four digits.
        const bool yearFirst = numbers[0].size() >= 3;
        year = fullYear(numbers[yearFirst ? 0 : 1]);
        day = numbers[yearFirst ? 1 : 0].toInt();
    } else {
        if (numbers[0].size() != 4) return {};
        year = numbers[0].toInt();
        month = numbers[1].toInt();
        day = numbers[2].toInt();
    }
    const QDate date(year, month, day);
    if (!date.isValid()) return {};
    return QDateTime(date, time, Qt::UTC);
}

}  // namespace

QDateTime MailDateInstantGet(const QString& dateValue) {
    if (dateValue.size() < kShortestDate) return {};
    const QString value = withoutComments(dateValue);

    const qsizetype comma = value.indexOf(u',');
    const QString rest = comma < 0 ? value : value.mid(comma + 1);
    const qsizetype colon = rest.indexOf(u':', 1);
    QString dateTime;
    QString zone;
    if (colon < 0) {
        dateTime = rest;
    } else {
        const qsizetype blank = rest.indexOf(u' ', colon);
        if (blank < 0) {
            dateTime = rest;
            zone = QString::fromUtf16(kAssumedZone);
        } else {
            dateTime = rest.left(blank);
            zone = rest.mid(blank).trimmed();
            if (const qsizetype end = zone.indexOf(u' '); end >= 0) zone.truncate(end);
        }
    }
    const QDateTime written = readDateTime(dateTime.trimmed());
    if (!written.isValid()) return {};
    return written.addSecs(-60LL * zoneMinutes(zone));
}

QString MailDateLocalGet(const QString& dateValue) {
    const QDateTime instant = MailDateInstantGet(dateValue);
    if (!instant.isValid()) return {};
    if (const auto text = LocalClock::Text(instant.toSecsSinceEpoch())) return *text;
    return instant.toLocalTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

}  // namespace MailEasyOutModule
