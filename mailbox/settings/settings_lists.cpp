/*
 * Fills the settings lists by giving a list its kind's columns, copying rows out of the shared box
 * tables and then sorting the list or setting row pictures. The account filler also brings the
 * account nodes of the folder tree in step with the account table, and ends by calling the user
 * filler for the sub list; the two share subTag, which names the account shown there. The group
 * and address fillers sort the shared user table itself, because their lookups depend on its
 * order. The mail client and held mail fillers read the source again by the list's row number, so
 * those lists stay in table order while they are filled.
 */
#include "mailbox/settings/settings_lists.h"

#include "foundation/controls/list_control.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/image_list_file.h"
#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/rows/mailer_row.h"
#include "foundation/tables/rows/meiwaku_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "maillib/rows/row_addresses.h"
#include "maillib/rows/row_icons.h"
#include "store/ports.h"
#include "store/tree/acount_row_icon.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "store/tree/node_keys.h"
#include "store/tree/save_folders.h"
#include "store/tree/tree_nodes.h"

#include <vector>

namespace SettingsLists {

namespace {

// The distance between an account id and its node number: id 1 is node 20001. AcountNodeKey
// narrows the sum to 16 bits, so ids up to 12767 fit.
constexpr int kAcountNodeBase = 20000;
constexpr int kAscending = 0;

// A box without a table yields one static empty table, so the fillers walk no rows instead of
// testing for null. That table is common to all boxes and writable, so nothing may add rows
// through this reference.
Table& Shared(int box) {
    static Table empty;
    Table* table = TableList(box);
    return table ? *table : empty;
}

// Ids are compared as numbers, so "0001" equals "1". Empty or non-numeric text gives 0, which is
// why an account with an empty master cell counts as a master.
int IdValue(const QString& id) { return id.trimmed().toInt(); }

// The reverse of AcountNodeKey, meaningful for account nodes only: TI-20003 gives 3.
int AcountIdOfNode(const QString& key) { return TreeModule::NodeKeyNumber(key) - kAcountNodeBase; }

void SetPicture(Table& list, int row, const QString& key) {
    const int index = AllDEF::ImageIndexGet(key);
    list.setRowImages(row, index, index);
}

// The progress window over a fill (shown in status mode only): one step a
// row of the table walked, closed when the fill ends.
class FillProgress {
public:
    // The window is opened here and closed in the destructor, so an early return in a filler
    // closes it too.
    FillProgress(int total, const QString& caption) { StoreCall::ProgressStart(QString::number(total), caption); }
    ~FillProgress() { StoreCall::ProgressEnd(); }
    FillProgress(const FillProgress&) = delete;
    FillProgress& operator=(const FillProgress&) = delete;
    void step(const QString& text) { StoreCall::ProgressStep(text); }
};

}  // namespace

QString AcountNodeKey(const QString& acountId) {
    return TreeModule::MakeNodeKey(NodeKinds::kAccounts, static_cast<std::int16_t>(kAcountNodeBase + IdValue(acountId)));
}

// One pass over the account table serves both jobs: matching rows are copied into main when fill
// is -1, and get a node below nodeKey when that node is in the tree. A second pass over the
// children then drops nodes whose account no longer fits.
void AcountListSet(FolderTree& tree, const QString& nodeKey, int fill, Table& main, Table& sub, QString& subTag) {
    const Table& acounts = Shared(MailBoxes::kAcounts);
    const QString settingsKey = FixedNodes::Key(FixedNodes::kAccountSettings);
    const bool top = nodeKey == settingsKey;
    const int parent = tree.indexOfKey(nodeKey);
    const int id = top ? 0 : AcountIdOfNode(nodeKey);
    const bool masterNode = !top && tree.key(tree.parent(parent)) == settingsKey;
    // The node's level picks the column compared with id. The settings node takes rows whose
    // master is 0, a master node TI-20003 takes rows whose master is 3, and a child node TI-20007
    // takes the row whose own id is 7.
    const int testColumn = top || masterNode ? AcountRow::kMaster : AcountRow::kAcountId;
    FillProgress progress(acounts.rowCount(), tree.tag(parent));
    if (fill == -1) AllDEF::SetTableColumns(TableKinds::kAcountView, main);
    for (int row = 1; row <= acounts.rowCount(); ++row) {
        progress.step(acounts.cell(row, AcountRow::kUserName));
        if (IdValue(acounts.cell(row, testColumn)) != id) continue;
        if (fill == -1) {
            const int copy = LVModule::CopyRow(main, acounts, row, -1, -1);
            // The mask replaces the copied password at once, in the list's row only; the account
            // table keeps its value. It must happen before the sort below, as copy is a row
            // number.
            main.setCell(copy, AcountRow::kPassword, kPasswordMask);
            TreeModule::SetAcountRowIcon(main, copy);
        }
        // An index of 0 means nodeKey is not in the tree, so there is nothing to hang nodes on.
        // AcountAddressGet is given the row of the account table, not that of the copy in main.
        if (parent != 0)
            TreeModule::AddNodeIfNew(tree, parent, AcountNodeKey(acounts.cell(row, AcountRow::kAcountId)),
                                     LVModule::AcountAddressGet(row));
    }
    if (parent != 0) {
        // Keys are collected first and removed after the walk, so the children are not changed
        // while they are being visited. Each key is looked up again at its removal, so no index
        // taken before an earlier removal is used.
        std::vector<QString> gone;
        for (int child : tree.childList(parent)) {
            // The lookup text has four digits with leading zeros: node TI-20007 gives "0007".
            const QString wanted = QStringLiteral("%1").arg(AcountIdOfNode(tree.key(child)), 4, 10, QLatin1Char('0'));
            const int row = LVBaseModule::FindRow(acounts, AcountRow::kAcountId, wanted, 0);
            // A node goes when its account is gone or, below the settings node, when the account
            // now has a master and so belongs one level deeper.
            if (row == 0 || (top && IdValue(acounts.cell(row, AcountRow::kMaster)) != 0)) gone.push_back(tree.key(child));
        }
        for (const QString& key : gone) tree.remove(tree.indexOfKey(key));
    }
    // A nodes-only call ends here and leaves main, sub and subTag as they were.
    if (fill != -1) return;
    LVBaseModule::SortTable(-1, main, AcountRow::kUserName, kAscending);
    // The empty marker forces the sub list to be filled again even if the same account comes
    // first. This follows the sort, since row 1 must be the first account as shown.
    subTag.clear();
    AcountUserListSet(main, 1, sub, subTag);
}

void AcountUserListSet(Table& main, int row, Table& sub, QString& subTag) {
    const QString aid = main.cell(row, AcountRow::kAcountId);
    // An empty marker never counts as a match. When the account is already shown, the highlighted
    // user and the keyboard focus stay untouched as well.
    if (!subTag.isEmpty() && aid == subTag) return;
    subTag = aid;
    AllDEF::SetTableColumns(TableKinds::kUserView, sub);
    // A row outside main, as when there are no accounts, leaves the sub list with its columns and
    // no users.
    if (row >= 1 && row <= main.rowCount()) {
        const Table& users = Shared(MailBoxes::kUsers);
        for (int user = 1; user <= users.rowCount(); ++user)
            if (IdValue(users.cell(user, UserRow::kAcountId)) == IdValue(aid))
                LVModule::CopyRow(sub, users, user, -1, -1);
        LVBaseModule::SortTable(-1, sub, UserRow::kNickName, kAscending);
        // The sub menu's commands act on the user highlighted: the first one
        // until the family picks another.
        ListControl(sub).setCurrentRow(1);
    }
    // The keys stay with the accounts, whose rows pick the users shown.
    main.requestFocus();
}

void UserListSet(const FolderTree& tree, int node, Table& main) {
    AllDEF::SetTableColumns(TableKinds::kUserView, main);
    const Table& users = Shared(MailBoxes::kUsers);
    const QString nodeKey = tree.key(node);
    const bool all = nodeKey == FixedNodes::Key(FixedNodes::kUserSettings);
    FillProgress progress(users.rowCount(), tree.tag(node));
    for (int row = 1; row <= users.rowCount(); ++row) {
        progress.step(users.cell(row, UserRow::kNickName));
        // The settings node takes each user without looking at folders; for other nodes a result
        // of -1 from IsKeyInNode is what admits the row.
        if (all || TreeModule::IsKeyInNode(tree, nodeKey, users.cell(row, UserRow::kUserTreeId), QStringLiteral("----"),
                                           QString()) == -1)
            LVModule::CopyRow(main, users, row, -1, -1);
    }
    LVBaseModule::SortTable(-1, main, UserRow::kNickName, kAscending);
}

void GroupListSet(Table& main) {
    AllDEF::SetTableColumns(TableKinds::kUserView, main);
    Table& users = Shared(MailBoxes::kUsers);
    // The ascending sort puts empty user names first, so the loop can stop at the first name it
    // meets: with "", "", "b", "c" it copies rows 1 and 2 and ends at row 3. The shared table
    // itself is reordered, so row numbers of users taken before this call no longer hold.
    LVBaseModule::SortTable(-1, users, UserRow::kUserName, kAscending);
    FillProgress progress(users.rowCount(), QString());
    for (int row = 1; row <= users.rowCount() && users.cell(row, UserRow::kUserName).isEmpty(); ++row) {
        progress.step(users.cell(row, UserRow::kNickName));
        LVModule::CopyRow(main, users, row, -1, -1);
    }
    LVBaseModule::SortTable(-1, main, UserRow::kNickName, kAscending);
}

void AddressListSet(const FolderTree& tree, int node, Table& main) {
    AllDEF::SetTableColumns(TableKinds::kAddress, main);
    Table& users = Shared(MailBoxes::kUsers);
    const Table& addresses = Shared(MailBoxes::kAddressBook);
    // BinaryFindRow below needs the users in ascending order of the column it searches. The shared
    // table is sorted in place, so earlier user row numbers become stale.
    LVBaseModule::SortTable(-1, users, UserRow::kUserName, kAscending);
    const QString key = tree.key(node);
    const bool unregisteredOnly = key == FixedNodes::Key(FixedNodes::kAddressUnregistered);
    const bool registeredOnly = key == FixedNodes::Key(FixedNodes::kAddressRegistered);
    for (int row = 1; row <= addresses.rowCount(); ++row) {
        const bool registered =
            LVBaseModule::BinaryFindRow(users, UserRow::kUserName, addresses.cell(row, AddressRow::kUserName), 0) != 0;
        // On a node that is neither of the two, both flags are false and no address is skipped. An
        // address some user has gets the picture "POST", another one "TEXT".
        if ((unregisteredOnly && registered) || (registeredOnly && !registered)) continue;
        SetPicture(main, LVModule::CopyRow(main, addresses, row, -1, -1),
                   registered ? QStringLiteral("POST") : QStringLiteral("TEXT"));
    }
}

// A mail client shows its pet; without one the PostPet client "UMA", any
// other "POST".
void MailerListSet(Table& main) {
    AllDEF::SetTableColumns(TableKinds::kMailerView, main);
    const Table& mailers = Shared(MailBoxes::kMailers);
    // The loop reads the client type from mailers at main's row number, so main must not be sorted
    // before the pictures are set.
    LVModule::RowCopyAll(main, mailers);
    for (int row = 1; row <= main.rowCount(); ++row) {
        QString key = main.cell(row, MailerRow::kPetKind);
        if (key.isEmpty())
            key = IdValue(mailers.cell(row, MailerRow::kMailerType)) == 1 ? QStringLiteral("UMA") : QStringLiteral("POST");
        SetPicture(main, row, key);
    }
}

// A held mail's picture tells what the user decided for it.
void MeiwakuListSet(Table& main) {
    AllDEF::SetTableColumns(TableKinds::kMeiwaku, main);
    const Table& held = Shared(MailBoxes::kSpam);
    // The state is read from held at the same row number as the copy, so the order of the two must
    // agree until the icons are set.
    LVModule::RowCopyAll(main, held);
    for (int row = 1; row <= main.rowCount(); ++row)
        LVBaseModule::SetServerRowIcon(main, row, held.cell(row, MeiwakuRow::kState), -1);
}

}  // namespace SettingsLists
