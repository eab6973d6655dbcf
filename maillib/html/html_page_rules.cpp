#include "maillib/html/html_page_rules.h"

#include "maillib/html/html_depth.h"
#include "maillib/html/html_frames.h"
#include "maillib/html/html_still.h"
#include "maillib/html/html_tag_text.h"

#include <QList>
#include <QStringView>

#include <algorithm>
#include <array>

namespace HtmlPageRules {

namespace {

using HtmlTagText::AsciiLower;

// One change of the text: `removed` characters at `at` give way to `inserted`.
struct Edit {
    qsizetype at = 0;
    qsizetype removed = 0;
    QString inserted;
};

QString Edited(const QString& text, QList<Edit>& edits) {
    if (edits.isEmpty()) return text;
    std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at < b.at; });
    QString out;
    out.reserve(text.size() + edits.size() * 4);
    qsizetype from = 0;
    for (const Edit& edit : std::as_const(edits)) {
        if (edit.at < from) continue;  // one change a place
        out += QStringView(text).sliced(from, edit.at - from);
        out += edit.inserted;
        from = edit.at + edit.removed;
    }
    out += QStringView(text).sliced(from);
    return out;
}

// Whether the text holds `what` at `at`, ASCII letters in any case.
bool HoldsAnyCase(QStringView text, qsizetype at, QStringView what) {
    if (at < 0 || at + what.size() > text.size()) return false;
    for (qsizetype i = 0; i < what.size(); ++i)
        if (AsciiLower(text[at + i].unicode()) != AsciiLower(what[i].unicode())) return false;
    return true;
}

bool Holds(QStringView text, qsizetype at, QStringView what) {
    return at >= 0 && at + what.size() <= text.size() && text.sliced(at, what.size()) == what;
}

// The mark every rename of the rules puts before a name.
const QString& MarkText() {
    static const QString mark = QString::fromLatin1(HtmlStill::kStillPrefix);
    return mark;
}

// How many marks, in any case, stand one after another at `at`.
qsizetype MarksAt(QStringView text, qsizetype at) {
    const QString mark = MarkText();
    qsizetype count = 0;
    while (HoldsAnyCase(text, at + count * mark.size(), mark)) ++count;
    return count;
}

// What a rewrite does at a place it finds: the page's own marks are marked
// once more; taking off removes one.
enum class Way { Escape, TakeOff };

void Mark(QList<Edit>& edits, Way way, qsizetype at) {
    if (way == Way::Escape)
        edits.append({at, 0, MarkText()});
    else
        edits.append({at, MarkText().size(), {}});
}

// Whether a name `found` reads starts at `name`; in text the browser writes
// escaped "&gt;" may end it.
bool NameAt(QStringView text, qsizetype name, bool escaped, bool (*found)(QStringView, qsizetype)) {
    constexpr qsizetype kLongestName = 16;
    if (found(text, name)) return true;
    if (!escaped || name >= text.size()) return false;
    const qsizetype amp = text.sliced(name, qMin(kLongestName + 1, text.size() - name)).indexOf(u'&');
    return amp > 0 && found(text.first(name + amp), name);
}

// The names the rules rename with one mark before them, in a tag or in text
// the browser writes escaped ("&lt;marquee&gt;"): the elements that move by
// themselves (HtmlStill; after a namespace prefix too, "<svg:animate"), and
// the raw-text elements past an svg or math element (HtmlDepth: "<style").
void RenamedNames(QStringView text, Way way, QList<Edit>& edits) {
    static const QString escapedLessThan = QStringLiteral("&lt;");
    const qsizetype markSize = MarkText().size();
    for (qsizetype at = 0; at < text.size(); ++at) {
        const bool tag = text[at] == u'<';
        if (!tag && !(text[at] == u'&' && HoldsAnyCase(text, at, escapedLessThan))) continue;
        qsizetype name = at + (tag ? 1 : escapedLessThan.size());
        if (name < text.size() && text[name] == u'/') ++name;
        if (const qsizetype marks = MarksAt(text, name);
            marks > 0 && NameAt(text, name + marks * markSize, !tag, HtmlDepth::RawTextNameAt))
            Mark(edits, way, name);
        const qsizetype moving = HtmlStill::AfterNamespacePrefix(text, name);
        if (const qsizetype marks = MarksAt(text, moving);
            marks > 0 && NameAt(text, moving + marks * markSize, !tag, HtmlStill::MovingNameAt))
            Mark(edits, way, moving);
    }
}

// Keyframes rules, however written: renamed by the rules with one mark
// after the "@", so every one of them has a mark once the rules are on.
void Keyframes(QStringView text, Way way, QList<Edit>& edits) {
    for (qsizetype at = text.indexOf(u'@'); at >= 0; at = text.indexOf(u'@', at + 1)) {
        const QString name = HtmlStill::AtRuleName(text, at);
        if (!name.endsWith(u"keyframes")) continue;
        if (way == Way::Escape ? name.startsWith(MarkText()) : Holds(text, at + 1, MarkText())) Mark(edits, way, at + 1);
    }
}

// The station's style: its opening tag, and what follows it.
struct StillStyle {
    QString open;
    QString rest;
};
const StillStyle& Style() {
    static const StillStyle style = [] {
        const QString whole = QString::fromLatin1(HtmlStill::kStillStyle);
        const qsizetype open = whole.indexOf(u'>') + 1;
        return StillStyle{whole.left(open), whole.mid(open)};
    }();
    return style;
}

// A copy of the style in the page gets an empty comment after its opening
// tag; the rules put the style itself first in the page, bare, with the
// page's policy after it, and taking off removes the first bare one with
// the policy that follows it (a copy of the policy in the page follows no
// bare style).
void StyleBlocks(QStringView text, Way way, QList<Edit>& edits) {
    static const QString policy = QString::fromLatin1(kPagePolicy);
    static const QString comment = QStringLiteral("/**/");
    const StillStyle& style = Style();
    bool ownRemoved = false;
    for (qsizetype at = 0; (at = text.indexOf(style.open, at, Qt::CaseInsensitive)) >= 0; at += style.open.size()) {
        const qsizetype after = at + style.open.size();
        qsizetype comments = 0;
        while (Holds(text, after + comments * comment.size(), comment)) ++comments;
        if (!Holds(text, after + comments * comment.size(), style.rest)) continue;
        if (way == Way::Escape)
            edits.append({after, 0, comment});
        else if (comments > 0)
            edits.append({after, comment.size(), {}});
        else if (!std::exchange(ownRemoved, true))
            edits.append({at, style.open.size() + style.rest.size() +
                                  (Holds(text, after + style.rest.size(), policy) ? policy.size() : 0),
                          {}});
    }
}

// The sandbox the rules give every frame, as they write it and as a browser
// writes the attribute back.
struct FrameSandbox {
    QString written;   // " sandbox=allow-same-origin "
    QString name;      // "sandbox"
    QString rest;      // "=allow-same-origin "
    QString browsers;  // " sandbox=\"allow-same-origin\""
};
const FrameSandbox& Sandbox() {
    static const FrameSandbox sandbox = [] {
        FrameSandbox s;
        s.written = QString::fromLatin1(HtmlFrames::kSandbox);
        const QString attribute = s.written.trimmed();
        const qsizetype equals = attribute.indexOf(u'=');
        s.name = attribute.left(equals);
        s.rest = s.written.mid(s.written.indexOf(s.name) + s.name.size());
        QString value = attribute.mid(equals + 1);
        if (value.startsWith(u'"') || value.startsWith(u'\'')) value = value.mid(1, value.size() - 2);
        s.browsers = u' ' + s.name + QStringLiteral("=\"") + value + u'"';
        return s;
    }();
    return sandbox;
}

bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

// Where a frame tag's name ends when one starts at `name` (after its "<",
// or the "&lt;" of one the browser writes escaped), else -1: "iframe" in any
// case, or, for taking off, one renamed past an svg or math element
// ("x-iframe", HtmlDepth), which the rules sandboxed before they renamed it.
qsizetype FrameNameEnd(QStringView text, qsizetype name, Way way) {
    static constexpr std::array<QStringView, 1> kFrame{u"iframe"};
    const qsizetype marks = MarksAt(text, name);
    if (marks > (way == Way::TakeOff ? 1 : 0)) return -1;
    const qsizetype bare = name + marks * MarkText().size();
    return HtmlTagText::NameAt(text, bare, kFrame) ? bare + kFrame[0].size() : -1;
}

// The attributes of a frame's tag from `at`, read as the HTML tokenizer
// reads them, up to the ">" outside a quoted value or the next frame tag
// (which is read for itself): each named sandbox, with or without marks, is
// marked once more or loses one mark.
void FrameAttributes(QStringView text, qsizetype at, Way way, QList<Edit>& edits) {
    const QString& sandbox = Sandbox().name;
    qsizetype i = at;
    while (i < text.size()) {
        while (i < text.size() && (IsBlank(text[i]) || text[i] == u'/')) ++i;
        if (i >= text.size() || text[i] == u'>' || (text[i] == u'<' && FrameNameEnd(text, i + 1, way) >= 0)) return;
        const qsizetype name = i;
        ++i;  // a name may start with "="
        while (i < text.size() && !IsBlank(text[i]) && text[i] != u'/' && text[i] != u'>' && text[i] != u'=') ++i;
        const qsizetype marks = MarksAt(text, name);
        const qsizetype bare = name + marks * MarkText().size();
        if (bare + sandbox.size() == i && HoldsAnyCase(text, bare, sandbox) && (way == Way::Escape || marks > 0))
            Mark(edits, way, name);
        while (i < text.size() && IsBlank(text[i])) ++i;
        if (i >= text.size() || text[i] != u'=') continue;
        ++i;
        while (i < text.size() && IsBlank(text[i])) ++i;
        if (i < text.size() && (text[i] == u'"' || text[i] == u'\'')) {
            const qsizetype close = text.indexOf(text[i], i + 1);
            i = close < 0 ? text.size() : close + 1;
        } else {
            while (i < text.size() && !IsBlank(text[i]) && text[i] != u'>') ++i;
        }
    }
}

// Frames: the rules put their sandbox first in every frame tag; the page's
// own sandbox attributes (which the browser would drop behind it) are marked.
// A frame tag the browser writes escaped ("&lt;iframe") is a text: only a
// sandbox standing as the rules write it is looked at there.
void Frames(QStringView text, Way way, QList<Edit>& edits) {
    static const QString escapedLessThan = QStringLiteral("&lt;");
    const FrameSandbox& sandbox = Sandbox();
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] == u'<') {
            qsizetype attributes = FrameNameEnd(text, at + 1, way);
            if (attributes < 0) continue;
            if (way == Way::TakeOff) {
                for (const QString& own : {sandbox.written, sandbox.browsers}) {
                    const qsizetype end = attributes + own.size();
                    if (!Holds(text, attributes, own)) continue;
                    if (own == sandbox.browsers && end < text.size() && !HtmlTagText::EndsName(text[end].unicode()))
                        continue;
                    edits.append({attributes, own.size(), {}});
                    attributes = end;
                    break;
                }
            }
            FrameAttributes(text, attributes, way, edits);
        } else if (text[at] == u'&' && HoldsAnyCase(text, at, escapedLessThan)) {
            const qsizetype blank = FrameNameEnd(text, at + escapedLessThan.size(), way);
            if (blank < 0 || !Holds(text, blank, u" ")) continue;
            const qsizetype marks = MarksAt(text, blank + 1);
            if (!Holds(text, blank + 1 + marks * MarkText().size(), sandbox.name + sandbox.rest)) continue;
            if (way == Way::Escape || marks > 0)
                Mark(edits, way, blank + 1);
            else
                edits.append({blank, sandbox.written.size(), {}});
        }
    }
}

QString Rewritten(const QString& text, Way way) {
    QList<Edit> edits;
    RenamedNames(text, way, edits);
    Keyframes(text, way, edits);
    StyleBlocks(text, way, edits);
    Frames(text, way, edits);
    return Edited(text, edits);
}

}  // namespace

QString Applied(const QString& page) {
    static const QString style = QString::fromLatin1(HtmlStill::kStillStyle);
    static const QString first = style + QString::fromLatin1(kPagePolicy);
    const QString sandboxed = HtmlFrames::Sandboxed(page);
    // A page given so already keeps its one policy; any other gets it after
    // the style, whatever of the page follows.
    const bool given = Holds(sandboxed, HtmlStill::StylePlace(sandboxed), first);
    QString stilled = HtmlStill::Stilled(sandboxed);
    if (given) return stilled;
    // The style stands at its place, but in a page that is one comment left
    // open, where it stands within it.
    qsizetype at = HtmlStill::StylePlace(stilled);
    if (!Holds(stilled, at, style)) at = stilled.indexOf(style);
    stilled.insert(at < 0 ? 0 : at + style.size(), QLatin1StringView(kPagePolicy));
    return stilled;
}

QString AppliedForEditing(const QString& page) { return Applied(Rewritten(page, Way::Escape)); }

QString TakenOff(const QString& document) { return Rewritten(document, Way::TakeOff); }

}  // namespace HtmlPageRules
