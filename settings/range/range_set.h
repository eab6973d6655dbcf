// The range dialog's rules: one or two whole numbers counted back from
// today in a date unit, the date each stands for, and the answer shared
// with the opener.
#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace RangeSetModule {

// The texts of the mailbox window's two openers.
inline const QString kCaption = QStringLiteral("範囲指定");
inline const QString kStartLabel = QStringLiteral("開始日：");
inline const QString kLengthLabel = QStringLiteral("期　間：");
inline const QString kMonthsLabel = QStringLiteral("表示月数：");
inline const QString kUnitDays = QStringLiteral("d");
inline const QString kUnitMonths = QStringLiteral("m");
inline const QString kSingleSuffix = QStringLiteral("～");

// -1 confirmed, 0 not; one value per field (shared with the opener).
extern qint16 RangeSetResult;
extern QList<qint16> RangeSetValues;

// The leading number of a typed text, 0 when there is none.
int RangeNumber(const QString& text);

// today minus back units ("d" days, "ww" weeks, "m" months, "q" quarters,
// "yyyy" years; anything else days), as the dialog shows it: "yyyy/mm" for
// months, else "yyyy/mm/dd" with the weekday in "(" ")".
QString RangeDateText(const QString& unit, QDate today, qint64 back);

// The two date labels for the first number s and the second p: today - s,
// and today - (s + p - 1), the second field being a length from the first.
// With one field the first label ends in "～".
struct RangeLabels {
    QString first;
    QString second;
};
RangeLabels RangeDateLabels(const QString& unit, QDate today, int fieldCount, int first, int second);

// 確定: the typed numbers within the arrows' ranges (0..999 for the first
// field, 1..999 for the second).
QList<qint16> RangeValuesOf(const QList<QString>& typed);

}  // namespace RangeSetModule
