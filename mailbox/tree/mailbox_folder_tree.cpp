/*
 * Fills one folder tree from the fixed skeleton, the tables of accounts, users and mail clients,
 * and the rows of two tree files. The full build lays the skeleton first, because the later steps
 * look up their parents in it; afterwards single branches are changed in place. Entity nodes are
 * found again by a key made from kind and id, so adding, retitling and removing must agree on the
 * id. Two sets of flags record which fixed branches have been filled and which file rows have
 * found a parent.
 */
#include "mailbox/tree/mailbox_folder_tree.h"

#include "foundation/tables/rows/tree_node_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "foundation/text/version_text.h"
#include "foundation/text/wildcard_match.h"
#include "mailbox/tree/day_range.h"
#include "mailbox/tree/entity_titles.h"
#include "proxy/notice/box_counts.h"
#include "store/tree/node_keys.h"
#include "store/tree/tree_images.h"
#include "store/tree/tree_lists.h"

namespace {

const QString kMailboxTreeDateForm = QStringLiteral("yyyy/MM/dd");

Table& TreeFileRows(int treeNo) { return treeNo == 0 ? TreeModule::MailTreeRows() : TreeModule::UserTreeRows(); }

}  // namespace

MailboxFolderTree::MailboxFolderTree() = default;

// Positions count from 1, so slot 0 of the array stays unused; a position outside the range reads
// as not loaded.
bool MailboxFolderTree::childrenLoaded(int position) const {
    return position >= 1 && position <= FixedNodes::kCount && childrenLoaded_[static_cast<std::size_t>(position)];
}

void MailboxFolderTree::build(const QDate& today) {
    tree_.clear();
    nextSaveNumber = 1000;
    TreeModule::FixedTreeMake(tree_, QStringLiteral("Kivo Mail") + AllDEF::VersionTextGet(QStringLiteral("Ver")),
                              rangeCaption(today));
    // The top of the tree reads in its fixed order; every other node sorts
    // its children when opened.
    for (int p : {FixedNodes::kRoot, FixedNodes::kMail, FixedNodes::kOther, FixedNodes::kSettings})
        tree_.setKeepsOrder(tree_.fixedIndex(p), true);
    // Taking the flags afresh from the fixed table makes a rebuild forget the branches filled for
    // the previous tree; the last loop of this method relies on them.
    for (int p = 1; p <= FixedNodes::kCount; ++p) childrenLoaded_[static_cast<std::size_t>(p)] = FixedNodes::At(p).childrenLoaded;
    untreatedNodesMake();
    packedPeriodNodesMake(today);

    TreeModule::LoadTreeLists();
    // One flag per row, sized only after the load because the row counts come from it. A row still
    // false after the three calls below has no place in the tree.
    for (int treeNo = 0; treeNo < 2; ++treeNo)
        attached_[static_cast<std::size_t>(treeNo)].assign(static_cast<std::size_t>(TreeFileRows(treeNo).rowCount()), false);
    userFolderNodesMake(FixedNodes::Key(FixedNodes::kReceived), 0);
    userFolderNodesMake(FixedNodes::Key(FixedNodes::kSent), 0);
    userFolderNodesMake(FixedNodes::Key(FixedNodes::kUserSettings), 1);
    // Received and sent folders share tree file 0, so rows may be dropped only after both parents
    // have taken theirs; dropping between the calls would lose the sent folders.
    for (int treeNo = 0; treeNo < 2; ++treeNo)
        TreeModule::DropUnattachedTreeRows(treeNo, attached_[static_cast<std::size_t>(treeNo)]);

    // The save tree's folders come from the disk, not from here.
    for (int p = FixedNodes::kMail; p <= FixedNodes::kCount; ++p)
        if (!childrenLoaded(p) && p != FixedNodes::kSaveHolder) branchMake(tree_.fixedIndex(p), today);
}

QString MailboxFolderTree::rangeCaption(const QDate& today) const {
    const DayRange days = ShownDays(today, rangeStart, rangeLength);
    // Cutting five characters removes the year and its slash: 2024/05/04 to 2024/05/10 reads
    // "[05/04～05/10]", and a length of 1 leaves a single day.
    const QString newest = days.newest.toString(kMailboxTreeDateForm).mid(5);
    const QString oldest = days.oldest.toString(kMailboxTreeDateForm).mid(5);
    return u'[' + (newest == oldest ? newest : oldest + u'～' + newest) + u']';
}

int MailboxFolderTree::treeRangeChange(const QDate& today, const QString& openNodeKey) {
    const QString caption = rangeCaption(today);
    for (int position : {FixedNodes::kReceivedRange, FixedNodes::kSentRange}) {
        const int node = tree_.fixedIndex(position);
        // chartRangeEntry takes its range from the tag, so tag and text have to change together.
        tree_.setTag(node, caption);
        tree_.setText(node, caption);
    }
    if (openNodeKey == FixedNodes::Key(FixedNodes::kReceivedRange)) return 0;
    if (openNodeKey == FixedNodes::Key(FixedNodes::kSentRange)) return 2;
    return -1;
}

void MailboxFolderTree::untreatedNodesMake() {
    const int parent = tree_.fixedIndex(FixedNodes::kUntreated);
    tree_.addNode(parent, TreeModule::MakeNodeKeyOfId(NodeKinds::kUntreated, QStringLiteral("NONSHOW")),
                  QStringLiteral("未開封"), QStringLiteral("未開封"));
    tree_.addNode(parent, TreeModule::MakeNodeKeyOfId(NodeKinds::kUntreated, QStringLiteral("NONREGIST")),
                  QStringLiteral("未登録"), QStringLiteral("未登録"));
}

void MailboxFolderTree::packedPeriodNodesMake(const QDate& today) {
    const QDate start = today.addDays(-packingAgeDays);
    // The cursor stays on the first of a month, and the day before it is the id. With today
    // 2024/05/10 and an age of 30 days, start is 04/10 and the cursor 05/01, so the ids run
    // 2024/04/30, 2024/03/31 and so on, the twelfth being 2023/05/31. Stepping back from the month
    // ends themselves would turn 04/30 into 03/30.
    QDate cursor = QDate(start.year(), start.month(), 1).addMonths(1);
    const int parent = tree_.fixedIndex(FixedNodes::kPacked);
    for (int i = 1; i <= packedShowMonths; ++i) {
        const QString id = cursor.addDays(-1).toString(kMailboxTreeDateForm);
        cursor = cursor.addMonths(-1);
        if (i == packedShowMonths) oldestPackedPeriod = id;
        const QString caption = u'～' + id;
        tree_.addNode(parent, TreeModule::MakeNodeKeyOfId(NodeKinds::kPacked, id), caption, caption);
    }
}

void MailboxFolderTree::packedMonthsRebuild(const QDate& today) {
    // Children are removed until child() gives 0, so the new months are added to an empty branch
    // and their keys cannot meet old ones.
    const int parent = tree_.fixedIndex(FixedNodes::kPacked);
    while (const int child = tree_.child(parent)) tree_.remove(child);
    packedPeriodNodesMake(today);
}

void MailboxFolderTree::branchMake(int fixedIndex, const QDate& today) {
    // Searches back from a tree index to its fixed position. An index that matches no fixed node
    // leaves 0, which ends in the default case and marks nothing as loaded.
    int position = 0;
    for (int p = 1; p <= FixedNodes::kCount && position == 0; ++p)
        if (tree_.fixedIndex(p) == fixedIndex) position = p;
    switch (position) {
    case FixedNodes::kOutMail: {
        const Table* mailers = TableList(MailBoxes::kMailers);
        // A missing table counts as zero rows, so the row loop simply does not run.
        const int rows = mailers ? mailers->rowCount() : 0;
        if (makeOutMailTree)
            for (int row = 1; row <= rows; ++row) makeOutMailTree(tree_, row);
        break;
    }
    case FixedNodes::kByAccount:
    case FixedNodes::kByUser:
    case FixedNodes::kByMailer: entityNodesMake(fixedIndex); break;
    case FixedNodes::kPacked: packedPeriodNodesMake(today); break;
    default: return;
    }
    // Also reached when a table is missing or empty or the hook is unset: the branch then counts
    // as loaded without children.
    childrenLoaded_[static_cast<std::size_t>(position)] = true;
}

// Gathers what the entity methods need for one branch: table, key kind, title function, number for
// the setting count and parent node. Index 0 is kept from matching the first two cases and so
// means users; that case looks up its own parent because the index passed in may be anything.
MailboxFolderTree::Branch MailboxFolderTree::branchOf(int branchIndex) const {
    if (branchIndex != 0 && branchIndex == tree_.fixedIndex(FixedNodes::kByAccount))
        return {TableList(MailBoxes::kAcounts), NodeKinds::kByAccount, &TreeForm::MakeAcountTitle, 0, branchIndex};
    if (branchIndex != 0 && branchIndex == tree_.fixedIndex(FixedNodes::kByMailer))
        return {TableList(MailBoxes::kMailers), NodeKinds::kByMailer, &TreeForm::MakeMailerTitle, 2, branchIndex};
    // Any other index stands for ユーザー別.
    return {TableList(MailBoxes::kUsers), NodeKinds::kByUser, &TreeForm::MakeUserTitle, 1,
            tree_.fixedIndex(FixedNodes::kByUser)};
}

void MailboxFolderTree::entityNodesMake(int branchIndex) {
    const Branch b = branchOf(branchIndex);
    if (!b.table || b.table->rowCount() == 0) return;
    QStringList added;
    for (int row = 1; row <= b.table->rowCount(); ++row) {
        QString id, title;
        // Ids "A", "a", "" and "B" in this order give nodes for "A" and "B" only. Row 1 gets its
        // node even with an empty id.
        b.title(*b.table, row, id, title);
        // Later rows need an id of their own: none seen yet, not empty.
        if (row > 1 && (id.isEmpty() || added.contains(id, Qt::CaseInsensitive))) continue;
        added << id;
        tree_.addNode(b.parent, TreeModule::MakeNodeKeyOfId(b.kind, id), title, title);
    }
}

void MailboxFolderTree::entityNodeSet(int branchIndex, int op, int row, const QString& id) {
    const Branch b = branchOf(branchIndex);
    QString rowId, title;
    if (b.table) b.title(*b.table, row, rowId, title);
    switch (op) {
    case 1:
        tree_.addNode(b.parent, TreeModule::MakeNodeKeyOfId(b.kind, rowId), title, title);
        NewMailNotice::SettingCountSet(b.settingKind);
        break;
    // The node is sought by the id now in the row; when no node has that key, nothing is retitled.
    case 0: {
        const int node = tree_.indexOfKey(TreeModule::MakeNodeKeyOfId(b.kind, rowId));
        if (node == 0) break;
        // The new title keeps the count the node showed after its old title, if any.
        const QString oldTag = tree_.tag(node), text = tree_.text(node);
        // With tag "A [B]" and text "A [B] (3)", the part kept is " (3)", so a new title "C [B]"
        // shows as "C [B] (3)". A text that does not begin with the tag keeps nothing.
        const QString count = text.startsWith(oldTag) ? text.mid(oldTag.size()) : QString();
        tree_.setTag(node, title);
        tree_.setText(node, title + count);
        break;
    }
    // Uses the id passed in, not the one read from the row, since the deleted entity's row need
    // not hold it any more.
    case 2: tree_.remove(tree_.indexOfKey(TreeModule::MakeNodeKeyOfId(b.kind, id))); break;
    default: return;
    }
    // Runs after each of the three operations on accounts, even if no node was found to retitle;
    // an unknown operation has already returned.
    if (b.kind == NodeKinds::kByAccount && accountSettingsNodesSet) accountSettingsNodesSet();
}

void MailboxFolderTree::userFolderNodesMake(const QString& parentKey, int treeNo) {
    if (treeNo < 0 || treeNo > 1) return;
    Table& rows = TreeFileRows(treeNo);
    std::vector<bool>& attached = attached_[static_cast<std::size_t>(treeNo)];
    const int count = rows.rowCount();
    // Only grows the flags, for rows added since the build. Flags already set must survive, or a
    // row placed under one parent could be taken again by another.
    if (static_cast<int>(attached.size()) < count) attached.resize(static_cast<std::size_t>(count), false);
    const QString userTopPattern = TreeModule::MakeNodeKeyOfId(NodeKinds::kUsers, QStringLiteral("0???"));

    // Depth first, siblings in row order: each attached row at once takes its
    // own children. A stack instead of recursion, so a long chain of folders
    // in a damaged file cannot exhaust the call stack.
    struct Level {
        QString key;
        int node;
        int nextRow;
    };
    std::vector<Level> levels;
    // If the parent key is not in the tree, the stack stays empty and nothing is attached.
    if (const int parent = tree_.indexOfKey(parentKey)) levels.push_back({parentKey, parent, 1});
    while (!levels.empty()) {
        Level& level = levels.back();
        // In the user tree, a parent whose key number is below 1000 takes rows by pattern instead
        // of by an exact match with its own key.
        const bool userTop = treeNo == 1 && TreeModule::NodeKeyNumber(level.key) < 1000;
        int row = level.nextRow;
        for (; row <= count; ++row) {
            // A row is attached at most once, so rows naming each other as parent cannot keep the
            // walk going for ever.
            if (attached[static_cast<std::size_t>(row - 1)]) continue;
            const QString prevKey = rows.cell(row, TreeNodeRow::kPrevKey);
            if (userTop ? AllDEF::WildcardMatch(prevKey, userTopPattern) : prevKey == level.key) break;
        }
        if (row > count) {
            // No child is left for this level; the parent level resumes at its own nextRow. If
            // rows 1 and 3 belong to the top and row 2 to row 1, the order is 1, 2, 3.
            levels.pop_back();
            continue;
        }
        // Must be stored before the push below, which may move the vector's elements and leave the
        // reference invalid. It also keeps a refused row from being tried again at this level.
        level.nextRow = row + 1;
        const QString myKey = rows.cell(row, TreeNodeRow::kMyKey);
        // A row without a key of its own or with one already in the tree stays
        // unattached, so the load drops it.
        const int node = myKey.isEmpty() ? 0 : folderNodeAdd(level.node, rows, row);
        if (node == 0) continue;
        attached[static_cast<std::size_t>(row - 1)] = true;
        levels.push_back({myKey, node, 1});
    }
}

int MailboxFolderTree::folderNodeAdd(int parentIndex, const Table& table, int row) {
    const QString name = table.cell(row, TreeNodeRow::kDisplayName);
    const int node = tree_.add(parentIndex, table.cell(row, TreeNodeRow::kMyKey), name, TreeImages::kClosed);
    if (node != 0) tree_.setSelectedImage(node, TreeImages::kOpen);
    return node;
}

ChartRangeEntry MailboxFolderTree::chartRangeEntry(int openFixedIndex, const QString& openNodeKey) const {
    ChartRangeEntry entry;
    QString range;
    if (openFixedIndex != 0 && (openFixedIndex == tree_.fixedIndex(FixedNodes::kReceivedRange) ||
                                openFixedIndex == tree_.fixedIndex(FixedNodes::kSentRange))) {
        range = tree_.tag(openFixedIndex);
        entry.othersShown = false;
        entry.fixedShown = true;
    } else if (openFixedIndex != 0 && openFixedIndex == tree_.fixedIndex(FixedNodes::kPacked) &&
               AllDEF::WildcardMatch(TreeModule::NodeKeyId(openNodeKey), u"*/*/*")) {
        // Passing false gives the oldest node one month as well, not the long range back to 1900.
        // Id 2024/04/30 yields the bounds 2024/04/01 and 2024/04/30, shown as
        // "[2024/04/01～04/30]".
        const StampInterval stamps(PackedPeriodDays(TreeModule::NodeKeyId(openNodeKey), false));
        range = u'[' + stamps.lower().left(10) + u'～' + stamps.upper().mid(5, 5) + u']';
        entry.fixedShown = true;
    }
    entry.caption = range + QStringLiteral("固定範囲");
    return entry;
}
