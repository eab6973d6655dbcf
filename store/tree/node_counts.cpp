// The bracketed counts on folder nodes and the window caption that shows them.
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file_scan.h"
#include "foundation/tables/table_loads.h"
#include "foundation/tables/table_registry.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "store/tree/tree_nodes.h"
#include "store/tree/tree_window.h"

#include <QHash>

#include <algorithm>
#include <limits>

namespace TreeModule {

namespace {

// Upper bound for counts read from a text or summed here: the arithmetic runs in 64 bits and is
// held at this value, so a long digit run cannot overflow an int.
constexpr int kCountMax = std::numeric_limits<int>::max();

// The count at the end of "tag[12]"; false when the text shows none.
bool ShownCount(const QString& text, int& count) {
    if (!text.endsWith(u']')) return false;
    const qsizetype open = text.lastIndexOf(u'[');
    if (open < 0) return false;
    qint64 shown = 0;
    // Reads ASCII digits after the last "[" up to the first other character: "a[1][25]" gives 25,
    // while "x[]" gives 0 and still passes as showing a count.
    for (qsizetype i = open + 1; i < text.size() && text[i].isDigit() && text[i].unicode() < 128; ++i)
        shown = std::min<qint64>(shown * 10 + text[i].digitValue(), kCountMax);
    count = int(shown);
    return true;
}

bool ShowsNoCount(const FolderTree& tree, int node) {
    // A position not yet built gives 0, which matches no node that passed the isNode test.
    for (int position : {FixedNodes::kRoot, FixedNodes::kMail, FixedNodes::kSettings, FixedNodes::kOther})
        if (tree.fixedIndex(position) == node) return true;
    return false;
}

}  // namespace

// The text is rebuilt from the Tag, so a new count replaces the old bracket instead of adding a
// second one. withCaption -1 also writes the path from the top-level node down to this one into
// the window caption.
void NodeCountShow(FolderTree& tree, int node, int n, int withCaption) {
    if (!tree.isNode(node)) return;
    QString path = tree.tag(node) + u'\\';
    if (withCaption == -1)
        for (int up = tree.parent(node); up != 0; up = tree.parent(up)) path.prepend(tree.tag(up) + u'\\');
    n = std::max(n, 0);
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
    // A count other than 0 wins over the list; 0 means "take the list's rows", and without a list
    // the node shows 0.
    NodeCountShow(tree, node, count != 0 ? count : (list ? list->rowCount() : 0), withCaption);
}

void AddNodeCount(FolderTree& tree, int node, int delta, int withCaption, int upward) {
    for (bool first = true; tree.isNode(node); first = false) {
        int count = 0;
        // A node whose text shows no count is left alone, but the climb goes on past it. With a
        // delta of -15, "tag[12]" becomes "tag[0]". The caption belongs to the starting node only.
        if (ShownCount(tree.text(node), count)) NodeCountShow(tree, node, int(std::clamp<qint64>(qint64(count) + delta, 0, kCountMax)), first ? withCaption : 0);
        if (upward != -1 || TreeSpeedMode) return;
        node = tree.parent(node);
        // The starting node is changed wherever it sits; the climb ends before a top-level node or
        // the top mail node.
        if (node == 0 || tree.parent(node) == 0 || node == tree.topMailNode()) return;
    }
}

void BoxNodeCountsSet(FolderTree& tree, int box) {
    if (!RegisteredTable(box)) return;
    // The window's tree: the node the window names; any other: its fixed node.
    TreeWindow& window = Window();
    int fixed = window.loaded() && window.tree() == &tree ? window.fixedNode(box) : 0;
    if (fixed <= 0 && box == MailBoxes::kSpam) fixed = tree.fixedIndex(FixedNodes::kJunk);
    // Several positions may be tried: the search ends at the first one with this box whose node is
    // built.
    for (int position = 1; fixed <= 0 && position <= FixedNodes::kCount; ++position)
        if (FixedNodes::At(position).box == box) fixed = tree.fixedIndex(position);
    if (!tree.isNode(fixed)) return;
    NodeCountShow(tree, fixed, TableFile::StoredRowCount(box), 0);
    // The user's folders below 受信済 and 送信済, by key; the fixed range
    // nodes and the days under them count otherwise.
    if (box != MailBoxes::kReceived && box != MailBoxes::kSent) return;
    const auto isFixed = [&tree](int node) {
        for (int position = 1; position <= FixedNodes::kCount; ++position)
            if (tree.fixedIndex(position) == node) return true;
        return false;
    };
    QHash<QString, int> folders;
    for (int node = 1; node <= tree.nodeCount(); ++node) {
        // Climbs to the nearest fixed node. A folder under another fixed node stops there and is
        // left out, even when that node lies below this box.
        int up = node;
        while (up != 0 && up != fixed && !isFixed(up)) up = tree.parent(up);
        if (up == fixed && node != fixed) folders.insert(tree.key(node), node);
    }
    if (folders.isEmpty()) return;
    // The folders count the rows filed in them: only the rows can tell.
    const Table* table = TableList(box);
    // Without the rows the folders keep the counts they show.
    if (!table) return;
    QHash<int, int> counts;
    for (int row = 1; row <= table->rowCount(); ++row) {
        const TableRow* r = table->row(row);
        // A row whose cell names none of these folders gets 0 and is counted for no folder.
        const int folder = r ? folders.value(r->cellView(MailRow::kTreeInfo).toString(), 0) : 0;
        // In speed mode a folder shows only the mails filed in it.
        if (TreeSpeedMode && folder != 0) ++counts[folder];
        else
            for (int node = folder; node != 0 && node != fixed; node = tree.parent(node)) ++counts[node];
    }
    // Walks all the folders, not just the counted ones, so a folder that lost its last mail goes
    // back to 0.
    for (const int node : std::as_const(folders)) NodeCountShow(tree, node, counts.value(node), 0);
}

void BoxCountsAfterChange(FolderTree& tree, const QList<int>& boxes, int shownNode, const Table* shownList) {
    QList<int> done;
    for (int box : boxes) {
        // A box named twice is counted once, which spares a second pass over its rows.
        if (done.contains(box)) continue;
        done << box;
        BoxNodeCountsSet(tree, box);
    }
    // Comes last, so the shown node ends with the row count of the shown list, and the caption
    // with it.
    if (shownList) SetNodeCount(tree, shownNode, shownList, 0, -1);
}

}  // namespace TreeModule
