/*
 * Fills the pet name and kind cells of a mail row from the pet data in the mail, working from the
 * row's type, boundary and message id cells, which must be set beforehand.
 */
#include "maillib/rows/mail_pet_info.h"

#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/text/version_text.h"
#include "maillib/postpet/postpet_part.h"
#include "maillib/rows/row_icons.h"

namespace LVModule {

bool MailPetInfoSet(Table& table, int row, const QString& folderPath, const QString& mailText) {
    constexpr int kMailIconKind = 1;
    QString name, kind;
    bool found = false;
    if (AllDEF::PostPetChk(table.cell(row, MailRow::kType)) && !table.cell(row, MailRow::kBoundary).isEmpty()) {
        PostPetDataRecord record;
        record.Mode = PostPetRecord::kRead;
        record.Boundary = table.cell(row, MailRow::kBoundary);
        QString text = mailText;
        if (MailBaseModule::PostPetPartAccess(folderPath + table.cell(row, MailRow::kMessageId), text, record) != 0) {
            // Name "A" and sub name "B" give "A(B)".
            name = record.NameText + u'(' + record.SubNameText + u')';
            kind = record.KindText;
            found = true;
        }
    }
    // Written whether or not pet data was found, so a mail without any loses values left from
    // before.
    table.setCell(row, MailRow::kPetName, name);
    table.setCell(row, MailRow::kPetKind, kind);
    LVBaseModule::SetRowIcon(table, row, kMailIconKind, -1);
    return found;
}

}  // namespace LVModule
