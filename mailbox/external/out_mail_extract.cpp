/*
 * Checks a list row and its mail id, looks for the same id in the boxes when asked, then lets the
 * importer of the row's client cut the mail out at the positions kept in the row. foundBox is
 * written only for a duplicate, so the caller has to preset it to tell that empty result from a
 * failure.
 */
#include "mailbox/external/out_mail_extract.h"

#include "foundation/files/plain_file_name.h"
#include "foundation/tables/rows/import_mail_row.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "maillib/import/outlook/ms_mail.h"
#include "maillib/import/postpet/postpet_mail.h"
#include "maillib/rows/mail_folder_find.h"
#include "store/tree/node_keys.h"

namespace OutMailExtract {

namespace {

// A blank or non-numeric cell gives 0.
qint64 PositionCell(const Table& list, int row, int column) { return list.cell(row, column).trimmed().toLongLong(); }

}  // namespace

QString Extract(int kind, const Table& list, int row, const QString& folder, int duplicateTest, int& foundBox) {
    if (row < 1 || row > list.rowCount()) return {};
    // The id comes from the other client's files: it names our file only
    // when it is a plain name.
    const QString msid = list.cell(row, MailRow::kMessageId);
    if (!PlainFileName::IsMailId(msid)) return {};
    if (duplicateTest == -1) {
        // A box number outside 0 to 6 does not count as filed: a mail found in box 11 is still
        // written.
        const int box = LVBaseModule::FindMailFolder(msid, 0, 0);
        if (box >= 0 && box <= 6) {
            foundBox = box;
            return {};
        }
    }
    const QString store = list.cell(row, ImportMailRow::kMessageName);
    // Outlook Express needs only the header start; PostPet also takes the message start and
    // length.
    if (kind == NodeKinds::kOutlookBox)
        return MSMail::SaveDbxMessage(store, PositionCell(list, row, ImportMailRow::kHeaderStart), msid, folder);
    return PostPetMail::PostPetMailSave(store, PositionCell(list, row, ImportMailRow::kHeaderStart),
                                        PositionCell(list, row, ImportMailRow::kMessageStart),
                                        PositionCell(list, row, ImportMailRow::kMessageLength), msid, folder);
}

}  // namespace OutMailExtract
