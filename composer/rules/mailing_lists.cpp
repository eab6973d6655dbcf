/*
 * Fills a mailing-list box from its file, or adds the marked users' addresses to it and saves the
 * result.
 */
#include "composer/rules/mailing_lists.h"

#include "foundation/tables/list_box.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_store.h"

namespace ComposeLists {

void MLListLoad(ListBox& mailingList, int mode, const QString& listFile, const Table* users) {
    if (mode != -1) {
        AllDEF::ListBoxFileLoad(mailingList, listFile);
        return;
    }
    if (users) {
        for (int row = 1; row <= users->rowCount(); ++row) {
            if (LVBaseModule::GetCell(*users, row, UserRow::kMailingList).trimmed().toInt() != 1) continue;
            const QString address = LVBaseModule::GetCell(*users, row, UserRow::kMasterHost);
            // The check sees addresses added by earlier rows too, so one shared by two rows goes
            // in once.
            if (mailingList.findPrefix(address) < 0) mailingList.addItem(address);
        }
    }
    // Without users the list is still written, unchanged.
    AllDEF::ListBoxFileSave(mailingList, listFile);
}

}  // namespace ComposeLists
