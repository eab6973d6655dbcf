#include "maillib/html/html_charset.h"

#include <QList>
#include <QRegularExpression>
#include <QStringView>

namespace HtmlCharset {

namespace {

// The blanks of HTML markup.
bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
}

bool IsAsciiWord(QStringView text, qsizetype at, QLatin1StringView word) {
    return at + word.size() <= text.size() && text.sliced(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// One attribute of a tag: its name in lower case and where its value stands.
struct Attribute {
    QString name;
    bool valued = false;  // written with "="
    qsizetype valueStart = 0;
    qsizetype valueEnd = 0;
};

// A tag read as a browser reads it: its attributes, and the place after its
// ">" (the text's end for a tag left open). A ">" inside a quoted value does
// not end it.
struct Tag {
    QList<Attribute> attributes;
    qsizetype end = 0;
};

// The tag whose name ends at `at`.
Tag ReadTag(QStringView html, qsizetype at) {
    Tag tag;
    const qsizetype n = html.size();
    while (at < n) {
        while (at < n && (IsBlank(html[at]) || html[at] == u'/')) ++at;
        if (at >= n) break;
        if (html[at] == u'>') {
            tag.end = at + 1;
            return tag;
        }
        Attribute attribute;
        const qsizetype nameStart = at++;  // a name may start with "="
        while (at < n && !IsBlank(html[at]) && html[at] != u'/' && html[at] != u'>' && html[at] != u'=') ++at;
        attribute.name = html.sliced(nameStart, at - nameStart).toString().toLower();
        while (at < n && IsBlank(html[at])) ++at;
        attribute.valueStart = attribute.valueEnd = at;
        if (at < n && html[at] == u'=') {
            attribute.valued = true;
            ++at;
            while (at < n && IsBlank(html[at])) ++at;
            if (at < n && (html[at] == u'"' || html[at] == u'\'')) {
                const QChar quote = html[at++];
                attribute.valueStart = at;
                while (at < n && html[at] != quote) ++at;
                attribute.valueEnd = at;
                if (at < n) ++at;
            } else {
                attribute.valueStart = at;
                while (at < n && !IsBlank(html[at]) && html[at] != u'>') ++at;
                attribute.valueEnd = at;
            }
        }
        tag.attributes << attribute;
    }
    tag.end = n;
    return tag;
}

// Where "<name" starts a tag from `from` on: the place after its name, or -1.
qsizetype NextTag(QStringView html, qsizetype from, QLatin1StringView name) {
    for (qsizetype at = html.indexOf(u'<', from); at >= 0; at = html.indexOf(u'<', at + 1)) {
        const qsizetype after = at + 1 + name.size();
        if (!IsAsciiWord(html, at + 1, name)) continue;
        if (after == html.size() || IsBlank(html[after]) || html[after] == u'/' || html[after] == u'>') return after;
    }
    return -1;
}

// The place after the first tag of that name, or -1.
qsizetype AfterFirstTag(QStringView html, QLatin1StringView name) {
    const qsizetype after = NextTag(html, 0, name);
    return after < 0 ? -1 : ReadTag(html, after).end;
}

// Where the page names a charset.
struct CharsetPlace {
    qsizetype start;
    qsizetype end;
};

// The charsets named in a content attribute's value ("text/html;
// charset=utf-8"), as a browser finds them.
void CharsetsInContent(QStringView html, const Attribute& content, QList<CharsetPlace>& found) {
    static const QLatin1StringView kWord("charset");
    qsizetype at = content.valueStart;
    const qsizetype end = content.valueEnd;
    while (at < end) {
        qsizetype word = -1;
        for (qsizetype i = at; i + kWord.size() <= end && word < 0; ++i)
            if (IsAsciiWord(html, i, kWord)) word = i;
        if (word < 0) return;
        at = word + kWord.size();
        while (at < end && IsBlank(html[at])) ++at;
        if (at >= end || html[at] != u'=') continue;
        ++at;
        while (at < end && IsBlank(html[at])) ++at;
        if (at >= end) return;
        if (html[at] == u'"' || html[at] == u'\'') {
            const QChar quote = html[at];
            const qsizetype close = html.sliced(0, end).indexOf(quote, at + 1);
            if (close < 0) return;
            found << CharsetPlace{at + 1, close};
            at = close + 1;
        } else {
            qsizetype stop = at;
            while (stop < end && !IsBlank(html[stop]) && html[stop] != u';') ++stop;
            found << CharsetPlace{at, stop};
            at = stop;
        }
    }
}

// Where a declaration goes in a page without one: inside the head, else
// after the html tag, else after the doctype (a tag before the doctype would
// put the page in quirks mode), else at the start.
qsizetype InsertionPoint(QStringView html) {
    for (const char* name : {"head", "html"})
        if (const qsizetype at = AfterFirstTag(html, QLatin1StringView(name)); at >= 0) return at;
    static const QRegularExpression doctype(QStringLiteral("^[\t\n\f\r ]*<!doctype\\b[^>]*>"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = doctype.match(html);
    return m.hasMatch() ? m.capturedEnd() : 0;
}

}  // namespace

QString ShiftJisDeclared(const QString& html) { return CharsetDeclared(html, QString::fromUtf16(kShiftJis)); }

QString CharsetDeclared(const QString& html, const QString& label) {
    const QStringView page(html);
    QList<CharsetPlace> names;
    bool declared = false;
    for (qsizetype after = NextTag(page, 0, QLatin1StringView("meta")); after >= 0;
         after = NextTag(page, after, QLatin1StringView("meta"))) {
        const Tag tag = ReadTag(page, after);
        bool contentType = false;
        for (const Attribute& a : tag.attributes)
            contentType = contentType || (a.name == u"http-equiv" &&
                                          page.sliced(a.valueStart, a.valueEnd - a.valueStart)
                                                  .trimmed()
                                                  .compare(QLatin1StringView("content-type"), Qt::CaseInsensitive) == 0);
        for (const Attribute& a : tag.attributes) {
            if (a.name == u"charset" && a.valued) {
                names << CharsetPlace{a.valueStart, a.valueEnd};
                declared = true;
            } else if (a.name == u"content" && contentType) {
                const qsizetype before = names.size();
                CharsetsInContent(page, a, names);
                declared = declared || names.size() > before;
            }
        }
        after = tag.end;
    }
    if (!declared) {
        QString out = html;
        return out.insert(InsertionPoint(page), QStringLiteral("<meta charset=\"") + label + QStringLiteral("\">"));
    }
    QString out;
    out.reserve(html.size() + names.size() * label.size());
    qsizetype done = 0;
    for (const CharsetPlace& piece : names) {
        out += page.sliced(done, piece.start - done);
        out += label;
        done = piece.end;
    }
    out += page.sliced(done);
    return out;
}

}  // namespace HtmlCharset
