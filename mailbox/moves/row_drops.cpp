/*
 * Gathers the rows to delete as one mask per table, so each table is rewritten in a single pass.
 * drop marks, takeOut hands every mask to its table and then forgets them all. serve does this
 * first, so the rows marked so far are gone before notices and the caller's work run.
 */
#include "mailbox/moves/row_drops.h"

#include "foundation/tables/table.h"
#include "mailbox/moves/mail_act_scene.h"

#include <algorithm>
#include <utility>

namespace {

// Other work (the window, a receive) runs this often during a long command.
constexpr qint64 kServeEveryMs = 50;

}  // namespace

void RowDrops::drop(Table& table, int row) {
    if (row < 1 || row > table.rowCount()) return;
    std::vector<bool>& rows = rows_[&table];
    // Marking row 3 of 5 sizes the mask to 5 and sets index 2.
    if (rows.size() < size_t(row)) rows.resize(size_t(table.rowCount()), false);
    rows[size_t(row - 1)] = true;
}

bool RowDrops::dropped(const Table& table, int row) const {
    const auto at = rows_.find(&table);
    return row >= 1 && at != rows_.end() && size_t(row) <= at->second.size() && at->second[size_t(row - 1)];
}

bool RowDrops::pending(const Table& table) const { return rows_.find(&table) != rows_.end(); }

int RowDrops::takeOut(const Table& list) {
    int left = 0;
    for (const auto& [table, rows] : rows_) {
        if (table == &list) left = int(std::count(rows.begin(), rows.end(), true));
        table->removeRows(rows);
    }
    rows_.clear();
    return left;
}

bool RowDrops::serveDue(int handled) const {
    return handled <= 1 || !sinceServed_.isValid() || sinceServed_.elapsed() >= kServeEveryMs;
}

int RowDrops::serve(const Table& list, const std::function<void()>& run) {
    const int left = takeOut(list);
    // Emptied before sending, so a serve entered during a notice's wait cannot send it again.
    const QList<QStringList> notices = std::exchange(notices_, {});
    for (const QStringList& notice : notices) MailActs::PopUpNotice(notice);
    if (run) run();
    sinceServed_.start();
    return left;
}
