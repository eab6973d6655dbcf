/*
 * Holds the state and steps of a friend-book import. Start lists the accounts marked "P" and
 * passes the first to ChooseAccount, which looks up the account and its matching mail client and
 * stores what the import needs in source_, the pet fields and holderText. Execute checks the path
 * in holderText, reads the file and hands its bytes with source_ to FriendBookImport. An account
 * has to be chosen before Execute, because source_ gets its ids only there.
 */
#include "entities/users/pet_inport_form.h"

#include "foundation/files/base_file_data.h"
#include "foundation/files/base_files.h"
#include "foundation/files/base_paths.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/rows/mailer_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/mail_address.h"
#include "foundation/text/wildcard_match.h"
#include "maillib/import/postpet/friend_book.h"
#include "maillib/rows/row_addresses.h"

#include <QByteArray>

namespace {

constexpr auto kPetInportBadFile = u"ファイル名が正しくありません";

}  // namespace

PetInportForm::PetInportForm(PetInportLinks links) : links_(std::move(links)) {}

bool PetInportForm::Start() {
    source_ = {};
    holderText.clear();
    accountItems.clear();
    accountIndex = -1;
    const Table* accounts = TableList(MailBoxes::kAcounts);
    if (accounts == nullptr) return false;
    for (int row = 1; row <= accounts->rowCount(); ++row) {
        if (accounts->cell(row, AcountRow::kPostPet) != QLatin1String("P")) continue;
        const int id = static_cast<int>(LVBaseModule::CellNumber(accounts->cell(row, AcountRow::kAcountId)));
        accountItems.push_back({LVModule::AcountAddressGet(row), id});
    }
    if (accountItems.empty()) return false;
    ChooseAccount(0);
    return true;
}

void PetInportForm::ChooseAccount(int index) {
    if (index < 0 || index >= static_cast<int>(accountItems.size())) return;
    accountIndex = index;
    const Table* accounts = TableList(MailBoxes::kAcounts);
    // The list item keeps the id as a number, so it is padded back to four digits for the text
    // look-up: 7 becomes "0007".
    const QString id = QStringLiteral("%1").arg(accountItems[static_cast<size_t>(index)].id, 4, 10, QLatin1Char('0'));
    const int row = accounts == nullptr ? 0 : LVBaseModule::FindRow(*accounts, AcountRow::kAcountId, id, 0);
    if (row < 1) return;
    source_.acountId = id;
    const QString mailerNick = accounts->cell(row, AcountRow::kMailerNickName);
    const Table* mailers = TableList(MailBoxes::kMailers);
    if (mailers == nullptr) return;
    // The first client of type "1" whose room name matches the account's mailer nickname wins;
    // later matches are not looked at.
    for (int m = 1; m <= mailers->rowCount(); ++m) {
        if (mailers->cell(m, MailerRow::kMailerType) != QLatin1String("1")) continue;
        if (!AllDEF::TextContainChk(AllDEF::PetRoomNameGet(mailers->cell(m, MailerRow::kNickName)), mailerNick))
            continue;
        source_.mailerId = mailers->cell(m, MailerRow::kMailerId);
        petKind = mailers->cell(m, MailerRow::kPetKind);
        petLabel = mailerNick;
        holderText = mailers->cell(m, MailerRow::kFolder) + kFriendBookFileName;
        return;
    }
}

QString PetInportForm::fileDialogFolder() const { return BaseModule::PathFolderGet(holderText); }

void PetInportForm::Execute() {
    const QString path = holderText;
    if (BaseModule::PathFileGet(path) != kFriendBookFileName || BaseModule::FileExists(path) == 0) {
        if (links_.notice) links_.notice(QString::fromUtf16(kPetInportBadFile));
        return;
    }
    // The pet's name and kind are copied only now, so the import gets whatever the public fields
    // hold when it is run.
    source_.mailerNickName = petLabel;
    source_.mailerPetKind = petKind;
    QByteArray bytes;
    BaseModule::MyFileRead(path, bytes);
    counts = FriendBookImport::Import(bytes, source_);
    closed = true;
}
