#include "maillib/html/html_frames.h"

#include "maillib/html/html_tag_text.h"

#include <QByteArrayView>
#include <QList>
#include <QStringView>

namespace HtmlFrames {

namespace {

constexpr char kTag[] = "<iframe";
constexpr qsizetype kTagSize = sizeof kTag - 1;
constexpr qsizetype kSandboxSize = sizeof kSandbox - 1;

using HtmlTagText::AsciiLower;
using HtmlTagText::EndsName;

char16_t At(QStringView text, qsizetype i) { return text[i].unicode(); }
char16_t At(QByteArrayView text, qsizetype i) { return char16_t(uchar(text[i])); }

// Whether the text holds `what` at `at`, ASCII letters in any case when
// `anyCase`.
template <typename View>
bool HoldsAt(View text, qsizetype at, const char* what, qsizetype size, bool anyCase) {
    if (at + size > text.size()) return false;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = At(text, at + i);
        if ((anyCase ? AsciiLower(c) : c) != char16_t(what[i])) return false;
    }
    return true;
}

// The places, after each frame tag's name, that the attribute goes in.
template <typename View>
QList<qsizetype> Places(View page) {
    QList<qsizetype> places;
    for (qsizetype at = 0; at < page.size(); ++at) {
        if (At(page, at) != u'<' || !HoldsAt(page, at, kTag, kTagSize, true)) continue;
        const qsizetype after = at + kTagSize;
        if (after >= page.size() || !EndsName(At(page, after))) continue;
        if (!HoldsAt(page, after, kSandbox, kSandboxSize, false)) places << after;
    }
    return places;
}

template <typename Text, typename View>
Text Insert(const Text& page, const QList<qsizetype>& places, const Text& sandbox) {
    if (places.isEmpty()) return page;
    Text out;
    out.reserve(page.size() + places.size() * sandbox.size());
    qsizetype from = 0;
    for (const qsizetype at : places) {
        out += View(page).sliced(from, at - from);
        out += sandbox;
        from = at;
    }
    out += View(page).sliced(from);
    return out;
}

}  // namespace

QString Sandboxed(const QString& page) {
    return Insert<QString, QStringView>(page, Places(QStringView(page)), QString::fromLatin1(kSandbox));
}

QByteArray Sandboxed(const QByteArray& page) {
    return Insert<QByteArray, QByteArrayView>(page, Places(QByteArrayView(page)), QByteArray(kSandbox));
}

}  // namespace HtmlFrames
