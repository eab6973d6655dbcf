/*
 * Adds the sandbox attribute to frame tags in two steps: Places collects the insertion offsets,
 * then Sandboxed copies the page piece by piece with the attribute between the pieces. Offsets
 * refer to the unchanged page and must ascend, which the left-to-right scan ensures.
 */
#include "maillib/html/html_frames.h"

#include "maillib/html/html_tag_text.h"

#include <QList>
#include <QStringView>

namespace HtmlFrames {

namespace {

constexpr char kTag[] = "<iframe";
constexpr qsizetype kTagSize = sizeof kTag - 1;
constexpr qsizetype kSandboxSize = sizeof kSandbox - 1;

using HtmlTagText::AsciiLower;
using HtmlTagText::EndsName;

// Whether the text holds `what` at `at`, ASCII letters in any case when
// `anyCase`.
bool HoldsAt(QStringView text, qsizetype at, const char* what, qsizetype size, bool anyCase) {
    if (at + size > text.size()) return false;
    // With anyCase only the page's letter is lowered, so the searched text must itself be lower
    // case.
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text[at + i].unicode();
        if ((anyCase ? AsciiLower(c) : c) != char16_t(what[i])) return false;
    }
    return true;
}

// The places, after each frame tag's name, that the attribute goes in.
QList<qsizetype> Places(QStringView page) {
    QList<qsizetype> places;
    for (qsizetype at = 0; at < page.size(); ++at) {
        if (page[at] != u'<' || !HoldsAt(page, at, kTag, kTagSize, true)) continue;
        const qsizetype after = at + kTagSize;
        if (after >= page.size() || !EndsName(page[after].unicode())) continue;
        // Exact case is enough to recognise the attribute as inserted here, so a second run adds
        // nothing.
        if (!HoldsAt(page, after, kSandbox, kSandboxSize, false)) places << after;
    }
    return places;
}

}  // namespace

QString Sandboxed(const QString& page) {
    const QList<qsizetype> places = Places(page);
    if (places.isEmpty()) return page;
    const QString sandbox = QString::fromLatin1(kSandbox);
    QString out;
    out.reserve(page.size() + places.size() * sandbox.size());
    qsizetype from = 0;
    // A tag opening at index 1 gives place 8 (1 + 7): characters 0 to 7 are copied, then the
    // attribute, and the next piece starts at 8.
    for (const qsizetype at : places) {
        out += QStringView(page).sliced(from, at - from);
        out += sandbox;
        from = at;
    }
    out += QStringView(page).sliced(from);
    return out;
}

}  // namespace HtmlFrames
