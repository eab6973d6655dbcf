#include "foundation/text/base_dates.h"

#include "foundation/text/base_module_texts.h"

#include <QDateTime>
#include <QRegularExpression>

namespace BaseModule {

namespace {

// Keeps the text before the first "(" and the text after the next ")".
QString withoutParenthesis(const QString& text) {
    const qsizetype open = text.indexOf(QLatin1Char('('));
    if (open < 0) return text;
    const qsizetype close = text.indexOf(QLatin1Char(')'), open + 1);
    return close < 0 ? text.left(open) : text.left(open) + text.mid(close + 1);
}

// Reads "y/m/d", "y/m" (the first of the month) or "y-m-d", with an optional
// time "h:m" or "h:m:s". A two-digit year below 30 lies in this century.
QDateTime readDate(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*(\d{1,4})[/\-](\d{1,2})(?:[/\-](\d{1,2}))?(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?\s*$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch()) return {};
    int year = m.captured(1).toInt();
    if (m.capturedLength(1) <= 2) year += year < 30 ? 2000 : 1900;
    const QDate date(year, m.captured(2).toInt(), m.capturedLength(3) ? m.captured(3).toInt() : 1);
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid()) return {};
    return QDateTime(date, time, Qt::UTC);
}

}  // namespace

QString DateTextFormat(const QString& dateText, int mode) {
    const QDateTime when = readDate(withoutParenthesis(dateText));
    if (!when.isValid()) return dateText;
    const char* pattern = (mode & 15) == 1   ? Texts::kPatternDateTime
                          : (mode & 15) == 2 ? Texts::kPatternMonth
                                             : Texts::kPatternDate;
    QString formatted = when.toString(QLatin1String(pattern));
    if (mode & 0xF0) formatted += QLatin1Char('(') + WeekdayTextGet(formatted) + QLatin1Char(')');
    return formatted;
}

QString WeekdayTextGet(const QString& dateText) {
    const QDateTime when = readDate(withoutParenthesis(dateText));
    if (!when.isValid()) return {};
    return QString::fromUtf16(Texts::kWeekdays[when.date().dayOfWeek() % 7]);
}

}  // namespace BaseModule
