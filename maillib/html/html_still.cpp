#include "maillib/html/html_still.h"

#include "maillib/html/html_depth.h"
#include "maillib/html/html_markup.h"
#include "maillib/html/html_tag_text.h"

#include <QList>
#include <QStringView>

#include <algorithm>
#include <array>
#include <utility>

namespace HtmlStill {

namespace {

// The elements that move by themselves, by their names in lower case.
constexpr std::array<QStringView, 6> kMovingElements{u"marquee", u"animate", u"animatemotion", u"animatetransform",
                                                     u"animatecolor", u"set"};

constexpr QStringView kKeyframes = u"keyframes";
constexpr QStringView kSheetInstruction = u"<?xml-stylesheet";

using HtmlTagText::AsciiLower;

// A hex digit's value, or -1.
int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    c = AsciiLower(c);
    return c >= u'a' && c <= u'f' ? c - u'a' + 10 : -1;
}

// The place after a tag's "<" or "</" where kStillPrefix goes when the tag
// is one of a moving element, else -1.
qsizetype MovingTagName(QStringView page, qsizetype lessThan) {
    qsizetype name = lessThan + 1;
    if (name < page.size() && page[name] == u'/') ++name;
    name = AfterNamespacePrefix(page, name);
    return MovingNameAt(page, name) ? name : -1;
}

}  // namespace

qsizetype AfterNamespacePrefix(QStringView page, qsizetype name) {
    // XML reads the prefix; in HTML it is part of an unknown name, renamed
    // to no harm.
    for (qsizetype i = name; i < page.size() && i < name + 64; ++i) {
        const char16_t c = page[i].unicode();
        if (c == u':') return i + 1;
        if (HtmlTagText::EndsName(c) || c == u'<') break;
    }
    return name;
}

bool MovingNameAt(QStringView page, qsizetype name) { return HtmlTagText::NameAt(page, name, kMovingElements); }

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

}  // namespace

qsizetype StylePlace(QStringView page) {
    qsizetype at = 0;
    for (;;) {
        while (at < page.size() && IsBlank(page[at].unicode())) ++at;
        if (at >= page.size() || page[at] != u'<') return at;
        const HtmlMarkup::Token token = HtmlMarkup::Read(page, at);
        // Before what runs to the page's end: the style would be in it.
        if (token.end >= page.size() && page.back() != u'>') return at;
        if (token.kind == HtmlMarkup::Kind::Doctype) return token.end;
        if (token.kind != HtmlMarkup::Kind::Comment) return at;
        at = token.end;
    }
}

namespace {

// The places where kStillPrefix goes: in the names of the elements that move
// by themselves (after a namespace prefix too: "<svg:animate"), and of every
// keyframes rule.
QList<qsizetype> MovingPlaces(QStringView view) {
    QList<qsizetype> places;
    for (qsizetype at = 0; at < view.size(); ++at) {
        if (view[at] == u'<') {
            if (const qsizetype name = MovingTagName(view, at); name >= 0) places << name;
        } else if (view[at] == u'@' && StartsKeyframes(view, at)) {
            places << at + 1;
        }
    }
    return places;
}

// The text with kStillPrefix at each place, and `style` at `stylePlace`
// unless it is negative.
QString WithPrefixes(QStringView view, const QList<qsizetype>& places, QStringView style, qsizetype stylePlace) {
    const QString prefix = QString::fromLatin1(kStillPrefix);
    QString out;
    out.reserve(view.size() + style.size() + places.size() * prefix.size());
    qsizetype from = 0;
    const auto copyTo = [&](qsizetype to) {
        out += view.sliced(from, to - from);
        from = to;
    };
    bool styleDone = stylePlace < 0;
    for (const qsizetype at : places) {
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

// Just after the start tag of an SVG document's root element, or -1.
qsizetype AfterRootTag(QStringView svg) {
    for (qsizetype at = svg.indexOf(u'<'); at >= 0; at = svg.indexOf(u'<', at + 1)) {
        const HtmlMarkup::Token token = HtmlMarkup::Read(svg, at);
        if (token.kind != HtmlMarkup::Kind::StartTag) {
            at = token.end - 1;
            continue;
        }
        return token.selfClosing ? -1 : token.end;
    }
    return -1;
}

}  // namespace

QString Stilled(const QString& given) {
    const QString page = HtmlDepth::Flattened(given);
    const QStringView view(page);
    const QString style = QString::fromLatin1(kStillStyle);
    const qsizetype stylePlace = StylePlace(view);
    const bool styled = view.sliced(stylePlace).startsWith(style);
    const QList<qsizetype> places = MovingPlaces(view);
    if (styled && places.isEmpty()) return page;
    return WithPrefixes(view, places, style, styled ? -1 : stylePlace);
}

QString StilledSheet(const QString& sheet) {
    const QList<qsizetype> places = MovingPlaces(sheet);
    return places.isEmpty() ? sheet : WithPrefixes(sheet, places, {}, -1);
}

QString StilledSvg(const QString& svg) {
    const QStringView view(svg);
    QList<qsizetype> places = MovingPlaces(view);
    // A style sheet named by a processing instruction is no sheet renamed.
    for (qsizetype at = view.indexOf(kSheetInstruction); at >= 0; at = view.indexOf(kSheetInstruction, at + 1))
        places << at + 2;
    std::sort(places.begin(), places.end());
    const QString style = QString::fromLatin1(kStillSvgStyle);
    qsizetype stylePlace = AfterRootTag(view);
    if (stylePlace >= 0 && view.sliced(stylePlace).startsWith(style)) stylePlace = -1;
    if (stylePlace < 0 && places.isEmpty()) return svg;
    return WithPrefixes(view, places, style, stylePlace);
}

}  // namespace HtmlStill
