/*
 * Finds the window a face is to be pasted into: the first visible one without children that
 * overlaps the target, searched depth first from the target's place among the top windows.
 */
#include "face/paste/target_search.h"

#include <algorithm>

namespace FaceModule {

quint64 TargetWindowSearch(WindowTree& tree, const std::vector<quint64>& siblings, std::size_t start,
                           const QRect& rect, quint64 target, int depth, bool browserRule) {
    if (start >= siblings.size()) return 0;
    // Downwards from start, then upwards from the one above it.
    std::vector<std::size_t> order;
    for (std::size_t i = start; i < siblings.size(); ++i) order.push_back(i);
    // With start 2 of 5 siblings the order is 2, 3, 4, 1, 0.
    for (std::size_t i = start; i-- > 0;) order.push_back(i);

    for (const std::size_t i : order) {
        const quint64 window = siblings[i];
        WindowFacts facts;
        // The target overlaps itself, so it must be skipped or it would be found.
        if (window == target || !tree.facts(window, facts) || !facts.visible || !facts.rect.intersects(rect)) continue;
        if (depth == 1 && facts.className == QLatin1String(kBrowserFrameClass)) browserRule = true;
        if (depth > 1 && browserRule && facts.className == QLatin1String(kBrowserDocumentClass)) return window;
        const std::vector<quint64> children = tree.children(window);
        if (children.empty()) return window;
        // A window whose children all fail is passed over, and the search goes on with its next
        // sibling.
        if (const quint64 found = TargetWindowSearch(tree, children, 0, rect, target, depth + 1, browserRule))
            return found;
    }
    return 0;
}

quint64 TargetWindowGet(WindowTree& tree, quint64 target) {
    WindowFacts own;
    if (!tree.facts(target, own)) return 0;
    const std::vector<quint64> top = tree.topLevel();
    const auto at = std::find(top.begin(), top.end(), target);
    // A target missing from the top windows starts the search at the first one.
    const std::size_t start = at == top.end() ? 0 : static_cast<std::size_t>(at - top.begin());
    return TargetWindowSearch(tree, top, start, own.rect, target, 1, false);
}

}  // namespace FaceModule
