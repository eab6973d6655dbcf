/*
 * Works the address-book entry dialog on plain fields, with questions and folder choice passed in
 * as callbacks. AddressFormOpen copies a table row into the form, Start fills the controls and
 * remembers which book row holds the address, and Save or Cancel sets result and closed. Start
 * must run before Save, because the choice between updating, overwriting and adding rests on the
 * remembered row. Save writes the address book first and then the user table, if that is marked
 * changed.
 */
#include "entities/addressbook/address_form.h"

#include "entities/addressbook/address_book_rows.h"
#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_registry.h"
#include "foundation/text/base_texts.h"

namespace {

const QString kAddressModeQuestion = QStringLiteral("アドレス帳の登録モード選択");
const QString kAddressNewButton = QStringLiteral("新規登録(N)");
const QString kAddressUpdateButton = QStringLiteral("更新(R)");
const QString kAddressCancelButton = QStringLiteral("ｷｬﾝｾﾙ(C)");

QString AddressModeWord(int mode) {
    switch (mode) {
    case AddressForm::kDelete: return QStringLiteral("削除");
    case AddressForm::kUpdate: return QStringLiteral("更新");
    default: return QStringLiteral("変更");
    }
}

QString AddressOverwriteQuestion(const QString& address) {
    return QStringLiteral("「%1」はアドレス帳の別の項目に登録されています。その項目を上書きしますか？").arg(address);
}

}  // namespace

AddressForm::AddressForm(AddressFormLinks links) : links_(std::move(links)) {}

void AddressForm::setFriendAddress(const QString& stored) {
    friendAddress_ = stored;
    // All line ends become a lone CR first, then CR LF. Without the first step a stored CR LF
    // would turn into CR LF LF.
    friendAddress_.replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(u'\r', QStringLiteral("\r\n"));
}

void AddressForm::Start() {
    const Table* book = TableList(MailBoxes::kAddressBook);
    // Searches by the address the form was opened with, before the user can edit it; 0 when the
    // book has no such entry.
    openedRow_ = book == nullptr ? 0 : AddressBookRows::Find(*book, mFrienAcountName);
    address.text = mFrienAcountName;
    nickname.text = mFriendNicName;
    telephone.text = mFriendTelphone;
    postal.text = friendAddress_;
    const std::array<QString, 3> keys{mRecvTreeID, mSendTreeID, mUserTreeID};
    for (int k = 0; k < 3; ++k) holders[static_cast<size_t>(k)].show(k, keys[static_cast<size_t>(k)], links_.folderPath);
    // Change mode opens all the fields, update mode just the telephone and postal address, and
    // delete mode none.
    const bool change = mActionSet == kChange;
    for (Field* f : {&address, &nickname}) f->enabled = change;
    for (FolderHolder& h : holders) h.enabled = change;
    for (Field* f : {&telephone, &postal}) f->enabled = mActionSet != kDelete;
    exeCaption = AddressModeWord(mActionSet);
    caption = QStringLiteral("アドレス帳[%1]").arg(exeCaption);
}

void AddressForm::ChooseFolder(int k) {
    if (k >= 0 && k <= 2) holders[static_cast<size_t>(k)].choose(k, links_.chooseFolder, links_.folderPath);
}

// The row a change writes: the opened entry, another entry the user agreed
// to overwrite, or a new one; 0 when the user cancelled.
int AddressForm::saveChange(Table& book, const QString& typed, bool& appended) {
    const int found = AddressBookRows::Find(book, typed);
    // The address still leads to the opened entry, so it is written without a question.
    if (found > 0 && found == openedRow_) return found;
    if (found > 0) {
        // A missing callback counts as No, so another entry is never overwritten unasked.
        if (!links_.askYesNo || !links_.askYesNo(AddressOverwriteQuestion(typed))) return 0;
        return found;
    }
    QStringList buttons{kAddressNewButton};
    // Update is offered only when there is an opened entry to update. The position of the cancel
    // button therefore shifts from 2 to 1 without it, which is why the answer is compared by
    // caption and not by index.
    if (openedRow_ > 0) buttons.append(kAddressUpdateButton);
    buttons.append(kAddressCancelButton);
    const int pressed = links_.askButtons ? links_.askButtons(kAddressModeQuestion, buttons) : -1;
    if (pressed < 0 || buttons[pressed] == kAddressCancelButton) return 0;
    // The address was changed to one the book lacks, and the opened entry takes it over instead of
    // a new row being added.
    if (buttons[pressed] == kAddressUpdateButton) return openedRow_;
    appended = true;
    return book.addRow(QString());
}

void AddressForm::Save() {
    Table* book = TableList(MailBoxes::kAddressBook);
    if (book == nullptr) return;
    const QString typed = BaseModule::TrimChars(address.text, 0);
    const QString nick = BaseModule::TrimChars(nickname.text, 0);
    const QString phone = BaseModule::TrimChars(telephone.text, 0);
    QString postalText = postal.text;
    // Back to the stored form with CR between lines. CR LF is replaced as a pair first, or it
    // would give two CRs.
    postalText.replace(QStringLiteral("\r\n"), QStringLiteral("\r")).replace(u'\n', u'\r');

    int row = 0;
    bool appended = false;
    if (mActionSet == kChange) {
        row = saveChange(*book, typed, appended);
        if (row == 0) return;  // the dialog stays open with the entries as typed
        // The users of the entry written follow it: those of the opened
        // entry, or of the entry overwritten.
        const QString former = row == openedRow_ ? book->cell(row, AddressRow::kUserName) : typed;
        // The order must match the address-book columns, since the loop below writes cell c to
        // column c. The former address had to be read before this, as the loop overwrites it.
        const QStringList cells{nick, typed, holders[0].key, holders[1].key, holders[2].key, phone, postalText};
        for (int c = 0; c < AddressRow::kColumns; ++c) book->setCell(row, c, cells[c]);
        // An added entry replaces no earlier address, so no user rows have to follow it.
        if (!appended) AddressBookRows::UsersFollow(former, typed, nick, {holders[0].key, holders[1].key, holders[2].key});
    } else if (mActionSet == kDelete) {
        // row stays 0 here, so a deletion returns the same result as a cancel.
        if (openedRow_ > 0) book->removeRow(openedRow_);
    } else if (openedRow_ > 0) {
        // Update mode leaves the name, address and folders in the book as they are.
        row = openedRow_;
        book->setCell(row, AddressRow::kPhone, phone);
        book->setCell(row, AddressRow::kAddress, postalText);
    }

    result = row;
    // A row the file did not take stays to be saved (the failure is told).
    const bool saved = appended ? LVModule::AppendTableRow(*book, row, TableFileName(MailBoxes::kAddressBook))
                                : LVBaseModule::SaveTableFile(*book, TableFileName(MailBoxes::kAddressBook), -1, -1);
    TableChangedFlags[MailBoxes::kAddressBook] = saved ? 0 : -1;
    // The mark may come from UsersFollow above or from an earlier change still waiting; both are
    // saved now, before the composer reloads its lists.
    if (TableChangedFlags[MailBoxes::kUsers] == -1) {
        LVModule::SaveDirtyTables(0);
        if (links_.refreshComposer) links_.refreshComposer();
    }
    closed = true;
}

void AddressForm::Cancel() {
    result = 0;
    closed = true;
}

int AddressFormOpen(const Table& table, int row, int mode, const AddressFormLinks& links,
                    const std::function<void(AddressForm&)>& run) {
    AddressForm form(links);
    form.mActionSet = mode;
    form.mFrienAcountName = table.cell(row, AddressRow::kUserName);
    form.mFriendNicName = table.cell(row, AddressRow::kNickName);
    form.mRecvTreeID = table.cell(row, AddressRow::kRecvTreeId);
    form.mSendTreeID = table.cell(row, AddressRow::kSendTreeId);
    form.mUserTreeID = table.cell(row, AddressRow::kUserTreeId);
    form.mFriendTelphone = table.cell(row, AddressRow::kPhone);
    form.setFriendAddress(table.cell(row, AddressRow::kAddress));
    form.Start();
    if (run) run(form);
    // A run that returns without Save or Cancel having closed the form counts as a cancel.
    return form.closed ? form.result : 0;
}
