#include "foundation/text/address_list_decode.h"

#include "foundation/text/mime_word_decode.h"

namespace AllDEF {

namespace {

bool HasEncodedWord(QStringView text) {
    const qsizetype open = text.indexOf(u"=?");
    return open >= 0 && text.indexOf(u"?=", open + 2) >= 0;
}

// The decoded name as a quoted string of the station's readers, which know
// no escapes: its own double quotes become apostrophes.
QString QuotedName(QStringView encoded) {
    QString name = BaseModule::MimeWordDecode(encoded.toString()).trimmed();
    name.replace(u'"', u'\'');
    return u'"' + name + u'"';
}

// The end (just past the closing mark) of the quoted string or comment that
// opens at text[at]; the text's end when it is not closed.
qsizetype ClosedAt(const QString& text, qsizetype at) {
    const bool comment = text[at] == u'(';
    int depth = 0;
    for (qsizetype i = at; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\') {
            ++i;
        } else if (comment) {
            if (c == u'(') ++depth;
            else if (c == u')' && --depth == 0) return i + 1;
        } else if (c == u'"' && i > at) {
            return i + 1;
        }
    }
    return text.size();
}

}  // namespace

QString AddressListDecode(const QString& value) {
    if (!HasEncodedWord(value)) return value;
    QString out;
    out.reserve(value.size());
    // The words since the last mark of the list: a name when "<" or ":"
    // follows them.
    qsizetype runStart = 0;
    const auto endRun = [&](qsizetype at, bool isName) {
        const QStringView run = QStringView(value).sliced(runStart, at - runStart);
        if (!isName || !HasEncodedWord(run)) {
            out += run;
            return;
        }
        // The blanks around the name stay where they were.
        qsizetype lead = 0;
        while (lead < run.size() && run[lead].isSpace()) ++lead;
        qsizetype tail = run.size();
        while (tail > lead && run[tail - 1].isSpace()) --tail;
        out += run.first(lead);
        out += QuotedName(run.sliced(lead, tail - lead));
        out += run.sliced(tail);
    };
    qsizetype i = 0;
    while (i < value.size()) {
        const QChar c = value[i];
        if (c == u'"' || c == u'(') {
            endRun(i, false);
            const qsizetype end = ClosedAt(value, i);
            const QStringView piece = QStringView(value).sliced(i, end - i);
            const bool closed = end - i >= 2 && piece.back() == (c == u'"' ? u'"' : u')');
            if (closed && HasEncodedWord(piece)) {
                const QStringView inner = piece.sliced(1, piece.size() - 2);
                const QString name = QuotedName(inner);
                if (c == u'"') out += name;
                else out += u'(' + name + u')';
            } else {
                out += piece;
            }
            i = end;
            runStart = i;
            continue;
        }
        if (c == u'<') {
            endRun(i, true);
            const qsizetype close = value.indexOf(u'>', i);
            const qsizetype end = close < 0 ? value.size() : close + 1;
            out += QStringView(value).sliced(i, end - i);
            i = end;
            runStart = i;
            continue;
        }
        if (c == u':' || c == u',' || c == u';') {
            endRun(i, c == u':');
            out += c;
            runStart = ++i;
            continue;
        }
        ++i;
    }
    endRun(value.size(), false);
    return out;
}

}  // namespace AllDEF
