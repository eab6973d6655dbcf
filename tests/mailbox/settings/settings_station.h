// The shared tables of a station (boxes, accounts, users, address book,
// mail clients, spam list) registered empty and unchanged, and the mailbox
// tree with its fixed nodes.
#pragma once

#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "store/tree/folder_tree.h"
#include "store/tree/fixed_nodes.h"
#include "tests/support/temp_program_folder.h"

#include <array>
#include <memory>

namespace kivotest {

// A user row of an account (a group without an address) added to a user table.
inline int AddUserRow(Table& users, const QString& nick, const char* address, const char* acount, const char* id) {
    // The nick is the text of the new row and the other three values go in by column. Cells not
    // named here, such as kUserTreeId, are left for the caller to fill through the returned row.
    const int row = users.addRow(nick);
    users.setCell(row, UserRow::kUserName, QString::fromUtf8(address));
    users.setCell(row, UserRow::kAcountId, QString::fromUtf8(acount));
    users.setCell(row, UserRow::kUserId, QString::fromUtf8(id));
    return row;
}

// The shared tables of a station with accounts, users and an address book,
// and the mailbox tree with its fixed nodes.
class SettingsStation {
public:
    SettingsStation() {
        // The loop includes kSpam itself. A table gets its columns before it is registered, so
        // code that finds it through the registry meets a finished layout. The changed flags are
        // shared by the whole process, so they are zeroed here to drop what an earlier test left
        // behind.
        for (int box = 0; box <= MailBoxes::kSpam; ++box) {
            tables_[static_cast<std::size_t>(box)] = std::make_unique<Table>();
            AllDEF::SetTableColumns(KindOf(box), table(box));
            RegisterTable(box, &table(box));
            TableChangedFlags[box] = 0;
        }
        TreeModule::FixedTreeMake(tree, QStringLiteral("Kivo Mail"), QStringLiteral("[範囲]"));
    }
    ~SettingsStation() {
        // The registry holds plain pointers to tables this object owns. The destructor body runs
        // before the members are destroyed, so the entries are cleared while the tables still
        // exist.
        for (int box = 0; box <= MailBoxes::kSpam; ++box) RegisterTable(box, nullptr);
    }
    // A second station would write to the same registry slots, and whichever ended first would
    // clear them for both.
    SettingsStation(const SettingsStation&) = delete;
    SettingsStation& operator=(const SettingsStation&) = delete;

    // The box number indexes the array unchecked, so it must lie between 0 and kSpam.
    Table& table(int box) { return *tables_[static_cast<std::size_t>(box)]; }
    // Five strings of one type follow each other, so a swapped pair still compiles: the order is
    // user, domain, master, id, password.
    int addAcount(const char* user, const char* domain, const char* master, const char* id, const char* password) {
        Table& t = table(MailBoxes::kAcounts);
        const int row = t.addRow(QString::fromUtf8(user));
        t.setCell(row, AcountRow::kDomain, QString::fromUtf8(domain));
        t.setCell(row, AcountRow::kPassword, QString::fromUtf8(password));
        t.setCell(row, AcountRow::kMaster, QString::fromUtf8(master));
        t.setCell(row, AcountRow::kAcountId, QString::fromUtf8(id));
        return row;
    }
    int addUser(const char* nick, const char* address, const char* acount, const char* id, const char* userTree = "") {
        Table& t = table(MailBoxes::kUsers);
        const int row = AddUserRow(t, QString::fromUtf8(nick), address, acount, id);
        t.setCell(row, UserRow::kUserTreeId, QString::fromUtf8(userTree));
        return row;
    }
    // Rows count from 1 and rowCount() is itself a valid row, hence the inclusive bound. An empty
    // table gives an empty list.
    static QStringList column(const Table& t, int c) {
        QStringList cells;
        for (int row = 1; row <= t.rowCount(); ++row) cells << t.cell(row, c);
        return cells;
    }
    // A child with key K and text T comes back as "K T", so one comparison checks keys, texts and
    // order together.
    QStringList children(const QString& key) const {
        QStringList keys;
        for (int child : tree.childList(tree.indexOfKey(key))) keys << tree.key(child) + u' ' + tree.text(child);
        return keys;
    }

    // Declared first, so it is built before the tree and the tables and destroyed after them.
    kivotest::TempProgramFolder folder;
    FolderTree tree;

private:
    static TableKind KindOf(int box) {
        // A box without a case here gets the mail columns, so a new box of another kind needs its
        // own case.
        switch (box) {
        case MailBoxes::kAcounts: return TableKinds::kAcount;
        case MailBoxes::kUsers: return TableKinds::kUser;
        case MailBoxes::kMailers: return TableKinds::kMailer;
        case MailBoxes::kAddressBook: return TableKinds::kAddress;
        case MailBoxes::kSpam: return TableKinds::kMeiwaku;
        default: return TableKinds::kMail;
        }
    }
    // One slot for each box number from 0 to kSpam. The station owns the tables, and the registry
    // only borrows them.
    std::array<std::unique_ptr<Table>, MailBoxes::kSpam + 1> tables_;
};

}  // namespace kivotest
