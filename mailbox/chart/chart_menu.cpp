/*
 * Turns what the mailbox window shows into a request for a chart. The shown node is first traced
 * to the fixed node it belongs to, and that position decides the mode, which mails count, and
 * which subtree is named. The request starts with the shown node's own key and title; under the
 * settings nodes the first selected list row can replace the title and add an id. A node that fits
 * no handled position gives no request.
 */
#include "mailbox/chart/chart_menu.h"

#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/rows/mailer_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "maillib/rows/row_addresses.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "store/tree/node_keys.h"
#include "store/tree/tree_nodes.h"

namespace ChartMenu {

namespace {

const QString kChartDateForm = QStringLiteral("yyyy/MM/dd");

// Rows count from 1, so 0 can stand for both no list and no selection.
int FirstSelectedRow(const Table* list) {
    if (!list) return 0;
    for (int row = 1; row <= list->rowCount(); ++row)
        if (list->isSelected(row)) return row;
    return 0;
}

int AcountRowOfId(const QString& id) {
    const Table* accounts = TableList(MailBoxes::kAcounts);
    for (int row = 1; accounts && row <= accounts->rowCount(); ++row)
        if (accounts->cell(row, AcountRow::kAcountId) == id) return row;
    return 0;
}

// Which fixed node (by its position) a shown node's list belongs to.
int FixedPositionOf(const FolderTree& tree, int node) {
    for (int position = 1; position <= FixedNodes::kCount; ++position)
        if (tree.fixedIndex(position) == node) return position;
    // The node is not fixed itself, so its fixed ancestor decides. A result of 0 means none, and
    // the check below keeps it from matching a position whose own index is 0.
    const int fixed = TreeModule::FixedAncestorIndex(tree, node);
    for (int position = 1; position <= FixedNodes::kCount; ++position)
        if (fixed != 0 && tree.fixedIndex(position) == fixed) return position;
    return 0;
}

}  // namespace

// The counts come in the order days, weeks, months: 30, 12 and 6 give "日単位[30日間]", "週単位[12週間]" and
// "月単位[6ヶ月]".
QStringList MakeChartMenu(const std::array<int, 3>& unitCounts) {
    return {QStringLiteral("日単位[%1日間]").arg(unitCounts[0]), QStringLiteral("週単位[%1週間]").arg(unitCounts[1]),
            QStringLiteral("月単位[%1ヶ月]").arg(unitCounts[2])};
}

std::optional<ChartModule::ChartRequest> ChartRequestFor(const ChartSource& source, int unit) {
    if (!source.tree || source.shownNode == 0) return std::nullopt;
    const FolderTree& tree = *source.tree;
    const int node = source.shownNode;
    const int position = FixedPositionOf(tree, node);
    ChartModule::ChartRequest r;
    r.range = qint16(unit);
    r.treeKey = tree.key(node);
    r.title = tree.tag(node);
    const auto fixedKey = [&tree](int p) { return tree.key(tree.fixedIndex(p)); };
    // Both end days count whole, from the first second of the oldest to the last second of the
    // newest.
    const auto range = [&r, &source] {
        r.rangeLast = source.rangeNewest.toString(kChartDateForm) + QStringLiteral(" 23:59:59");
        r.rangeFirst = source.rangeOldest.toString(kChartDateForm) + QStringLiteral(" 00:00:00");
    };
    const int row = FirstSelectedRow(source.shownList);
    // Call this only when row is not 0: a row found proves that shownList is not null, which is
    // not checked again here.
    const auto cell = [&source, row](int column) { return source.shownList->cell(row, column); };
    using K = ChartModule::ChartKind;
    switch (position) {
    case FixedNodes::kRoot:
    // Here the subtree is the shown node itself; the cases below that set one name the fixed node,
    // while treeKey still tells which node under it is shown.
    case FixedNodes::kMail: r.mode = 0, r.kind = K::kKindBoth, r.subTreeKey = r.treeKey; break;
    case FixedNodes::kReceive: r.mode = 0, r.kind = K::kKindReceived; break;
    case FixedNodes::kReceived: r.mode = 0, r.kind = K::kKindReceived, r.subTreeKey = fixedKey(position); break;
    case FixedNodes::kSend: r.mode = 0, r.kind = K::kKindSent; break;
    case FixedNodes::kSent: r.mode = 0, r.kind = K::kKindSent, r.subTreeKey = fixedKey(position); break;
    case FixedNodes::kReceivedRange:
    case FixedNodes::kSentRange:
        r.mode = 5;
        r.kind = position == FixedNodes::kReceivedRange ? K::kKindReceived : K::kKindSent;
        r.subTreeKey = fixedKey(position);
        range();
        break;
    case FixedNodes::kByAccount: r.mode = 4, r.kind = K::kKindBoth, r.subTreeKey = fixedKey(position); break;
    case FixedNodes::kByUser: r.mode = 1, r.kind = K::kKindBoth, r.subTreeKey = fixedKey(position); break;
    case FixedNodes::kByMailer: r.mode = 6, r.kind = K::kKindBoth, r.subTreeKey = fixedKey(position); break;
    case FixedNodes::kDeleted: r.mode = 2, r.kind = K::kKindBoth, r.subTreeKey = fixedKey(position); break;
    case FixedNodes::kPacked: {
        r.mode = 3, r.kind = K::kKindBoth, r.subTreeKey = fixedKey(position);
        // A month node's id is its last day: from the first day of its month.
        const QDate last = QDate::fromString(TreeModule::NodeKeyId(r.treeKey), kChartDateForm);
        // A node whose id is no date, as one that stands for no month, gets no range. For
        // 2024/03/31, the next day is 04/01 and a month back is 03/01; taking the month off first
        // would land in February.
        if (last.isValid()) {
            r.rangeLast = last.toString(kChartDateForm) + QStringLiteral(" 23:59:59");
            r.rangeFirst = last.addDays(1).addMonths(-1).toString(kChartDateForm) + QStringLiteral(" 00:00:00");
        }
        break;
    }
    case FixedNodes::kAccountSettings:
        r.mode = 11, r.kind = K::kKindBoth;
        if (row) {
            r.id = cell(AcountRow::kAcountId);
            const int account = AcountRowOfId(r.id);
            // The title needs the row in the account table, which may differ from the row selected
            // in the shown list. If the id is not found there, the node's title stays but the id
            // is still passed on.
            if (account > 0) r.title = LVModule::AcountAddressGet(account);
        }
        break;
    case FixedNodes::kUserSettings:
        r.mode = 12, r.kind = K::kKindBoth;
        // With nothing selected the id stays unset and the title is still the node's.
        if (row) r.id = cell(UserRow::kUserId), r.title = cell(0);
        break;
    case FixedNodes::kMailerSettings:
        r.mode = 13, r.kind = K::kKindBoth;
        if (row) r.id = cell(MailerRow::kMailerId), r.title = cell(0);
        break;
    case FixedNodes::kAddressSettings: r.mode = 14, r.kind = K::kKindBoth; break;
    // Position 0, for a node under no fixed one, ends here too.
    default: return std::nullopt;
    }
    return r;
}

}  // namespace ChartMenu
