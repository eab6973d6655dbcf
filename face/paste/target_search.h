// The search for the window under the paste target: the walk over the
// window system's windows in z-order, from the target downwards and then
// upwards, into the children of the first window that meets the target's
// square, down to a window without children. Where a browser frame is met
// at the top level, the walk stops at its document window.
#pragma once

#include <QRect>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace FaceModule {

struct WindowFacts {
    bool visible = false;
    QRect rect;         // on the screen
    QString className;  // the window's class, "" when it has none
};

// The window system as the walk sees it.
class WindowTree {
public:
    virtual ~WindowTree() = default;
    // The top-level windows, topmost first.
    virtual std::vector<quint64> topLevel() = 0;
    // A window's children, topmost first.
    virtual std::vector<quint64> children(quint64 window) = 0;
    // False when the handle names no window (any more).
    virtual bool facts(quint64 window, WindowFacts& facts) = 0;
};

// The class of a browser frame and of its document window.
inline constexpr char kBrowserFrameClass[] = "IEFrame";
inline constexpr char kBrowserDocumentClass[] = "Internet Explorer_Server";

// The walk among siblings (topmost first) from index start: that window and
// the ones below it, then the ones above it, nearest first. 0 when none.
quint64 TargetWindowSearch(WindowTree& tree, const std::vector<quint64>& siblings, std::size_t start,
                           const QRect& rect, quint64 target, int depth, bool browserRule);

// The window under the target window's square; 0 when none. A target that
// is not among the top-level windows counts as the topmost.
quint64 TargetWindowGet(WindowTree& tree, quint64 target);

}  // namespace FaceModule
