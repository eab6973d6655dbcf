/*
 * Takes one snapshot of the window list and searches it in two passes, down from the given
 * window's owner and then up from the given window, stopping at the first match. The handle
 * parameter is both input and result, so the starting positions are worked out before it is
 * overwritten.
 */
#include "maillib/headers/window_title_find.h"

#include "foundation/text/base_texts.h"
#include "foundation/text/wildcard_match.h"
#include "platform/cp932.h"
#include "platform/x11_windows.h"

namespace MailBaseModule {

namespace {

// Titles are read into 128 bytes, the last one the terminating NUL.
constexpr qsizetype kTitleBytes = 127;

}  // namespace

QString WindowTitleShown(const QString& title) {
    QString cut = title.left(title.indexOf(QChar(0)));  // left(-1) keeps it whole
    // Caps how often the loop below has to encode. That loop drops whole characters, so none is
    // split: 100 double-byte characters (200 bytes) end as 63 (126 bytes).
    cut.truncate(kTitleBytes);  // no character is shorter than a byte
    while (Cp932::encode(cut).size() > kTitleBytes) cut.chop(1);
    return BaseModule::TrimChars(cut, 0);
}

QString WindowTitleFind(quint64& window, const QString& titlePart) {
    const X11Windows::WindowList list = X11Windows::ListWindows();
    const auto& windows = list.windows;
    const auto indexOf = [&](quint64 handle) -> qsizetype {
        for (size_t i = 0; i < windows.size(); ++i)
            if (windows[i].handle == handle) return static_cast<qsizetype>(i);
        return -1;
    };
    const auto matches = [&](const X11Windows::TopWindow& w, QString& title) {
        if (!w.visible) return false;
        title = WindowTitleShown(w.title);
        // An empty title is ruled out first, since it would count as contained in titlePart.
        return !title.isEmpty() && AllDEF::TextContainChk(title, titlePart);
    };

    const qsizetype given = indexOf(window);
    if (given < 0 && !(window != 0 && list.exists && list.exists(window))) {
        window = 0;
        return {};
    }
    // An unlisted window gets the index past the end, so the upward pass covers the whole list;
    // its owner is 0, which skips the downward pass.
    const qsizetype self = given < 0 ? static_cast<qsizetype>(windows.size()) : given;

    QString title;
    // Forward (downward) from the owner.
    const quint64 owner = given < 0 ? 0 : windows[given].owner;
    if (const qsizetype start = owner ? indexOf(owner) : -1; start >= 0) {
        for (size_t i = start + 1; i < windows.size(); ++i) {
            if (matches(windows[i], title)) {
                window = windows[i].handle;
                return title;
            }
        }
    }
    // Backward (upward) from the given window.
    for (qsizetype i = self - 1; i >= 0; --i) {
        if (matches(windows[i], title)) {
            window = windows[i].handle;
            return title;
        }
    }
    window = 0;
    return {};
}

}  // namespace MailBaseModule
