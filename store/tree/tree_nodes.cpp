#include "store/tree/tree_nodes.h"

#include "foundation/tables/image_list.h"
#include "foundation/tables/table.h"
#include "store/tree/folder_tree.h"
#include "store/tree/tree_window.h"

namespace TreeModule {

namespace {

// Splits "tag[12]" into "tag" and 12; a text without a bracketed number counts 0.
QString CountedBase(const QString& text, int& count) {
    count = 0;
    const qsizetype open = text.lastIndexOf(u'[');
    if (open < 0 || !text.endsWith(u']')) return text;
    bool ok = false;
    const int n = text.mid(open + 1, text.size() - open - 2).toInt(&ok);
    if (!ok) return text;
    count = n;
    return text.left(open);
}

QString Counted(const QString& base, int count) { return base + u'[' + QString::number(count) + u']'; }

bool IsRoot(const FolderTree& tree, int node) { return tree.parent(node) == 0; }

}  // namespace

std::int16_t NodeIndexOfKey(const FolderTree& tree, const QString& key) {
    for (int n = 1; n <= tree.nodeCount(); ++n)
        if (tree.key(n) == key) return static_cast<std::int16_t>(n);
    return 0;
}

std::int16_t NodeOfMailTable(int box) {
    if (box < 0 || box > 5) return -1;
    const int node = Window().fixedNode(box);
    return node > 0 ? static_cast<std::int16_t>(node) : -1;
}

int IsKeyInside(const FolderTree& tree, const QString& ancestorKey, const QString& key) {
    if (!Window().loaded()) return 0;
    for (int node = NodeIndexOfKey(tree, key); node > 0 && !IsRoot(tree, node); node = tree.parent(node))
        if (tree.key(node) == ancestorKey) return -1;
    return 0;
}

void SetNodeCount(FolderTree& tree, int node, const Table* list, int count, int withCaption) {
    if (node < 1 || node > tree.nodeCount()) return;
    const int n = count != 0 ? count : (list ? list->rowCount() : 0);
    tree.setText(node, Counted(tree.tag(node), n));
    if (withCaption == -1) Window().setCaption(tree.text(node));
}

void AddNodeCount(FolderTree& tree, int node, int delta, int withCaption, int upward) {
    bool first = true;
    while (node >= 1 && node <= tree.nodeCount()) {
        if (!first && (IsRoot(tree, node) || node == tree.topMailNode())) break;
        int count = 0;
        const QString base = CountedBase(tree.text(node), count);
        tree.setText(node, Counted(base, std::max(0, count + delta)));
        if (first && withCaption == -1) Window().setCaption(tree.text(node));
        if (upward != -1) break;
        first = false;
        node = tree.parent(node);
    }
}

std::int16_t ImageIndexOfKey(const ImageList& images, const QString& key) {
    const int index = images.indexOfKey(key);
    return static_cast<std::int16_t>(index > 0 ? index : 1);
}

}  // namespace TreeModule
