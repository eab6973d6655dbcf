#include "maillib/html/html_depth.h"

#include "maillib/html/html_tag_text.h"

#include <QStringView>

#include <array>

namespace HtmlDepth {

namespace {

// Elements that never nest: void ones, and those whose end tag may be left
// out (the next one of them closes the one before) or that only the page's
// frame holds.
constexpr std::array<QStringView, 36> kNotNesting{
    u"area", u"base",  u"br",       u"col",      u"embed", u"hr",    u"img",   u"input", u"link",
    u"meta", u"param", u"source",   u"track",    u"wbr",   u"keygen", u"frame", u"image", u"p",
    u"li",   u"dt",    u"dd",       u"option",   u"optgroup", u"tr",  u"td",    u"th",    u"thead",
    u"tbody", u"tfoot", u"colgroup", u"rb",      u"rt",    u"rtc",   u"rp",    u"html",  u"head"};

// Elements whose text holds no tags, up to their end tag.
constexpr std::array<QStringView, 9> kRawText{u"script", u"style",   u"textarea", u"title",    u"xmp",
                                              u"iframe", u"noembed", u"noframes", u"plaintext"};

bool IsAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

// Whether a tag's name ends at `at`: what ends a name, or the page's end.
bool EndsName(QStringView page, qsizetype at) {
    return at >= page.size() || HtmlTagText::EndsName(page[at].unicode());
}

template <std::size_t N>
bool IsOneOf(const QString& name, const std::array<QStringView, N>& names) {
    for (const QStringView n : names)
        if (name == n) return true;
    return false;
}

// A tag read from its "<": where it ends (after its ">", or the page's end),
// its name in lower case, and whether it is an end tag or self-closed.
struct Tag {
    qsizetype end = 0;
    QString name;
    bool closing = false;
    bool selfClosed = false;
};

Tag ReadTag(QStringView page, qsizetype at) {
    Tag tag;
    qsizetype i = at + 1;
    if (page[i] == u'/') {
        tag.closing = true;
        ++i;
    }
    while (!EndsName(page, i)) tag.name += page[i++].toLower();
    // Attributes, up to the ">" outside a quoted value.
    QChar quote;
    QChar last;
    for (; i < page.size(); ++i) {
        const QChar c = page[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'>') {
            tag.selfClosed = last == u'/';
            tag.end = i + 1;
            return tag;
        } else if ((c == u'"' || c == u'\'') && last == u'=') {
            quote = c;
        }
        if (!IsBlank(c)) last = c;
    }
    tag.end = page.size();
    return tag;
}

}  // namespace

QString Flattened(const QString& page) {
    const QStringView view(page);
    QString out;
    qsizetype copied = 0;  // the page up to here is in `out` or left out
    bool left = false;     // something was left out
    int depth = 0;
    int foreign = 0;  // depth of svg and math elements
    QString rawText;  // the raw-text element whose end tag is awaited
    for (qsizetype at = 0; at < view.size(); ++at) {
        if (view[at] != u'<' || at + 1 >= view.size()) continue;
        if (view.sliced(at).startsWith(u"<!--")) {
            if (!rawText.isEmpty()) continue;
            const qsizetype end = view.indexOf(u"-->", at + 4);
            if (end < 0) break;
            at = end + 2;
            continue;
        }
        const bool closing = view[at + 1] == u'/';
        const qsizetype name = at + (closing ? 2 : 1);
        if (name >= view.size() || !IsAsciiLetter(view[name])) continue;
        // Only its own end tag ends a raw text.
        if (!rawText.isEmpty() && !(closing && view.sliced(name).startsWith(rawText, Qt::CaseInsensitive) &&
                                    EndsName(view, name + rawText.size())))
            continue;
        rawText.clear();
        const Tag tag = ReadTag(view, at);
        bool leaveOut = false;
        if (tag.closing) {
            if (!IsOneOf(tag.name, kNotNesting) && depth > 0) {
                leaveOut = depth > kMostDepth;
                --depth;
                if ((tag.name == u"svg" || tag.name == u"math") && foreign > 0) --foreign;
            }
        } else if (!IsOneOf(tag.name, kNotNesting) && !(tag.selfClosed && foreign > 0)) {
            ++depth;
            leaveOut = depth > kMostDepth;
            if (tag.name == u"svg" || tag.name == u"math") ++foreign;
            if (IsOneOf(tag.name, kRawText)) rawText = tag.name;
        }
        if (leaveOut) {
            if (!left) out.reserve(page.size());
            left = true;
            out += view.sliced(copied, at - copied);
            copied = tag.end;
        }
        at = tag.end - 1;
    }
    if (!left) return page;
    out += view.sliced(copied);
    return out;
}

}  // namespace HtmlDepth
