/*
 * Converts between half-width and double-byte forms, using one table of katakana ordered by
 * half-width code. Widening indexes the table directly and joins a following voicing mark to its
 * letter; narrowing searches the table backwards and splits such letters into two characters.
 * WideText also widens ASCII, while WideKana touches katakana only.
 */
#include "foundation/text/wide_text.h"

namespace AllDEF {

namespace {

// The double-byte forms of U+FF61..U+FF9F in order.
constexpr char16_t kWideKana[] =
    u"。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";
constexpr char16_t kHalfKanaFirst = 0xFF61;
constexpr char16_t kHalfKanaLast = 0xFF9F;
constexpr char16_t kHalfVoiced = 0xFF9E;
constexpr char16_t kHalfSemiVoiced = 0xFF9F;
constexpr char16_t kWideU = u'ウ';
constexpr char16_t kWideVu = u'ヴ';

// In Unicode a voiced letter directly follows its plain one. The small ッ is left out because the
// next code is ツ, not a voiced form. The ranges also include voiced letters, so callers pass only
// letters found in the table.
bool TakesVoicedMark(char16_t kana) {
    return (kana >= u'カ' && kana <= u'ト' && kana != u'ッ') || (kana >= u'ハ' && kana <= u'ホ');
}
bool TakesSemiVoicedMark(char16_t kana) { return kana >= u'ハ' && kana <= u'ホ'; }

// The half-width letter of a plain wide katakana; 0 when there is none.
char16_t HalfKanaOf(char16_t wide) {
    for (char16_t c = kHalfKanaFirst; c <= kHalfKanaLast; ++c)
        if (kWideKana[c - kHalfKanaFirst] == wide) return c;
    return 0;
}

// The half-width katakana at text[i] in its double-byte form, its voicing
// mark joined where the double-byte letters have one; i moves past a joined
// mark.
QChar WideKanaAt(const QString& text, qsizetype& i) {
    // The character at i must be half-width katakana, or the index leaves the table. Half-width カ
    // is U+FF76, which gives index 21.
    char16_t wide = kWideKana[text.at(i).unicode() - kHalfKanaFirst];
    const char16_t next = i + 1 < text.size() ? text.at(i + 1).unicode() : 0;
    // ウ needs its own case because ヴ does not stand next to it in code order.
    if (next == kHalfVoiced && wide == kWideU) {
        wide = kWideVu;
        ++i;
    } else if (next == kHalfVoiced && TakesVoicedMark(wide)) {
        wide = static_cast<char16_t>(wide + 1);
        ++i;
    } else if (next == kHalfSemiVoiced && TakesSemiVoicedMark(wide)) {
        // The semi-voiced letter is two codes on: ハ U+30CF becomes パ U+30D1. A mark that fits no
        // letter stays and is converted by itself on the next round.
        wide = static_cast<char16_t>(wide + 2);
        ++i;
    }
    return QChar(wide);
}

bool IsHalfKana(char16_t c) { return c >= kHalfKanaFirst && c <= kHalfKanaLast; }

}  // namespace

QString WideText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        // The blank is handled apart because its wide form U+3000 lies outside the block that
        // mirrors ASCII. There "A", 0x41, becomes U+FF21; control characters pass unchanged.
        if (c == u' ')
            out += QChar(0x3000);
        else if (c > 0x20 && c < 0x7F)
            out += QChar(static_cast<char16_t>(c - 0x21 + 0xFF01));
        else if (IsHalfKana(c))
            out += WideKanaAt(text, i);
        else
            out += QChar(c);
    }
    return out;
}

QString WideKana(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && !IsHalfKana(text.at(i).unicode())) ++i;
    // Text without half-width katakana is returned without building a new string.
    if (i == text.size()) return text;
    QString out = text.left(i);
    out.reserve(text.size());
    for (; i < text.size(); ++i) {
        if (IsHalfKana(text.at(i).unicode())) out += WideKanaAt(text, i);
        else out += text.at(i);
    }
    return out;
}

// The result can be longer than the input, since ガ becomes カ and a mark; the reserved size is only
// a starting capacity.
QString NarrowText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == 0x3000) {
            out += u' ';
        } else if (c >= 0xFF01 && c <= 0xFF5E) {
            out += QChar(static_cast<char16_t>(c - 0xFF01 + 0x21));
        } else if (c == kWideVu) {
            out += QChar(HalfKanaOf(kWideU));
            out += QChar(kHalfVoiced);
        } else if (const char16_t half = HalfKanaOf(c)) {
            out += QChar(half);
        } else if (const char16_t voiced = HalfKanaOf(static_cast<char16_t>(c - 1));
                   voiced && TakesVoicedMark(static_cast<char16_t>(c - 1))) {
            out += QChar(voiced);
            out += QChar(kHalfVoiced);
        } else if (const char16_t semi = HalfKanaOf(static_cast<char16_t>(c - 2));
                   semi && TakesSemiVoicedMark(static_cast<char16_t>(c - 2))) {
            out += QChar(semi);
            out += QChar(kHalfSemiVoiced);
        } else {
            out += ch;
        }
    }
    return out;
}

}  // namespace AllDEF
