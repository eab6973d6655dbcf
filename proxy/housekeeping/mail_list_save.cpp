/*
 * Saves box tables by their entry in TableChangedFlags: -1 asks for a save, 0 means nothing to
 * write.
 */
#include "proxy/housekeeping/mail_list_save.h"

#include "foundation/tables/table_file.h"
#include "foundation/tables/table_registry.h"
#include "proxy/notice/box_counts.h"
#include "proxy/notice/new_mail_notify.h"

namespace Housekeeping {

namespace {
// Set during the whole loop, so a save started from within the notices ends at once.
bool g_saving = false;
constexpr int kBoxes[] = {0, 1, 2, 3, 4, 5, 6, 11};
}  // namespace

void MailListSave(int refresh) {
    if (g_saving) return;
    g_saving = true;
    for (const int box : kBoxes) {
        // A table not yet loaded has not changed either.
        const Table* table = TableChangedFlags[box] == -1 ? TableList(box) : nullptr;
        if (table && LVBaseModule::SaveTableFile(*table, TableFileName(box), 0, -1)) {
            TableChangedFlags[box] = 0;
            if (refresh == -1) NewMailNotice::MailBoxCountSet(box, 0);
        }
        // Runs for these two boxes even when their table needed no save.
        if (refresh == -1 && (box == 0 || box == 2)) NewMailNotice::NewMailNotify(box == 0 ? 0 : 1, 0);
    }
    g_saving = false;
}

}  // namespace Housekeeping
