// The walk for the window under the paste target, over a window tree of the
// test's own.
#include "face/paste/target_search.h"

#include <map>

#include <gtest/gtest.h>

namespace {

// Runs FaceModule::TargetWindowGet over a window tree held in memory, so that a table row decides
// stacking order, visibility, rectangles and class names. FakeTree answers the walk's questions
// from a list of top-level handles and a map from handle to FakeWindow. The test fills both from a
// row, adds the target under its own handle, and compares the handle that comes back with the
// row's, 0 standing for no window.
struct FakeWindow {
    // The map's operator[] builds a default value before the target's entry is assigned, and the
    // constructor below suppresses the implicit one.
    FakeWindow() = default;
    FakeWindow(QRect r, bool v = true, QString c = {}, std::vector<quint64> ch = {})
        : rect(r), visible(v), className(std::move(c)), children(std::move(ch)) {}
    QRect rect;
    bool visible = true;
    QString className;
    std::vector<quint64> children;  // topmost first
};

class FakeTree : public FaceModule::WindowTree {
public:
    std::vector<quint64> top;  // topmost first
    // A handle may stand in a list without an entry here; that is how a row expresses a window
    // that is gone.
    std::map<quint64, FakeWindow> windows;

    std::vector<quint64> topLevel() override { return top; }
    std::vector<quint64> children(quint64 window) override {
        const auto it = windows.find(window);
        return it == windows.end() ? std::vector<quint64>{} : it->second.children;
    }
    // Returns false for a handle without an entry and leaves facts untouched. In the last row 99
    // fails this way and the walk has to go on to 10.
    bool facts(quint64 window, FaceModule::WindowFacts& facts) override {
        const auto it = windows.find(window);
        if (it == windows.end()) return false;
        facts.visible = it->second.visible;
        facts.rect = it->second.rect;
        facts.className = it->second.className;
        return true;
    }
};

constexpr quint64 kTarget = 1;
// QRect's right edge is left + width - 1, so this covers 100 to 123 both ways and QRect(123, 123,
// 10, 10) shares just one pixel with it.
const QRect kTargetRect(100, 100, 24, 24);
const QRect kAround(50, 50, 200, 200);
const QRect kElsewhere(400, 400, 50, 50);

TEST(TargetSearchTest, TheWindowUnderTheTarget) {
    struct Case {
        const char* name;
        std::vector<quint64> top;
        std::map<quint64, FakeWindow> windows;
        quint64 found;
    };
    const Case cases[] = {
        {"the window right below", {kTarget, 10, 20}, {{10, {kAround}}, {20, {kAround}}}, 10},
        {"below first, then above, nearest first", {30, 40, kTarget, 10}, {{30, {kAround}}, {40, {kAround}}, {10, {kElsewhere}}}, 40},
        {"a hidden window is passed over", {kTarget, 10, 20}, {{10, {kAround, false}}, {20, {kAround}}}, 20},
        {"a window that misses the square is passed over", {kTarget, 10, 20}, {{10, {kElsewhere}}, {20, {kAround}}}, 20},
        {"a square meeting only a corner counts", {kTarget, 10}, {{10, {QRect(123, 123, 10, 10)}}}, 10},
        {"the innermost child, topmost first", {kTarget, 10},
         {{10, {kAround, true, "", {11, 12}}}, {11, {kAround, true, "", {13}}}, {12, {kAround}}, {13, {kTargetRect}}}, 13},
        {"a hidden child is passed over", {kTarget, 10}, {{10, {kAround, true, "", {11, 12}}}, {11, {kAround, false}}, {12, {kAround}}}, 12},
        {"a window whose children all miss is skipped with them", {kTarget, 10, 20},
         {{10, {kAround, true, "", {11}}}, {11, {kElsewhere}}, {20, {kAround}}}, 20},
        {"a browser frame stops at its document", {kTarget, 10},
         {{10, {kAround, true, "IEFrame", {11}}}, {11, {kAround, true, "Shell", {12}}}, {12, {kAround, true, "Internet Explorer_Server", {13}}}, {13, {kAround}}},
         12},
        {"the document rule needs the frame", {kTarget, 10},
         {{10, {kAround, true, "Frame", {12}}}, {12, {kAround, true, "Internet Explorer_Server", {13}}}, {13, {kAround}}},
         13},
        {"a target not listed counts as topmost", {10, 20}, {{10, {kElsewhere}}, {20, {kAround}}}, 20},
        {"nothing under it", {kTarget, 10}, {{10, {kElsewhere}}}, 0},
        {"a window that is gone", {kTarget, 99, 10}, {{10, {kAround}}}, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeTree tree;
        tree.top = c.top;
        tree.windows = c.windows;
        // Set after the row's map is copied in, so rows need not list the target. Where top lacks
        // it, its rectangle is still known and only its place in the stack is missing.
        tree.windows[kTarget] = FakeWindow{kTargetRect};
        EXPECT_EQ(FaceModule::TargetWindowGet(tree, kTarget), c.found);
    }
}

}  // namespace
