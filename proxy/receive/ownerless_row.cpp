#include "proxy/receive/ownerless_row.h"

#include "foundation/files/file_notice_hook.h"
#include "foundation/files/write_cause.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "proxy/receive/receive_services.h"
#include "proxy/receive/receive_texts.h"

namespace OwnerlessRow {

bool Claim(ReceiveServices& services, Table& receive, int row, const QString& aid, const QString& uidl) {
    if (row < 1 || row > receive.rowCount() || aid.isEmpty()) return true;
    if (!receive.cell(row, MailRow::kMasterAcountId).trimmed().isEmpty()) return true;
    Table before;
    AllDEF::SetTableColumns(TableKinds::kMail, before);
    LVModule::CopyRow(before, receive, row, -1, -1);
    receive.setCell(row, MailRow::kMasterAcountId, aid);
    if (receive.cell(row, MailRow::kUidl).isEmpty()) receive.setCell(row, MailRow::kUidl, uidl);
    services.MailUserSet(receive, row);
    // Written before the provider's copy may go: a row that names no account
    // after that would keep the mail from the member's client for good.
    const QString index = TableFileName(MailBoxes::kReceive);
    const QString msid = receive.cell(row, MailRow::kMessageId);
    int error = 0;
    if (!LVBaseModule::SaveTableFile(receive, index, -1, -1, &error)) {
        LVModule::RowReplace(receive, row, before, 1);
        services.Log(WriteCause::Told(ReceiveTexts::kLogRowFailed.arg(msid), error));
        TellSaveFailure(index, WriteCause::Told(ReceiveTexts::kIndexNotWritten + index, error));
        return false;
    }
    // The whole table is on the disk now, whatever else had changed.
    TableChangedFlags[MailBoxes::kReceive] = 0;
    services.Log(ReceiveTexts::kLogOwnerGiven.arg(msid));
    services.StoredRowShow(receive, row);
    return true;
}

}  // namespace OwnerlessRow
