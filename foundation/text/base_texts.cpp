#include "foundation/text/base_texts.h"

#include "foundation/truth.h"
#include "platform/cp932.h"

namespace BaseModule {

namespace {

constexpr char16_t kNul = 0;
constexpr int kEsc = 27;

// 1-based position of needle at or after the 1-based position from; 0 when
// absent (and for an empty needle, which would match everywhere).
int find(const QString& text, const QString& needle, int from) {
    if (needle.isEmpty()) return 0;
    return int(text.indexOf(needle, qMax(from, 1) - 1)) + 1;
}

// The same, for a needle that starts before the 1-based position end; the
// search reads no further than such a needle can reach.
int findBefore(const QString& text, const QString& needle, int from, int end) {
    if (needle.isEmpty() || end < 2) return 0;
    const QStringView head = QStringView(text).first(qMin<qsizetype>(end - 2 + needle.size(), text.size()));
    return int(head.indexOf(needle, qMax(from, 1) - 1)) + 1;
}

}  // namespace

QString NullCharSplit(const QString& text, QString& head) {
    const qsizetype nul = text.indexOf(QChar(kNul));
    head = nul < 0 ? text : text.left(nul);
    if (head.endsWith(QLatin1Char('.'))) head.chop(1);
    return nul < 0 ? QString() : text.mid(nul + 1);
}

QString NullCharCut(const QString& text) {
    const qsizetype nul = text.indexOf(QChar(kNul));
    return nul < 0 ? text : text.left(nul);
}

int TrimCharChk(QChar character, int code) {
    int byte = character.unicode();
    if (byte >= 0x80) {
        if (character.isSurrogate()) return kTrue;
        const QByteArray encoded = Cp932::encode(QStringView(&character, 1));
        if (encoded.size() != 1) return kTrue;
        byte = static_cast<unsigned char>(encoded.at(0));
    }
    return Truth(!(byte == code || (byte <= 32 && byte != kEsc)));
}

QString TrimChars(const QString& text, int code) {
    qsizetype first = 0;
    qsizetype last = text.size() - 1;
    while (first <= last && !TrimCharChk(text.at(first), code)) ++first;
    while (last >= first && !TrimCharChk(text.at(last), code)) --last;
    return text.mid(first, last - first + 1);
}

QString QuotedFieldGet(const QString& text, int start, int& separatorPos, const QString& separator,
                       const QString& openQuote, const QString& closeQuote, bool innerFlag) {
    start = qMax(start, 1);
    // Each quoted stretch before the next separator moves the search past its
    // closing quote; a stretch left open leaves the separator where it is.
    int from = start;
    int sep = find(text, separator, from);
    while (sep > 0) {
        // Only a quote before the separator counts, so the search stops
        // there: run to the end of a long list for every field, it made a
        // walk over the list square in its length.
        const int open = findBefore(text, openQuote, from, sep);
        if (open == 0) break;
        const int close = find(text, closeQuote, open + int(openQuote.size()));
        if (close == 0) break;
        from = close + int(closeQuote.size());
        if (sep < from) sep = find(text, separator, from);
    }
    separatorPos = sep;
    if (innerFlag) return {};
    const QString field = sep > 0 ? text.mid(start - 1, sep - start) : text.mid(start - 1);
    return TrimChars(field, 0);
}

}  // namespace BaseModule
