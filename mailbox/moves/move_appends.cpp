#include "mailbox/moves/move_appends.h"

#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_busy.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_loads.h"
#include "foundation/tables/table_registry.h"

void MoveAppends::begin(int box) {
    box_ = box;
    usable_ = false;
    copies_.clear();
    if (box < 0 || box > MailBoxes::kLastMail || TableChangedFlags[box] != 0) return;
    const Table* table = TableList(box);
    if (!table) return;
    usable_ = true;
    rowsBefore_ = table->rowCount();
    file_ = FileState::Of(TableFileName(box));
}

bool MoveAppends::alone() const { return TableBusyFlag == 0; }

void MoveAppends::copied(bool alone, const QString& id) {
    if (!alone) usable_ = false;
    copies_ << id;
}

void MoveAppends::pump(const std::function<void()>& run) {
    if (!usable_) {
        run();
        return;
    }
    // The flag stays unset while others run, so that a change of theirs
    // sets it; a save meanwhile finds nothing of the target to write and
    // leaves its file as the move found it.
    const bool changedBefore = TableChangedFlags[box_] == -1;
    TableChangedFlags[box_] = 0;
    run();
    const bool changedMeanwhile = TableChangedFlags[box_] != 0;
    if (changedMeanwhile) usable_ = false;
    TableChangedFlags[box_] = changedBefore || changedMeanwhile ? -1 : 0;
}

bool MoveAppends::appendable(int box) const {
    if (!usable_ || box != box_ || TableChangedFlags[box] != -1) return false;
    const Table* table = LoadedTableList(box);
    if (!table || table->rowCount() != rowsBefore_ + copies_.size()) return false;
    // A sort meanwhile (a find's) would have mixed the copies into the rest.
    for (int i = 0; i < copies_.size(); ++i)
        if (table->row(rowsBefore_ + 1 + i)->cellView(MailRow::kMessageId) != copies_[i]) return false;
    return FileState::Of(TableFileName(box)) == file_;
}

bool MoveAppends::append(int box) const {
    const Table* table = LoadedTableList(box);
    // The save of the other boxes may have waited for the tables, letting
    // other work run: the file must still be as the move found it.
    if (!table || FileState::Of(TableFileName(box)) != file_) return false;
    if (copies_.isEmpty()) return true;
    // A failed append is not told here: the whole save that follows it tells
    // its own failure, or none when it writes the file.
    int error = 0;
    return LVModule::AppendTableRows(*table, rowsBefore_ + 1, table->rowCount(), TableFileName(box), 0, &error);
}
