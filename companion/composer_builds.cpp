/*
 * Takes the brackets off the version text for a caption, and searches a window list by title
 * prefix, outward from a start window.
 */
#include "companion/composer_builds.h"

#include "companion/companion_texts.h"
#include "foundation/text/version_text.h"

namespace ComposerBuilds {

namespace {

constexpr qsizetype kTitleChars = 128;

}  // namespace

// The caption's version text without its brackets.
QString VersionCaption() { return AllDEF::VersionTextGet(CompanionTexts::kVersionWord).mid(1).chopped(1); }

quint64 WindowTitleFind(const X11Windows::WindowList& list, quint64 startWindow, const QString& text) {
    const auto& windows = list.windows;
    // The title is cut before the comparison, so a text longer than 128 characters never matches;
    // an empty text matches every titled window.
    const auto matches = [&](size_t i) {
        const QString title = windows[i].title.left(kTitleChars);
        return !title.isEmpty() && title.startsWith(text, Qt::CaseSensitive);
    };
    // An unknown start window leaves this one past the end: the first loop is then empty and the
    // second covers the whole list from its last entry.
    size_t start = windows.size();
    for (size_t i = 0; i < windows.size(); ++i)
        if (windows[i].handle == startWindow) start = i;
    for (size_t i = start + 1; i < windows.size(); ++i)
        if (matches(i)) return windows[i].handle;
    for (size_t i = start; i-- > 0;)
        if (matches(i)) return windows[i].handle;
    return 0;
}

}  // namespace ComposerBuilds
