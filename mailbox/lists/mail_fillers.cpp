// The fillers of the mail lists: a box or user folder, a date range, a
// packed period, the untreated mails and the mails of an owner.
#include "foundation/controls/list_control.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_busy.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/text/station_clock.h"
#include "mailbox/lists/node_list_links.h"
#include "mailbox/lists/node_lists.h"
#include "maillib/rows/row_icons.h"
#include "mailbox/frame/tree_form_settings.h"
#include "mailbox/tree/day_range.h"
#include "maillib/companions/main_options.h"
#include "mailbox/tree/mailbox_folder_tree.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "store/tree/node_keys.h"
#include "store/tree/tree_nodes.h"

#include <QCoreApplication>

namespace {

// Rows copied between two turns of the window's events.
constexpr int kRowsPerPump = 1000;
// Icon mode for rows of tables 4 and 5 that are merged into the list of box 1 or 3; rows of the
// box itself use the box number as their mode.
constexpr int kIconModePacked = 4;
constexpr int kLastOwnedBox = 5;  // the memo box holds no owned mail

constexpr int kBoxFixedPositions[] = {FixedNodes::kReceive, FixedNodes::kReceived, FixedNodes::kSend,
                                      FixedNodes::kSent,    FixedNodes::kPacked,   FixedNodes::kDeleted,
                                      FixedNodes::kMemo};

// A missing row reads as 0, the same as a cell that holds 0, so a loop looking for id 0 must bound
// the row itself, as visitRun does.
int cellNumber(const Table& table, int row, int column) {
    const TableRow* r = table.row(row);
    return r ? static_cast<int>(LVBaseModule::CellNumber(r->cellView(column))) : 0;
}

// The view refers to the row's own text, so callers take it after pumpSometimes and finish with it
// before the next turn of events, which could change the table.
QStringView cellOf(const Table& table, int row, int column) {
    const TableRow* r = table.row(row);
    return r ? r->cellView(column) : QStringView();
}

// The number is written with a leading blank: box 3 gives " 3".
QString boxNumberText(int box) { return QLatin1Char(' ') + QString::number(box); }

}  // namespace

// Queues a copy of the row in pending_; nothing shows until appendPending. The copy drops the
// selected and current flags so that the source table's selection does not carry over. An
// originalBox of 0 or more is written into the copy alone, while -1 leaves that cell as it was. A
// missing row is ignored.
void NodeLists::collect(const Table& table, int row, int originalBox) {
    const TableRow* source = table.row(row);
    if (!source) return;
    {
        TableBusyGuard busy;
        pending_.push_back(*source);
    }
    pending_.back().selected = false;
    pending_.back().current = false;
    if (originalBox >= 0) pending_.back().setCell(MailRow::kOriginalBox, boxNumberText(originalBox));
}

bool NodeLists::rowInNode(const QString& nodeKey, QStringView rowFolder) const {
    return TreeModule::IsKeyInNode(folders_.tree(), nodeKey, rowFolder.toString(), QStringLiteral("----"),
                                   QString()) != 0;
}

// The counter runs on across tables and fills, so many small boxes pump as often as one large one.
// Handlers run inside this call; NodeListBusy makes NodeListSet refuse a second fill meanwhile,
// and the callers' loops ask for rowCount again on each turn.
void NodeLists::pumpSometimes() {
    if (++sincePump_ < kRowsPerPump) return;
    sincePump_ = 0;
    QCoreApplication::processEvents();
}

// The move leaves pending_ in an unspecified state; clearing it makes sure that the next fill
// starts empty.
void NodeLists::appendPending() {
    main_.appendRows(std::move(pending_));
    pending_.clear();
}

// Sorting waits until everything is appended, so that rows gathered from several boxes end up in
// one common date order.
void NodeLists::flushSortedByDate() {
    appendPending();
    ListControl(main_).sortOnce(MailRow::kDate, true);
}

// Fills the list from one box table, for the box's fixed node or for a folder under it. Rows are
// tested against the folder only in boxes 1 and 3, and only when neither the fixed received nor
// the fixed sent node is open; in other cases each row belongs.
void NodeLists::BoxListSet(int nodeIndex, int box) {
    FolderTree& tree = folders_.tree();
    const QString key = tree.key(nodeIndex);
    // The range test must come first, because box indexes a table of seven positions.
    const bool boxNode = box >= 0 && box <= 6 && key == FixedNodes::Key(kBoxFixedPositions[box]);
    const bool folderTest = OpenNodeKey != FixedNodes::Key(FixedNodes::kReceived) &&
                            OpenNodeKey != FixedNodes::Key(FixedNodes::kSent);
    Table* table = TableList(box);
    mailColumnsSet(0);
    if (!table) return;
    // Kept in a constant so that start, steps and end stay paired even if events handled during
    // the fill change the visibility.
    const bool showProgress = main_.isVisible();
    if (showProgress) window_.progressStart(table->rowCount(), tree.tag(OpenNodeIndex));
    auto belongs = [&](const Table& t, int row) {
        if (boxNode || !folderTest || (box != 1 && box != 3)) return true;
        return rowInNode(key, cellOf(t, row, MailRow::kTreeInfo));
    };
    for (int row = 1; row <= table->rowCount(); ++row) {
        if (showProgress) window_.progressStep();
        pumpSometimes();
        if (!belongs(*table, row)) continue;
        if (!TreeModule::TreeSpeedMode) LVBaseModule::SetRowIcon(*table, row, 1, box);
        collect(*table, row);
    }
    // Packed and deleted mails keep the box they came from in kState, so they can be listed with
    // it when the option is on.
    if ((box == 1 || box == 3) && MainOptions::Current().packedShown) {
        for (int from : {4, 5}) {
            Table* other = TableList(from);
            if (!other) continue;
            for (int row = 1; row <= other->rowCount(); ++row) {
                pumpSometimes();
                // States 0 and 2 are counted with 1 and 3: box 1 takes states 0 and 1, box 3 takes
                // 2 and 3. Another state matches neither box.
                int state = cellNumber(*other, row, MailRow::kState);
                if (state == 0) state = 1;
                if (state == 2) state = 3;
                if (state != box || !belongs(*other, row)) continue;
                if (!TreeModule::TreeSpeedMode) LVBaseModule::SetRowIcon(*other, row, 1, kIconModePacked);
                collect(*other, row);
            }
        }
    }
    flushSortedByDate();
    if (showProgress) window_.progressEnd();
}

// Scans the two boxes of the side, then table 4 for rows whose state names one of those boxes:
// side 2 reads tables 2 and 3, then rows of table 4 with state 2 or 3. The result counts rows
// looked at, including skipped ones and the row that ends a scan, not rows listed.
int NodeLists::RangeListSet(const std::array<int, 2>& range, int side) {
    const int steps = (TableList(side) ? TableList(side)->rowCount() : 0) +
                      (TableList(side + 1) ? TableList(side + 1)->rowCount() : 0);
    window_.progressStart(steps, folders_.tree().tag(OpenNodeIndex));
    mailColumnsSet(0);
    const StampInterval bounds(ShownDays(StationClock::Now().date(), range[0], range[1]));
    int scanned = 0;
    for (int box : {side, side + 1, 4}) {
        Table* table = TableList(box);
        if (!table) continue;
        // The early stop in the loop depends on this order. The sort works on the box table
        // itself, not on a copy.
        LVBaseModule::SortTable(-1, *table, MailRow::kDate, 1);
        for (int row = 1; row <= table->rowCount(); ++row) {
            ++scanned;
            window_.progressStep();
            pumpSometimes();
            if (box == 4) {
                const int from = cellNumber(*table, row, MailRow::kState);
                if (from != side && from != side + 1) continue;
            }
            const QStringView date = cellOf(*table, row, MailRow::kDate);
            if (bounds.isBefore(date)) break;  // sorted newest first: the rest is older still
            if (!bounds.isAfter(date)) collect(*table, row);
        }
    }
    flushSortedByDate();
    window_.progressEnd();
    return scanned;
}

// The id switches tests off: "NONREGIST" leaves only the missing user test, "NONSHOW" only the
// unread test, and another id applies both, a row passing on either.
int NodeLists::UntreatedListSet(const QString& nodeKey) {
    const QString id = TreeModule::NodeKeyId(nodeKey);
    const bool unread = id != QStringLiteral("NONREGIST");
    const bool unowned = id != QStringLiteral("NONSHOW");
    mailColumnsSet(0);
    int added = 0;
    // One pass per box: a mail both unread and without a user is listed once.
    for (int box = 0; box <= kLastOwnedBox; ++box) {
        Table* table = TableList(box);
        if (!table) continue;
        for (int row = 1; row <= table->rowCount(); ++row) {
            pumpSometimes();
            // A last access text of fewer than four characters, empty included, counts as unread.
            const bool pass = (unread && cellOf(*table, row, MailRow::kLastAccess).size() < 4) ||
                              (unowned && cellOf(*table, row, MailRow::kUserInfo).isEmpty());
            if (!pass) continue;
            // The box goes along because the list mixes rows of several boxes and each copy must
            // tell its source.
            collect(*table, row, box);
            ++added;
        }
    }
    flushSortedByDate();
    return added;
}

int NodeLists::PackedMonthListSet(const QString& periodId) {
    Table* table = TableList(4);
    window_.progressStart(table ? table->rowCount() : 0, folders_.tree().tag(OpenNodeIndex));
    mailColumnsSet(0);
    const bool oldest = periodId == folders_.oldestPackedPeriod;
    const StampInterval bounds(PackedPeriodDays(periodId, oldest));
    int scanned = 0;
    if (table) {
        LVBaseModule::SortTable(-1, *table, MailRow::kDate, 1);
        bool inside = false;
        for (int row = 1; row <= table->rowCount(); ++row) {
            ++scanned;
            window_.progressStep();
            pumpSometimes();
            // In date order, rows newer than the period are skipped and the first older one ends
            // the scan. For the oldest period the date test stops once a row has fallen inside, so
            // older rows cannot end the scan any more.
            if (!(oldest && inside)) {
                const QStringView date = cellOf(*table, row, MailRow::kDate);
                if (bounds.isBefore(date)) break;
                if (bounds.isAfter(date)) continue;
                inside = true;  // the oldest period takes every older row from here on
            }
            collect(*table, row);
        }
    }
    flushSortedByDate();
    window_.progressEnd();
    return scanned;
}

// Owners are matched through ids in the mail rows: kind 16 by account, 12 by user, and otherwise
// by each user of the mail client. OwnerRowsAdd restarts count at 0, so it is added to the total
// after every call.
int NodeLists::OwnerListSet(int ownerKind, qint32 id) {
    int steps = 0;
    for (int box = 0; box <= kLastOwnedBox; ++box) steps += TableList(box) ? TableList(box)->rowCount() : 0;
    window_.progressStart(steps, folders_.tree().tag(OpenNodeIndex));
    mailColumnsSet(0);
    int added = 0;
    int count = 0;
    if (ownerKind == 16) {
        OwnerRowsAdd(MailRow::kMasterAcountId, id, -1, count);
        added += count;
        // The standard account also takes the mails with account 0. The column was searched just
        // before, hence sortFirst 0 instead of -1.
        if (id == static_cast<qint32>(LVBaseModule::CellNumber(MainOptions::Current().standardAccount))) {
            OwnerRowsAdd(MailRow::kMasterAcountId, 0, 0, count);
            added += count;
        }
    } else if (ownerKind == 12) {
        OwnerRowsAdd(MailRow::kUserInfo, id, -1, count);
        added += count;
    } else {
        QStringList users;
        MailerUsersGet(id, users);
        // Only the first search on the user column passes -1. If the client has no users it is
        // still -1 at the id 1 step, which is then the first search.
        int sortFirst = -1;
        for (const QString& user : users) {
            OwnerRowsAdd(MailRow::kUserInfo, static_cast<qint32>(LVBaseModule::CellNumber(user)), sortFirst, count);
            added += count;
            sortFirst = 0;
        }
        // Client 1 also takes the mails whose user reads as 0.
        if (id == 1) {
            OwnerRowsAdd(MailRow::kUserInfo, 0, sortFirst, count);
            added += count;
        }
    }
    flushSortedByDate();
    window_.progressEnd();
    return added;
}

namespace {

// Visits the run of rows around `found` whose cell reads as id: from found
// down to row 1, then from found + 1 up, each way stopping at the first
// other value.
template <typename Visit>
void visitRun(const Table& table, int found, int column, qint32 id, Visit visit) {
    // With equal ids in rows 4 to 7 and found at 5, the visits go 5, 4, 6, 7. The row bounds are
    // tested before the cell, since a row outside the table would read as 0 and match id 0.
    for (int r = found; r >= 1 && cellNumber(table, r, column) == id; --r) visit(r);
    for (int r = found + 1; r <= table.rowCount() && cellNumber(table, r, column) == id; ++r) visit(r);
}

}  // namespace

// The binary search lands on some row of a run of equal ids, and visitRun widens it to the whole
// run; this needs the table ordered by that column. Each call appends its own rows, leaving only
// the date sort to the caller.
void NodeLists::OwnerRowsAdd(int column, qint32 id, int sortFirst, int& count) {
    count = 0;
    for (int box = 0; box <= kLastOwnedBox; ++box) {
        Table* table = TableList(box);
        if (!table) continue;
        const int found = LVBaseModule::BinaryFindRow(*table, column, static_cast<double>(id), sortFirst);
        if (found < 1) continue;
        visitRun(*table, found, column, id, [&](int row) {
            pumpSometimes();
            collect(*table, row, box);
            ++count;
        });
    }
    appendPending();
}

// Appends to users without clearing it and returns how many ids this call added; 0 when the user
// table is missing or no user has that client.
int NodeLists::MailerUsersGet(qint32 mailerId, QStringList& users) {
    Table* table = TableList(MailBoxes::kUsers);
    if (!table) return 0;
    const int found = LVBaseModule::BinaryFindRow(*table, UserRow::kMailerId, static_cast<double>(mailerId), -1);
    if (found < 1) return 0;
    int added = 0;
    visitRun(*table, found, UserRow::kMailerId, mailerId, [&](int row) {
        users.append(table->cell(row, UserRow::kUserId));
        ++added;
    });
    return added;
}
