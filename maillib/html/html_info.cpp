/*
 * Turns a definition text into the mark lists, flags, switches and rule length of a record.
 * HTMLInfoSet clears the flags, cuts the text at its separators and hands the first three sections
 * to sectionSet, which decodes them code by code through codeDecode; ChkMojiGet gives callers the
 * same decoding for a single character. The record holds all the state, and a repeated call
 * overwrites what the last one set.
 */
#include "maillib/html/html_info.h"

#include "foundation/channel/channel_words.h"
#include "maillib/html/html_texts.h"

#include <algorithm>

namespace HtmlChngeModule {

namespace {

constexpr int kRuleLengthMax = 32767;

// Decodes a code character; false for a character that is no code.
bool codeDecode(QChar code, QString& mark, QString& description, int& series) {
    const char16_t c = code.unicode();
    series = 0;
    int index = -1;
    // Letters share one index: A to Z give 0 to 25 and a to x give 26 to 49, so "c" is 28 and
    // kMarkAlphabet needs at least 50 entries.
    if (c >= u'A' && c <= u'Z') index = c - u'A';
    if (c >= u'a' && c <= u'x') index = 26 + (c - u'a');
    if (index >= 0) {
        mark = QString(QChar(Texts::kMarkAlphabet[index]));
        description = mark;
        return true;
    }
    // Known codes with an empty mark: in sectionSet they still take a place in the list.
    if (c == u'y' || c == u'z') {
        mark.clear();
        description.clear();
        return true;
    }
    if (c >= u'1' && c <= u'9') {
        const int k = c - u'1';
        mark = QString::fromUtf16(Texts::kSpecialMarks[k]);
        description = QString::fromUtf16(Texts::kSpecialDescriptions[k]);
        // Codes 5 to 9 have k from 4 to 8 and so give series 1 to 5; codes 1 to 4 stay plain marks
        // with series 0.
        series = k >= 4 ? k - 3 : 0;
        return true;
    }
    return false;
}

// One section's marks and series: marks beyond the section's room are
// dropped, series codes always count.
template <std::size_t N>
void sectionSet(const QString& codes, std::array<QString, N>& marks, int& count,
                SeriesFlags& series) {
    count = 0;
    for (const QChar code : codes) {
        QString mark;
        QString description;
        int s = 0;
        if (!codeDecode(code, mark, description, s)) continue;
        if (s > 0)
            series[s] = true;
        else if (count < int(N))
            marks[count++] = mark;
    }
    // A record may be filled again, so places past count must not keep earlier marks.
    for (int i = count; i < int(N); ++i) marks[i].clear();
}

int leadingNumber(const QString& text) {
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') break;
        // Capping after each digit keeps the next product within int however long the number is:
        // 99999 gives 32767.
        value = std::min(kRuleLengthMax, value * 10 + (c.unicode() - u'0'));
    }
    return value;
}

}  // namespace

QString DefaultHTMLInfo() { return ChannelWord::DefaultHtmlInfo; }

int ChkMojiGet(QChar code, QString& mark, QString& description) {
    QString m;
    QString d;
    int series = 0;
    if (!codeDecode(code, m, d, series)) return 0;
    mark = m;
    description = d;
    return series;
}

void HTMLInfoSet(HtmlChgRecord& record) {
    // sectionSet only turns flags on, so old ones must go first.
    record.StartSeries.fill(false);
    record.EndSeries.fill(false);
    record.HeadSeries.fill(false);
    const QString& info = record.HTMLInfo;
    const qsizetype plus1 = info.indexOf(Texts::kSectionSeparator);
    const qsizetype plus2 = plus1 < 0 ? -1 : info.indexOf(Texts::kSectionSeparator, plus1 + 1);
    const qsizetype plus3 = plus2 < 0 ? -1 : info.indexOf(Texts::kSectionSeparator, plus2 + 1);
    const QString starts = plus1 < 0 ? QString() : info.left(plus1);
    const QString ends = plus2 < 0 ? QString() : info.mid(plus1 + 1, plus2 - plus1 - 1);
    const QString heads = plus3 < 0 ? QString() : info.mid(plus2 + 1, plus3 - plus2 - 1);
    sectionSet(starts, record.StartMarks, record.StartMarkCount, record.StartSeries);
    sectionSet(ends, record.EndMarks, record.EndMarkCount, record.EndSeries);
    sectionSet(heads, record.HeadMarks, record.HeadMarkCount, record.HeadSeries);

    // Read by position: "101180" gives on, off, on, on and a rule length of 80.
    const QString tail = plus3 < 0 ? QString() : info.mid(plus3 + 1);
    // A switch is on for any digit but 0; a missing or other character is off.
    const auto on = [&tail](int i) { return i < tail.size() && tail[i] >= u'1' && tail[i] <= u'9'; };
    record.TrimLeading = on(0);
    record.EmptyLineBreak = on(1);
    record.UrlLineBreak = on(2);
    record.RuleLineBreak = on(3);
    record.RuleLength = leadingNumber(tail.mid(4));
}

}  // namespace HtmlChngeModule
