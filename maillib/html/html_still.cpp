#include "maillib/html/html_still.h"

#include "maillib/html/html_depth.h"
#include "maillib/html/html_tag_text.h"

#include <QList>
#include <QStringView>

#include <array>
#include <utility>

namespace HtmlStill {

namespace {

// The elements that move by themselves, by their names in lower case.
constexpr std::array<QStringView, 6> kMovingElements{u"marquee", u"animate", u"animatemotion", u"animatetransform",
                                                     u"animatecolor", u"set"};

constexpr QStringView kKeyframes = u"keyframes";

using HtmlTagText::AsciiLower;

// A hex digit's value, or -1.
int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    c = AsciiLower(c);
    return c >= u'a' && c <= u'f' ? c - u'a' + 10 : -1;
}

// Whether a tag's name ends at `at`: what ends a name, or the page's end.
bool EndsTagName(QStringView page, qsizetype at) {
    return at >= page.size() || HtmlTagText::EndsName(page[at].unicode());
}

// The place after a tag's "<" or "</" where kStillPrefix goes when the tag
// is one of a moving element, else -1.
qsizetype MovingTagName(QStringView page, qsizetype lessThan) {
    qsizetype name = lessThan + 1;
    if (name < page.size() && page[name] == u'/') ++name;
    return MovingNameAt(page, name) ? name : -1;
}

}  // namespace

bool MovingNameAt(QStringView page, qsizetype name) {
    for (const QStringView element : kMovingElements) {
        if (name + element.size() > page.size()) continue;
        bool same = true;
        for (qsizetype i = 0; same && i < element.size(); ++i) same = AsciiLower(page[name + i].unicode()) == element[i];
        if (same && EndsTagName(page, name + element.size())) return true;
    }
    return false;
}

QString AtRuleName(QStringView page, qsizetype at) {
    QString name;
    qsizetype i = at + 1;
    while (i < page.size()) {
        const char16_t c = page[i].unicode();
        if (c == u'\\') {
            if (i + 1 >= page.size() || page[i + 1] == u'\n') break;
            qsizetype digits = 0;
            char32_t code = 0;
            while (digits < 6 && i + 1 + digits < page.size() && HexValue(page[i + 1 + digits].unicode()) >= 0) {
                code = code * 16 + char32_t(HexValue(page[i + 1 + digits].unicode()));
                ++digits;
            }
            if (digits == 0) {
                name += QChar(AsciiLower(page[i + 1].unicode()));
                i += 2;
                continue;
            }
            i += 1 + digits;
            // One blank after a hex escape belongs to it.
            if (i < page.size() && (page[i] == u' ' || page[i] == u'\t' || page[i] == u'\n')) ++i;
            if (code < 0x80) name += QChar(AsciiLower(char16_t(code)));
            else name += u'\xfffd';
            continue;
        }
        const bool nameCharacter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                                   c == u'-' || c == u'_' || c >= 0x80;
        if (!nameCharacter) break;
        name += QChar(AsciiLower(c));
        ++i;
    }
    return name;
}

namespace {

// Whether the "@" at `at` starts a keyframes rule the browser would take.
bool StartsKeyframes(QStringView page, qsizetype at) {
    const QString name = AtRuleName(page, at);
    return name.endsWith(kKeyframes) && !name.startsWith(QLatin1String(kStillPrefix));
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == 0xfeff; }

// Where the station's style goes: after the blanks, comments and doctype
// that open the page.
qsizetype StylePlace(QStringView page) {
    qsizetype at = 0;
    for (;;) {
        while (at < page.size() && IsBlank(page[at].unicode())) ++at;
        if (page.sliced(at).startsWith(u"<!--")) {
            const qsizetype end = page.indexOf(u"-->", at + 4);
            if (end < 0) return at;
            at = end + 3;
            continue;
        }
        if (page.sliced(at).startsWith(u"<!doctype", Qt::CaseInsensitive)) {
            const qsizetype end = page.indexOf(u'>', at);
            return end < 0 ? at : end + 1;
        }
        return at;
    }
}

}  // namespace

QString Stilled(const QString& given) {
    const QString page = HtmlDepth::Flattened(given);
    const QStringView view(page);
    const QString style = QString::fromLatin1(kStillStyle);
    const qsizetype stylePlace = StylePlace(view);
    const bool styled = view.sliced(stylePlace).startsWith(style);
    QList<qsizetype> places;
    for (qsizetype at = 0; at < view.size(); ++at) {
        if (view[at] == u'<') {
            if (const qsizetype name = MovingTagName(view, at); name >= 0) places << name;
        } else if (view[at] == u'@' && StartsKeyframes(view, at)) {
            places << at + 1;
        }
    }
    if (styled && places.isEmpty()) return page;
    const QString prefix = QString::fromLatin1(kStillPrefix);
    QString out;
    out.reserve(page.size() + style.size() + places.size() * prefix.size());
    qsizetype from = 0;
    const auto copyTo = [&](qsizetype to) {
        out += view.sliced(from, to - from);
        from = to;
    };
    bool styleDone = styled;
    for (const qsizetype at : std::as_const(places)) {
        if (!styleDone && stylePlace <= at) {
            copyTo(stylePlace);
            out += style;
            styleDone = true;
        }
        copyTo(at);
        out += prefix;
    }
    if (!styleDone) {
        copyTo(stylePlace);
        out += style;
    }
    copyTo(view.size());
    return out;
}

}  // namespace HtmlStill
