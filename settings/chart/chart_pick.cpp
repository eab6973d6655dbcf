/*
 * Turns a picked bar into a list file for the notifier. The entries recorded during counting are
 * filtered by period, their mails looked up again by id, and the rows found copied into a
 * temporary table. The notifier is asked only if that table could be saved.
 */
#include "settings/chart/chart_pick.h"

#include "foundation/tables/folder_layout.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "maillib/companions/record_senders.h"
#include "maillib/rows/mail_folder_find.h"
#include "settings/chart/chart_count.h"
#include "settings/chart/chart_texts.h"

#include <QDir>

namespace ChartModule {

QString ChartPick(const ChartCounts& counts, int series, int point) {
    const QString description = counts.pointDescription(point);
    if (series < 1 || series > 4) return description;
    Table chartView;
    AllDEF::SetTableColumns(TableKinds::kMail, chartView);
    for (const ChartEntry& entry : counts.lists[size_t(series - 1)]) {
        // Point 1 is period 0, the newest.
        if (entry.period != point - 1) continue;
        // An entry holds the mail's id but not its box, so a mail moved since the count can still
        // be found.
        const int box = LVBaseModule::FindMailFolder(entry.msid, MailBoxes::kReceive, 0);
        if (box > MailBoxes::kLastMail) continue;
        const Table* table = TableList(box);
        if (!table) continue;
        const int row = LVBaseModule::FindRow(*table, MailRow::kMessageId, entry.msid, 0);
        if (row > 0) LVModule::CopyRow(chartView, *table, row, -1, -1);
    }
    const QString file = WorkFolder() + ChartTexts::kListFile;
    QDir().mkpath(WorkFolder());
    if (LVBaseModule::SaveTableFile(chartView, file, 1, -1))
        Companions::PopUpReq(WorkFolder(), file, -1, description + QLatin1Char('-'));
    return description;
}

}  // namespace ChartModule
