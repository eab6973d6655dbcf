/*
 * Picks a picture key from an account row's cells, turns it into an image index, and sets that
 * index as both the large and the small picture.
 */
#include "store/tree/acount_row_icon.h"

#include "foundation/tables/image_list_file.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/rows/mailer_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"

namespace TreeModule {

int SetAcountRowIcon(Table& list, int row) {
    QString key;
    if (LVBaseModule::GetCell(list, row, AcountRow::kPostPet) == u"P") {
        const Table* mailers = TableList(MailBoxes::kMailers);
        // A missing client table counts as no match (0), so it too leads to "UMA".
        const int mailer =
            mailers ? LVModule::RowContainFind(*mailers, MailerRow::kNickName,
                                               LVBaseModule::GetCell(list, row, AcountRow::kMailerNickName))
                    : 0;
        key = mailer > 0 ? mailers->cell(mailer, MailerRow::kPetKind) : QStringLiteral("UMA");
    } else {
        // Blank or non-numeric text converts to 0, so such a row gets the master picture "KING".
        const bool child = LVBaseModule::GetCell(list, row, AcountRow::kMaster).trimmed().toInt() != 0;
        key = child ? QStringLiteral("POST") : QStringLiteral("KING");
    }
    const int index = AllDEF::ImageIndexGet(key);
    list.setRowImages(row, index, index);
    return index;
}

}  // namespace TreeModule
