/*
 * Cuts, strips and swaps characters, returning new strings and leaving the arguments as they were.
 * The double-quote helpers only fix the characters for CharReplace and CharPairDel, which do the
 * work. The time stamp follows StationClock, so a substituted clock shows in it too.
 */
#include "foundation/text/msg_string_text.h"

#include "foundation/text/base_module_texts.h"
#include "foundation/text/base_texts.h"
#include "foundation/text/station_clock.h"
#include "platform/local_clock.h"

#include <QDateTime>

namespace MsgString {

namespace {

// The text between the first two occurrences of quote; nullopt without a pair.
std::optional<QString> betweenPair(const QString& text, QChar quote) {
    const qsizetype open = text.indexOf(quote);
    if (open < 0) return std::nullopt;
    const qsizetype close = text.indexOf(quote, open + 1);
    if (close < 0) return std::nullopt;
    return text.mid(open + 1, close - open - 1);
}

}  // namespace

// With separator ";" and text "a;b;c", field 2 gives "b" and field 9 gives "c"; a field below 1
// acts as 1. An empty separator is handled first, since it would match without ever moving start
// forward.
QString FieldTextGet(const QString& separator, const QString& text, int field) {
    if (separator.isEmpty()) return text;
    qsizetype start = 0;
    for (int k = 1;; ++k) {
        const qsizetype at = text.indexOf(separator, start);
        if (at < 0) return text.mid(start);
        if (k >= field) return text.mid(start, at - start);
        start = at + separator.size();
    }
}

QString QuotedTextGet(const QString& text) {
    std::optional<QString> inside = betweenPair(text, u'"');
    // An empty pair of double quotes still counts as found, so apostrophes are not tried then.
    if (!inside) inside = betweenPair(text, u'\'');
    return inside ? BaseModule::TrimChars(*inside, '\\') : QString();
}

QString DQuoteChg(const QString& text, QChar replacement) { return CharReplace(text, u'"', replacement); }

// Undoes DQuoteChg only if the original text did not hold the replacement character, because every
// occurrence becomes a double quote.
QString DQuoteRestore(const QString& text, QChar replacement) { return CharReplace(text, replacement, u'"'); }

QString QuoteCharDel(const QString& text) { return CharPairDel(text, u'\\', u'"'); }

QString CharPairDel(const QString& text, QChar first, QChar second) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c != first && c != second) out.append(c);
    return out;
}

QString CharReplace(const QString& text, QChar character, QChar replacement) {
    QString out = text;
    out.replace(character, replacement);
    return out;
}

QString NowTextGet() {
    if (StationClock::IsReal()) return LocalClock::NowText();
    return StationClock::Now().toString(QLatin1String(BaseModule::Texts::kPatternDateTime));
}

}  // namespace MsgString
