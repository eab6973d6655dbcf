#include "maillib/html/html_plain_text.h"

#include "platform/cp932.h"

#include <QString>

#include <array>
#include <cstring>

namespace HtmlPlainText {

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool nameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '!';
}

// A tag's name, lower case, its first 16 characters.
class TagName {
public:
    bool isEmpty() const { return size_ == 0; }
    void append(char c) { text_[size_++] = c; }
    bool full() const { return size_ == kMax; }
    QByteArrayView view() const { return QByteArrayView(text_.data(), size_); }
    bool operator==(const char* other) const { return view() == QByteArrayView(other); }
    bool operator==(const TagName& other) const { return view() == other.view(); }

private:
    static constexpr qsizetype kMax = 16;
    std::array<char, kMax> text_{};
    qsizetype size_ = 0;
};

// The tag's name after "<" or "</" at at.
TagName tagName(QByteArrayView page, qsizetype at) {
    TagName name;
    while (at < page.size() && nameChar(page[at]) && !name.full()) name.append(lower(page[at++]));
    return name;
}

bool breaksLine(const TagName& name) {
    static constexpr std::array kBreaking = {"br", "p", "div", "li", "tr", "h1", "h2", "h3", "h4", "h5", "h6",
                                             "table", "ul", "ol", "blockquote", "pre", "hr", "dt", "dd"};
    for (const char* breaking : kBreaking)
        if (name == breaking) return true;
    return false;
}

// Elements whose content is no text for the reader.
bool hidden(const TagName& name) { return name == "script" || name == "style" || name == "title"; }

// The end of the tag that opens at at ("<"): the offset after its ">",
// quoted attribute values passed over; the page's end when it never closes.
qsizetype tagEnd(QByteArrayView page, qsizetype at) {
    char quote = 0;
    for (qsizetype i = at + 1; i < page.size(); ++i) {
        const char c = page[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return page.size();
}

// The offset after the closing tag of name at or after from, matched
// without regard to case; -1 when there is none.
qsizetype afterClosing(QByteArrayView page, qsizetype from, const TagName& name) {
    for (qsizetype at = from; at + 1 < page.size(); ++at) {
        if (page[at] != '<' || page[at + 1] != '/') continue;
        if (tagName(page, at + 2) == name) return tagEnd(page, at);
    }
    return -1;
}

struct Named {
    const char* name;
    char16_t character;
};
constexpr Named kNamed[] = {{"amp", u'&'},      {"lt", u'<'},       {"gt", u'>'},      {"quot", u'"'},
                            {"apos", u'\''},    {"nbsp", u' '},     {"copy", u'©'},    {"reg", u'®'},
                            {"yen", u'¥'},      {"times", u'×'},    {"divide", u'÷'},  {"hellip", u'…'},
                            {"mdash", u'—'},    {"ndash", u'–'},    {"laquo", u'«'},   {"raquo", u'»'},
                            {"middot", u'·'},   {"ldquo", u'“'},    {"rdquo", u'”'},   {"lsquo", u'‘'},
                            {"rsquo", u'’'}};

// The character of the reference at at ("&") and the offset after it; false
// when it is none (left as written).
bool reference(QByteArrayView page, qsizetype at, QByteArray& out, qsizetype& after) {
    const qsizetype semicolon = page.indexOf(';', at + 1);
    if (semicolon < 0 || semicolon - at > 10) return false;
    const QByteArrayView body = page.sliced(at + 1, semicolon - at - 1);
    if (body.isEmpty()) return false;
    char32_t code = 0;
    if (body[0] == '#') {
        bool ok = false;
        const bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
        const uint value = body.sliced(hex ? 2 : 1).toByteArray().toUInt(&ok, hex ? 16 : 10);
        if (!ok || value == 0 || value > 0x10FFFF) return false;
        code = value;
    } else {
        for (const Named& named : kNamed)
            if (body == QByteArrayView(named.name)) code = named.character;
        if (code == 0) return false;
    }
    out += Cp932::encode(QString::fromUcs4(&code, 1));
    after = semicolon + 1;
    return true;
}

}  // namespace

QByteArray Of(QByteArrayView page) {
    QByteArray out;
    out.reserve(page.size());
    qsizetype at = 0;
    while (at < page.size()) {
        const char c = page[at];
        if (c == '&') {
            qsizetype after = 0;
            if (reference(page, at, out, after)) {
                at = after;
                continue;
            }
        } else if (c == '<' && at + 1 < page.size()) {
            if (page.sliced(at).startsWith("<!--")) {
                const qsizetype close = page.indexOf("-->", at + 4);
                at = close < 0 ? page.size() : close + 3;
                continue;
            }
            const bool closing = page[at + 1] == '/';
            const TagName name = tagName(page, at + (closing ? 2 : 1));
            if (!name.isEmpty()) {
                const qsizetype end = tagEnd(page, at);
                const bool selfClosed = end >= 2 && page[end - 2] == '/';
                // A hidden element that never closes hides nothing.
                const qsizetype skipped = !closing && !selfClosed && hidden(name) ? afterClosing(page, end, name) : -1;
                at = skipped < 0 ? end : skipped;
                if (breaksLine(name)) out += "\r\n";
                continue;
            }
        }
        // The plain run up to the next reference or tag goes in whole.
        qsizetype runEnd = at + 1;
        while (runEnd < page.size() && page[runEnd] != '&' && page[runEnd] != '<') ++runEnd;
        out.append(page.sliced(at, runEnd - at));
        at = runEnd;
    }
    return out;
}

}  // namespace HtmlPlainText
