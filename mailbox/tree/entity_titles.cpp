/*
 * Reads one table row into the id and caption of its tree node, returned through the two reference
 * parameters; accounts and users share one caption rule, while mail clients use the nickname as it
 * stands.
 */
#include "mailbox/tree/entity_titles.h"

#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/rows/mailer_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "maillib/rows/row_addresses.h"

namespace TreeForm {

namespace {

// Nick "A" and name "B" give "A [B]"; an empty nick gives "B", and an empty name still leaves its
// brackets.
QString NickTitle(const QString& nick, const QString& name) {
    return nick.isEmpty() ? name : nick + QStringLiteral(" [") + name + u']';
}

}  // namespace

void MakeAcountTitle(const Table& table, int row, QString& id, QString& title) {
    id = table.cell(row, AcountRow::kAcountId);
    title = NickTitle(table.cell(row, AcountRow::kNickName), LVModule::RowAddressGet(table, row));
}

void MakeUserTitle(const Table& table, int row, QString& id, QString& title) {
    id = table.cell(row, UserRow::kUserId);
    title = NickTitle(table.cell(row, UserRow::kNickName), table.cell(row, UserRow::kUserName));
}

void MakeMailerTitle(const Table& table, int row, QString& id, QString& title) {
    id = table.cell(row, MailerRow::kMailerId);
    title = table.cell(row, MailerRow::kNickName);
}

}  // namespace TreeForm
