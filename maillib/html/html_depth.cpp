#include "maillib/html/html_depth.h"

#include "maillib/html/html_markup.h"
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

template <std::size_t N>
bool IsOneOf(const QString& name, const std::array<QStringView, N>& names) {
    for (const QStringView n : names)
        if (name == n) return true;
    return false;
}

bool IsForeign(const QString& name) { return name == u"svg" || name == u"math"; }

}  // namespace

bool RawTextNameAt(QStringView page, qsizetype name) { return HtmlTagText::NameAt(page, name, kRawText); }

QString Flattened(const QString& page) {
    const QStringView view(page);
    QString out;
    qsizetype copied = 0;  // the page up to here is in `out` or left out
    bool changed = false;
    int depth = 0;
    int foreign = 0;          // depth of svg and math elements
    bool foreignMet = false;  // an svg or math element was opened
    const auto change = [&](qsizetype from, qsizetype to, QStringView insert) {
        if (!changed) out.reserve(page.size() + 64);
        changed = true;
        out += view.sliced(copied, from - copied);
        out += insert;
        copied = to;
    };
    const QString renamed = QString::fromLatin1(kRenamedPrefix);
    for (qsizetype at = view.indexOf(u'<'); at >= 0 && at < view.size(); at = view.indexOf(u'<', at)) {
        const HtmlMarkup::Token tag = HtmlMarkup::Read(view, at);
        const bool start = tag.kind == HtmlMarkup::Kind::StartTag;
        if (!start && tag.kind != HtmlMarkup::Kind::EndTag) {
            at = tag.end;
            continue;
        }
        if (IsForeign(tag.name) && start) foreignMet = true;
        // Past an svg or math element the browser reads a raw-text element
        // as markup or as text by where it stands: renamed, it is markup
        // for the browser as for the count.
        const bool rawText = IsOneOf(tag.name, kRawText);
        bool leaveOut = false;
        if (!start) {
            if (!IsOneOf(tag.name, kNotNesting) && depth > 0) {
                leaveOut = depth > kMostDepth;
                --depth;
                if (IsForeign(tag.name) && foreign > 0) --foreign;
            }
        } else if (!IsOneOf(tag.name, kNotNesting) && !(tag.selfClosing && foreign > 0)) {
            ++depth;
            leaveOut = depth > kMostDepth;
            if (IsForeign(tag.name)) ++foreign;
        }
        if (leaveOut)
            change(at, tag.end, {});
        else if (rawText && foreignMet)
            change(tag.nameAt, tag.nameAt, renamed);
        at = tag.end;
        if (start && rawText && !foreignMet)
            at = tag.name == u"plaintext" ? view.size() : HtmlMarkup::RawTextEnd(view, at, tag.name);
    }
    if (!changed) return page;
    out += view.sliced(copied);
    return out;
}

}  // namespace HtmlDepth
