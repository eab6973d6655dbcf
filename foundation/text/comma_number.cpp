/*
 * Writes sizes as right-aligned text with thousands separators and reads such text back. The
 * reader skips the padding and commas the writer adds, and takes a cell without digits as 0, which
 * is how the writer shows 0.
 */
#include "foundation/text/comma_number.h"

namespace AllDEF {

QString CommaNumFormat(std::int64_t number) {
    constexpr int kWidth = 13;
    // Digits and separators are written from the right end of the buffer.
    char16_t buffer[32];
    int at = 32;
    // Negating as unsigned gives the smallest value its magnitude of 2^63, which the signed type
    // cannot hold.
    std::uint64_t n = number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    for (int count = 0; n > 0; ++count, n /= 10) {
        // The comma goes in before every fourth digit counted from the right: 1234567 becomes
        // "1,234,567", then gets four blanks in front.
        if (count > 0 && count % 3 == 0) buffer[--at] = u',';
        buffer[--at] = static_cast<char16_t>(u'0' + n % 10);
    }
    if (number < 0) buffer[--at] = u'-';
    while (32 - at < kWidth) buffer[--at] = u' ';
    return QString(reinterpret_cast<const QChar*>(buffer + at), 32 - at);
}

std::int64_t CommaNumRead(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' ')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // Digits beyond the range hold the value at its end instead of wrapping.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : static_cast<std::uint64_t>(INT64_MAX);
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char(',')) continue;
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
        const unsigned digit = c.unicode() - u'0';
        // Testing before multiplying keeps the product from wrapping. Once value equals limit,
        // further digits leave it there.
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }
    return negative ? static_cast<std::int64_t>(0 - value) : static_cast<std::int64_t>(value);
}

}  // namespace AllDEF
