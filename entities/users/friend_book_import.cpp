/*
 * Turns the records of a friend book into rows of the shared user and address-book tables. Import
 * settles the account row, its two addresses and the next free user id once, then takes the
 * records in file order. Duplicates are looked up in the live tables, so a row added for an
 * earlier record counts as present for a later one. Saving waits until the loop is done.
 */
#include "entities/users/friend_book_import.h"

#include "entities/accounts/id_high_water.h"
#include "entities/addressbook/address_book_rows.h"
#include "entities/users/pet_names.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/mail_address.h"
#include "maillib/html/html_info.h"
#include "maillib/import/postpet/friend_book.h"
#include "maillib/rows/row_addresses.h"
#include "maillib/rows/row_icons.h"

#include <QVariantList>

namespace {

using LVBaseModule::FindRow;

// The address the account's mail reaches the station at: its master's when
// it is a child account.
QString FriendMasterAddress(const Table& accounts, int acountRow, const QString& acountAddress) {
    // A master cell without a number above 0 marks an account that is its own master. A master id
    // that no account row carries falls back to the account's own address too.
    const QString master = accounts.cell(acountRow, AcountRow::kMaster);
    if (LVBaseModule::CellNumber(master) <= 0) return acountAddress;
    const int masterRow = FindRow(accounts, AcountRow::kAcountId, master, 0);
    return masterRow > 0 ? LVModule::AcountAddressGet(masterRow) : acountAddress;
}

// An entry whose address is a pattern ("*@example.jp", as a CSV import may
// bring) does not stand for the friend: only the same address does.
bool AddressBookAdd(Table& book, const QString& nick, const QString& address) {
    if (AddressBookRows::Find(book, address) > 0) return false;
    const int row = book.addRow(nick);
    book.setCell(row, AddressRow::kUserName, address);
    return true;
}

}  // namespace

namespace FriendBookImport {

FriendBookCounts Import(QByteArrayView bytes, const FriendBookSource& source) {
    FriendBookCounts counts;
    Table* accounts = TableList(MailBoxes::kAcounts);
    Table* users = TableList(MailBoxes::kUsers);
    Table* book = TableList(MailBoxes::kAddressBook);
    // A missing table or an unknown account id returns zero counts before any row, id mark or file
    // is touched.
    if (accounts == nullptr || users == nullptr || book == nullptr) return counts;
    const int acountRow = FindRow(*accounts, AcountRow::kAcountId, source.acountId, 0);
    if (acountRow < 1) return counts;
    const QString acountAddress = LVModule::AcountAddressGet(acountRow);
    const QString masterAddress = FriendMasterAddress(*accounts, acountRow, acountAddress);
    // The id takes both the recorded mark and the highest id in the table into account. It is
    // worked out once and then counted up locally, one step for each user row added.
    int nextId = IdHighWater::NextId(IdHighWater::kUserIdMark, IdHighWater::HighestInColumn(*users, UserRow::kUserId));

    for (const FriendBookRecord& friendRecord : FriendBookRead(bytes)) {
        const QString& address = friendRecord.address;
        if (address.isEmpty() || AllDEF::WildCardChk(address) != 0) continue;
        const QString nick = MailModule::PetNameCut(friendRecord.combinedName);
        if (friendRecord.petFriend) {
            // Column and value alternate, and all six pairs must fit one row. A friend who is
            // already a user with another pet kind, or under another account address, therefore
            // still gets a new row.
            const QVariantList pairs{UserRow::kUserName,   address,
                                     UserRow::kMasterHost, acountAddress,
                                     UserRow::kOriginalHost, masterAddress,
                                     UserRow::kPetKind,    friendRecord.kindText,
                                     UserRow::kSubPetKind, source.mailerPetKind,
                                     UserRow::kMailerId,   source.mailerId};
            if (LVBaseModule::FindRowMulti(*users, 1, pairs) > 0) continue;
            // Marks the user table as changed for SaveDirtyTables at the end; the address book
            // gets no mark here because it is saved by its own call.
            TableChangedFlags[MailBoxes::kUsers] = -1;
            const int row = users->addRow(nick);
            users->setCell(row, UserRow::kUserName, address);
            users->setCell(row, UserRow::kMasterNickName, source.mailerNickName);
            users->setCell(row, UserRow::kMasterHost, acountAddress);
            users->setCell(row, UserRow::kPetName, friendRecord.combinedName);
            users->setCell(row, UserRow::kPetKind, friendRecord.kindText);
            users->setCell(row, UserRow::kSubPetName, source.mailerNickName);
            users->setCell(row, UserRow::kSubPetKind, source.mailerPetKind);
            users->setCell(row, UserRow::kAcountId, source.acountId);
            users->setCell(row, UserRow::kMailerId, source.mailerId);
            users->setCell(row, UserRow::kUserId, IdHighWater::IdText(nextId));
            users->setCell(row, UserRow::kOriginalHost, masterAddress);
            users->setCell(row, UserRow::kMailingList, QStringLiteral("0"));
            users->setCell(row, UserRow::kAutoDelete, QStringLiteral("0"));
            users->setCell(row, UserRow::kAutoHtml, QStringLiteral("0"));
            users->setCell(row, UserRow::kHtmlInfo, HtmlChngeModule::DefaultHTMLInfo());
            LVBaseModule::SetRowIcon(*users, row, 2, 0);
            // Recorded for each row before the number moves on, so the mark stands at the last id
            // really handed out.
            IdHighWater::Record(IdHighWater::kUserIdMark, nextId);
            ++nextId;
            ++counts.users;
        }
        // Reached by friends without a pet and by pet friends just added. Two records with one
        // address add a single book row, and only the first is counted.
        if (AddressBookAdd(*book, nick, address)) ++counts.addresses;
    }

    if (counts.addresses > 0)
        LVBaseModule::SaveTableFile(*book, TableFileName(MailBoxes::kAddressBook), -1, -1);
    LVModule::SaveDirtyTables(0);
    return counts;
}

}  // namespace FriendBookImport
