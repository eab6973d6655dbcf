// The bracketed counts on folder nodes and the window caption that shows them.
#include "foundation/tables/table.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "store/tree/tree_nodes.h"
#include "store/tree/tree_window.h"

#include <algorithm>

namespace TreeModule {

namespace {

// The count at the end of "tag[12]"; false when the text shows none.
bool ShownCount(const QString& text, int& count) {
    if (!text.endsWith(u']')) return false;
    const qsizetype open = text.lastIndexOf(u'[');
    if (open < 0) return false;
    count = 0;
    for (qsizetype i = open + 1; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i)
        count = std::min(count * 10 + text[i].digitValue(), 32767);
    return true;
}

bool ShowsNoCount(const FolderTree& tree, int node) {
    for (int position : {FixedNodes::kRoot, FixedNodes::kMail, FixedNodes::kSettings, FixedNodes::kOther})
        if (tree.fixedIndex(position) == node) return true;
    return false;
}

}  // namespace

void NodeCountShow(FolderTree& tree, int node, int n, int withCaption) {
    if (!tree.isNode(node)) return;
    QString path = tree.tag(node) + u'\\';
    if (withCaption == -1)
        for (int up = tree.parent(node); up != 0; up = tree.parent(up)) path.prepend(tree.tag(up) + u'\\');
    n = std::clamp(n, 0, 32767);
    if (ShowsNoCount(tree, node)) {
        if (withCaption == -1) Window().setCaption(QStringLiteral("詳細表示［") + path + u'］');
        return;
    }
    tree.setText(node, tree.tag(node) + u'[' + QString::number(n) + u']');
    if (withCaption == -1)
        Window().setCaption(QStringLiteral("詳細表示［") + path + QStringLiteral(" ： ") + QString::number(n) + u'］');
}

void SetNodeCount(FolderTree& tree, int node, const Table* list, int count, int withCaption) {
    if (!tree.isNode(node)) return;
    NodeCountShow(tree, node, count != 0 ? count : (list ? list->rowCount() : 0), withCaption);
}

void AddNodeCount(FolderTree& tree, int node, int delta, int withCaption, int upward) {
    for (bool first = true; tree.isNode(node); first = false) {
        int count = 0;
        if (ShownCount(tree.text(node), count)) NodeCountShow(tree, node, std::max(0, count + delta), first ? withCaption : 0);
        if (upward != -1 || TreeSpeedMode) return;
        node = tree.parent(node);
        if (node == 0 || tree.parent(node) == 0 || node == tree.topMailNode()) return;
    }
}

}  // namespace TreeModule
