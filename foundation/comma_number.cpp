/*
 * Writes a whole number with commas between groups of three digits, right-aligned in 13
 * characters, and reads such text back.
 */
#include "foundation/comma_number.h"

namespace AllDEF {

QString CommaNumFormat(std::int64_t number) {
    constexpr int kWidth = 13;
    const bool negative = number < 0;
    // Negating as unsigned also works for the lowest 64-bit value, whose positive counterpart does
    // not fit the signed type.
    std::uint64_t n = negative ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    QString digits;
    int count = 0;
    // Zero yields no digits and so 13 blanks, which CommaNumRead reads as 0 again; 1234567 becomes
    // "1,234,567" behind four blanks.
    while (n > 0) {
        if (count > 0 && count % 3 == 0) digits.prepend(QLatin1Char(','));
        digits.prepend(QChar(u'0' + static_cast<char16_t>(n % 10)));
        n /= 10;
        ++count;
    }
    if (negative && !digits.isEmpty()) digits.prepend(QLatin1Char('-'));
    return digits.size() >= kWidth ? digits : QString(kWidth - digits.size(), QLatin1Char(' ')) + digits;
}

std::int64_t CommaNumRead(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' ')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char(',')) continue;
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        // Once value reaches INT64_MAX / 10 further digits are skipped, so the multiplication
        // cannot overflow.
        if (value < INT64_MAX / 10) value = value * 10 + (c.unicode() - u'0');
    }
    return negative ? -value : value;
}

}  // namespace AllDEF
