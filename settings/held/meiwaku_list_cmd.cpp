/*
 * Carries out the menu commands of the held-mail list. Two commands open other windows through
 * calls; the others set a state on the selected rows. Such a row is changed in the shown list
 * first, then copied over its counterpart in the spam table, and the new state is sent out.
 */
#include "settings/held/meiwaku_list_cmd.h"

#include "foundation/channel/channel_words.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/rows/meiwaku_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/mail_address.h"
#include "maillib/companions/companion_launcher.h"
#include "maillib/rows/row_icons.h"

namespace HeldListCommands {

// Any number but fetch and delete gives the holding state, so commands that set no state have to
// be sorted out before the call, as MeiwakuListCmd does.
QString StateOf(int command) {
    if (command == kFetch) return QStringLiteral("取込待");
    if (command == kDelete) return QStringLiteral("削除待");
    return QStringLiteral("保留中");
}

}  // namespace HeldListCommands

namespace TreeForm {

namespace {

namespace H = HeldListCommands;
constexpr int kMailSubject = 0;
constexpr int kSender = 2;

// Rows count from 1, so 0 means that nothing is selected. Of several selected rows the first is
// taken.
int SelectedRow(const Table& list) {
    for (int row = 1; row <= list.rowCount(); ++row)
        if (list.isSelected(row)) return row;
    return 0;
}

}  // namespace

void MeiwakuListCmd(Table& list, int command, const SettingsCalls& calls) {
    if (command == H::kColumns) {
        if (calls.openColumns) calls.openColumns(H::kHeldListKind);
    } else if (command == H::kRegistCheck) {
        if (list.rowCount() > 0) MeiwakuSetFormOpen(list, true, calls);
    } else {
        const QString state = H::StateOf(command);
        Table* held = TableList(MailBoxes::kSpam);
        for (int row = 1; row <= list.rowCount(); ++row) {
            if (!list.isSelected(row)) continue;
            list.setCell(row, MeiwakuRow::kState, state);
            LVBaseModule::SetServerRowIcon(list, row, state, 1);
            const QString msid = list.cell(row, MeiwakuRow::kMasterId);
            // Without the table, or a row in it with the same kMasterId cell, only the shown copy
            // changes: nothing is marked as changed or sent.
            const int tableRow = held ? LVBaseModule::FindRow(*held, MeiwakuRow::kMasterId, msid, 0) : 0;
            if (tableRow == 0) continue;
            // The row is copied as a whole, so the new state must already be in the list's row at
            // this point.
            LVModule::RowReplace(*held, tableRow, list, row);
            TableChangedFlags[MailBoxes::kSpam] = -1;
            Companions::AllComSend(SlotPopUp, {QStringLiteral("Set"), msid, QStringLiteral("MeiWaku"), state});
        }
    }
    LVModule::SaveDirtyTables(0);
}

void MeiwakuSetFormOpen(const Table& list, bool fromHeldList, const SettingsCalls& calls) {
    const int row = SelectedRow(list);
    // The subject's column depends on the list, while the sender is read from column 2 in both.
    const QString subject = list.cell(row, fromHeldList ? MeiwakuRow::kTitle : kMailSubject);
    const QString sender = AllDEF::MailAddressGet(list.cell(row, kSender), 0);
    if (calls.openSpamListsFor) calls.openSpamListsFor(subject, sender);
}

}  // namespace TreeForm
