// The settings lists: accounts with their nodes and the sub list, users,
// groups, the address book, and the reassignment of a deleted user's mails.
#include "foundation/controls/list_control.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/image_list.h"
#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/rows/mailer_row.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "mailbox/settings/settings_lists.h"
#include "mailbox/settings/user_del_mail_reset.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "tests/mailbox/settings/settings_station.h"
#include "tests/store/store_window.h"
#include "tests/support/temp_program_folder.h"

#include <QProcess>
#include <QStandardPaths>

#include "tests/store/store_ports_scope.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

namespace {

using kivotest::SettingsStation;

// The steps depend on the order of the rows added here: taro is account row 1, child row 2 and
// jiro row 3, and 丙 is user row 3. The edits further down address those rows by number, so a new
// account or user belongs after them.
TEST(AcountListSet, MastersChildrenNodesAndTheSubList) {
    SettingsStation station;
    station.addAcount("taro", "a.jp", "0000", "0001", "secret-taro");
    station.addAcount("child", "a.jp", "0001", "0002", "secret-child");
    // jiro has the master "0" where taro has "0000", and both count as having no master. The empty
    // host leaves the node's caption as plain "jiro", without an "@".
    station.addAcount("jiro", "", "0", "0003", "secret-jiro");
    station.addUser("乙", "b@x.jp", "0003", "0010");
    station.addUser("甲", "a@x.jp", "0003", "0011");
    station.addUser("丙", "c@x.jp", "0001", "0012");
    const QString settings = FixedNodes::Key(FixedNodes::kAccountSettings);
    Table main, sub;
    QString subTag;

    // Only accounts without a master are listed under this node, so child is missing. The list
    // comes sorted, jiro before taro, while the nodes keep the stored order. The sub list follows
    // row 1 of the sorted list, so subTag becomes jiro's id "0003".
    SettingsLists::AcountListSet(station.tree, settings, -1, main, sub, subTag);
    EXPECT_EQ(SettingsStation::column(main, AcountRow::kUserName), (QStringList{QStringLiteral("jiro"), QStringLiteral("taro")}));
    // A node's key is "TI-2" followed by the account id: "0001" gives TI-20001.
    EXPECT_EQ(station.children(settings), (QStringList{QStringLiteral("TI-20001 taro@a.jp"), QStringLiteral("TI-20003 jiro")}));
    EXPECT_EQ(subTag, QStringLiteral("0003"));
    EXPECT_EQ(SettingsStation::column(sub, UserRow::kUserId).size(), 2);
    EXPECT_TRUE(SettingsStation::column(sub, UserRow::kUserId).contains(QStringLiteral("0010")));
    // The sub list's row 1 is the user its menu acts on: highlighted alone,
    // current and in sight; so is that of the next account picked, and an
    // account without users highlights none. Each fill of the sub list gives
    // the keys back to the accounts; the account shown already asks nothing.
    const auto subPick = [&sub] {
        // Counting the highlighted rows catches a second highlight that the picked row alone would
        // not show. An empty list is not asked for its scroll position and yields 0, so {1, 1, 1,
        // 1} means row 1 throughout and {0, 0, 0, 0} means nothing picked.
        int highlighted = 0;
        for (int row = 1; row <= sub.rowCount(); ++row) highlighted += sub.isSelected(row) ? 1 : 0;
        return std::array{ListControl(sub).pickedRow(), sub.currentRow(), highlighted,
                          sub.rowCount() > 0 ? sub.scrolledTo() : 0};
    };
    EXPECT_EQ(subPick(), (std::array{1, 1, 1, 1}));
    // Taking the request also clears it. That is why each fill is followed by a take: otherwise
    // the check after the repeated call below would see an old request.
    EXPECT_TRUE(main.takeFocusRequest());
    // Row 2 of the sorted list is taro, account "0001", whose only user is 丙.
    SettingsLists::AcountUserListSet(main, 2, sub, subTag);
    EXPECT_EQ(SettingsStation::column(sub, UserRow::kUserId), QStringList{QStringLiteral("0012")});
    EXPECT_EQ(subPick(), (std::array{1, 1, 1, 1}));
    EXPECT_TRUE(main.takeFocusRequest());
    // subTag still holds taro's id from the call before, so this call leaves the sub list alone
    // and no focus request is made.
    SettingsLists::AcountUserListSet(main, 2, sub, subTag);
    EXPECT_FALSE(main.hasFocusRequest());
    // 丙 moves to account "0002", which leaves taro without users. The picked account is still
    // taro, so subTag has to be cleared first; with "0001" in it the call would return without
    // refilling and the old row would stay.
    station.table(MailBoxes::kUsers).setCell(3, UserRow::kAcountId, QStringLiteral("0002"));
    subTag.clear();
    SettingsLists::AcountUserListSet(main, 2, sub, subTag);
    EXPECT_EQ(subPick(), (std::array{0, 0, 0, 0}));

    // The password column is searchable and sortable without the clear text.
    EXPECT_EQ(SettingsStation::column(main, AcountRow::kPassword), QStringList(2, SettingsLists::kPasswordMask));
    // Whole passwords and beginnings with a wildcard are both tried, so a search cannot find out
    // even the first letter. Rows count from 1, and 0 means that none matched.
    for (const char* password : {"secret-taro", "secret-jiro", "secret*", "s*"})
        EXPECT_EQ(LVBaseModule::FindRow(main, AcountRow::kPassword, QString::fromLatin1(password), 0), 0) << password;
    // Sorting must not bring the clear text back into the list. The mask lives only in the shown
    // list: the account table still has taro's real password, which the last check of this group
    // reads.
    LVBaseModule::SortTable(-1, main, AcountRow::kPassword, 1);
    EXPECT_FALSE(SettingsStation::column(main, AcountRow::kPassword).join(u' ').contains(QStringLiteral("secret")));
    EXPECT_EQ(station.table(MailBoxes::kAcounts).cell(1, AcountRow::kPassword), QStringLiteral("secret-taro"));

    // The fill shows its progress: the rows walked, one step each, under the
    // node's caption.
    QStringList progress;
    {
        // The block limits the replaced ports to this one fill. The strings are collected in
        // progress, which is declared outside because the callbacks hold a reference to it and the
        // check comes after the block.
        kivotest::StorePortsScope ports([&progress](StorePorts& p) {
            p.progressStart = [&progress](const QString& total, const QString& caption) {
                progress << QStringLiteral("start %1 %2").arg(total, caption);
            };
            p.progressStep = [&progress](const QString& text) { progress << text; };
            p.progressEnd = [&progress] { progress << QStringLiteral("end"); };
        });
        // Fresh tables and a fresh tag keep main, sub and subTag as the steps above left them.
        Table again, againSub;
        QString againTag;
        SettingsLists::AcountListSet(station.tree, settings, -1, again, againSub, againTag);
    }
    // The total is 3 although only two accounts are listed: child is walked and counted too. The
    // steps come in stored order, before any sorting.
    EXPECT_EQ(progress, (QStringList{QStringLiteral("start 3 ") + station.tree.tag(station.tree.indexOfKey(settings)),
                                     QStringLiteral("taro"), QStringLiteral("child"), QStringLiteral("jiro"),
                                     QStringLiteral("end")}));

    // Each case opens the account node key and expects the names in the list and the nodes below
    // it. A master lists its children but not itself, a child lists itself, and a master without
    // children lists nothing. The first case expects the very node that the second one opens, so
    // keep their order.
    struct NodeCase {
        const char* key;
        QStringList listed;
        QStringList nodes;
    } cases[] = {
        {"TI-20001", {QStringLiteral("child")}, {QStringLiteral("TI-20002 child@a.jp")}},
        {"TI-20002", {QStringLiteral("child")}, {}},
        {"TI-20003", {}, {}},
    };
    for (const NodeCase& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        SettingsLists::AcountListSet(station.tree, key, -1, main, sub, subTag);
        EXPECT_EQ(SettingsStation::column(main, AcountRow::kUserName), c.listed) << c.key;
        EXPECT_EQ(station.children(key), c.nodes) << c.key;
    }

    // jiro becomes a child of taro: its node leaves アカウント設定 at the next refresh.
    station.table(MailBoxes::kAcounts).setCell(3, AcountRow::kMaster, QStringLiteral("0001"));
    SettingsLists::AcountListSet(station.tree, settings, 0, main, sub, subTag);
    EXPECT_EQ(station.children(settings), QStringList{QStringLiteral("TI-20001 taro@a.jp")});
    // Row 2 is child. With it gone and jiro now under taro, the refresh has to drop TI-20002 and
    // add TI-20003, whose key stays the same because it comes from the account id and not from the
    // master.
    station.table(MailBoxes::kAcounts).removeRow(2);
    SettingsLists::AcountListSet(station.tree, QStringLiteral("TI-20001"), 0, main, sub, subTag);
    EXPECT_EQ(station.children(QStringLiteral("TI-20001")), QStringList{QStringLiteral("TI-20003 jiro")});
}

TEST(SettingsLists, UsersGroupsAndTheAddressBook) {
    SettingsStation station;
    kivotest::LoadedTreeWindow window;  // folder look-ups answer only with a window loaded
    // A user without an address is what the group list shows, so 家族 is the only group. The list of
    // all users still includes it.
    station.addUser("家族", "", "0001", "0001");
    station.addUser("a", "A@x.jp", "0001", "0002", "TU-25000");
    station.addUser("b", "b@x.jp", "0001", "0003", "TU-25001");
    const int folder = station.tree.addNode(station.tree.fixedIndex(FixedNodes::kUserSettings), QStringLiteral("TU-25000"),
                                            QStringLiteral("f"), QStringLiteral("f"));
    // The second folder lies inside the first, and user b is filed in it. Listing the outer folder
    // must therefore find b as well as a.
    station.tree.addNode(folder, QStringLiteral("TU-25001"), QStringLiteral("g"), QStringLiteral("g"));
    Table& book = station.table(MailBoxes::kAddressBook);
    for (const char* address : {"a@x.jp", "c@x.jp", "B@X.JP"}) {
        const int row = book.addRow(QStringLiteral("nick"));
        book.setCell(row, AddressRow::kUserName, QString::fromLatin1(address));
    }
    auto fixedNode = [&](FixedNodes::Position p) { return station.tree.fixedIndex(p); };
    // fill runs in the loop below, once the tables and folders are complete. column is the one
    // compared, and rows are expected in exactly this order.
    struct ListCase {
        const char* what;
        std::function<void(Table&)> fill;
        int column;
        QStringList rows;
    } cases[] = {
        {"groups", [](Table& t) { SettingsLists::GroupListSet(t); }, UserRow::kNickName, {QStringLiteral("家族")}},
        {"all users", [&](Table& t) { SettingsLists::UserListSet(station.tree, fixedNode(FixedNodes::kUserSettings), t); },
         UserRow::kNickName, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("家族")}},
        {"folder and below", [&](Table& t) { SettingsLists::UserListSet(station.tree, folder, t); }, UserRow::kNickName,
         {QStringLiteral("a"), QStringLiteral("b")}},
        {"address book", [&](Table& t) { SettingsLists::AddressListSet(station.tree, fixedNode(FixedNodes::kAddressSettings), t); },
         AddressRow::kUserName, {QStringLiteral("a@x.jp"), QStringLiteral("c@x.jp"), QStringLiteral("B@X.JP")}},
        {"unregistered", [&](Table& t) { SettingsLists::AddressListSet(station.tree, fixedNode(FixedNodes::kAddressUnregistered), t); },
         AddressRow::kUserName, {QStringLiteral("c@x.jp")}},
        {"registered", [&](Table& t) { SettingsLists::AddressListSet(station.tree, fixedNode(FixedNodes::kAddressRegistered), t); },
         AddressRow::kUserName, {QStringLiteral("a@x.jp"), QStringLiteral("B@X.JP")}},
    };
    for (const ListCase& c : cases) {
        // A new table for each case, so no rows or sort order carry over from the fill before.
        Table list;
        c.fill(list);
        EXPECT_EQ(SettingsStation::column(list, c.column), c.rows) << c.what;
    }
}

// The mail pictures by key, published for the lists to look up.
class SettingsPictures {
public:
    // Both lists get the same keys in the same order, so an index means the same picture in
    // either. What is published are pointers to the members, so the object has to outlive every
    // fill that looks pictures up.
    SettingsPictures() {
        for (const char* key : {"Null", "KING", "POST", "UMA", "TEXT", "未開封", "ゴミ箱", "PET3"}) {
            large.add(QString::fromUtf8(key));
            small.add(QString::fromUtf8(key));
        }
        PublishMailImageLists(&large, &small);
    }
    // Withdraws the pointers while the lists still exist; members are destroyed only after this
    // body has run.
    ~SettingsPictures() { PublishMailImageLists(nullptr, nullptr); }
    // A copy going out of scope would withdraw the pictures of the original, so copying is ruled
    // out.
    SettingsPictures(const SettingsPictures&) = delete;
    SettingsPictures& operator=(const SettingsPictures&) = delete;

    // Turns each row's small image index back into a key through the large list, which works only
    // because the constructor fills both alike.
    QStringList keys(const Table& list) const {
        QStringList shown;
        for (int row = 1; row <= list.rowCount(); ++row) shown << large.key(list.smallImage(row));
        return shown;
    }

    ImageList large, small;
};

// Each settings list gives its rows their pictures: accounts by master,
// child or PostPet client, mail clients by pet, held mails by decision,
// addresses by whether a user has them.
TEST(SettingsLists, RowPictures) {
    SettingsStation station;
    SettingsPictures pictures;
    station.addAcount("a-master", "x.jp", "0000", "0001", "p");
    station.addAcount("b-child", "x.jp", "0001", "0002", "p");
    const int pet = station.addAcount("c-pet", "x.jp", "0000", "0003", "p");
    const int stray = station.addAcount("d-stray", "x.jp", "0000", "0004", "p");
    Table& acounts = station.table(MailBoxes::kAcounts);
    // Both accounts are marked as PostPet, and the mail client's nickname decides the rest. ポスペ is
    // in the client table with the pet PET3 and gets that picture; なし is not in the table and
    // falls back to UMA.
    for (const int row : {pet, stray}) acounts.setCell(row, AcountRow::kPostPet, QStringLiteral("P"));
    acounts.setCell(pet, AcountRow::kMailerNickName, QStringLiteral("ポスペ"));
    acounts.setCell(stray, AcountRow::kMailerNickName, QStringLiteral("なし"));
    Table& mailers = station.table(MailBoxes::kMailers);
    struct MailerLine {
        const char16_t* nick;
        const char* type;
        const char* pet;
    };
    // One line for each outcome: type 1 with a pet shows that pet, type 1 without one shows UMA,
    // and type 2 shows POST.
    for (const MailerLine& m : {MailerLine{u"ポスペ", "1", "PET3"}, MailerLine{u"ポスペ2", "1", ""}, MailerLine{u"ほか", "2", ""}}) {
        const int row = mailers.addRow(QString::fromUtf16(m.nick));
        mailers.setCell(row, MailerRow::kMailerType, QString::fromLatin1(m.type));
        mailers.setCell(row, MailerRow::kPetKind, QString::fromLatin1(m.pet));
    }
    Table& held = station.table(MailBoxes::kSpam);
    // The expected pictures follow in the same order: 保留中 gives 未開封, 削除待 gives ゴミ箱 and 取込待 gives
    // POST.
    for (const char16_t* state : {u"保留中", u"削除待", u"取込待"}) held.addRow(QString::fromUtf16(state));
    station.addUser("甲", "KOU@x.jp", "0001", "0010");
    Table& addresses = station.table(MailBoxes::kAddressBook);
    for (const char* address : {"kou@x.jp", "otsu@x.jp"}) {
        const int row = addresses.addRow(QStringLiteral("-"));
        addresses.setCell(row, AddressRow::kUserName, QString::fromLatin1(address));
    }

    Table main, sub;
    QString subTag;
    SettingsLists::AcountListSet(station.tree, FixedNodes::Key(FixedNodes::kAccountSettings), -1, main, sub, subTag);
    EXPECT_EQ(pictures.keys(main), (QStringList{QStringLiteral("KING"), QStringLiteral("PET3"), QStringLiteral("UMA")}));
    SettingsLists::AcountListSet(station.tree, QStringLiteral("TI-20001"), -1, main, sub, subTag);
    EXPECT_EQ(pictures.keys(main), QStringList{QStringLiteral("POST")});
    // main is reused from here on with different kinds of rows, so each fill must replace what the
    // one before left.
    SettingsLists::MailerListSet(main);
    EXPECT_EQ(pictures.keys(main), (QStringList{QStringLiteral("PET3"), QStringLiteral("UMA"), QStringLiteral("POST")}));
    SettingsLists::MeiwakuListSet(main);
    EXPECT_EQ(pictures.keys(main), (QStringList{QStringLiteral("未開封"), QStringLiteral("ゴミ箱"), QStringLiteral("POST")}));
    SettingsLists::AddressListSet(station.tree, station.tree.fixedIndex(FixedNodes::kAddressSettings), main);
    EXPECT_EQ(pictures.keys(main), (QStringList{QStringLiteral("POST"), QStringLiteral("TEXT")}));
}

TEST(UserDelMailReset, MailsGoToTheirOwnersNow) {
    SettingsStation station;
    station.addAcount("me", "a.jp", "0000", "0001", "secret-me");  // the account the mails reached
    Table& users = station.table(MailBoxes::kUsers);
    // Two users share one address. The first is deleted below, and its mails have to find the
    // second through that address.
    const int gone = station.addUser("old", "taro@x.jp", "0001", "0001");
    users.setCell(gone, UserRow::kRecvTreeId, QStringLiteral("TH-1000"));
    const int now = station.addUser("new", "taro@x.jp", "0001", "0002");
    users.setCell(now, UserRow::kRecvTreeId, QStringLiteral("TH-1005"));
    users.setCell(now, UserRow::kSendTreeId, QStringLiteral("TH-1006"));
    users.setCell(now, UserRow::kAutoDelete, QStringLiteral("30"));
    for (const int user : {gone, now}) {  // correspondents of me@a.jp
        users.setCell(user, UserRow::kOriginalHost, QStringLiteral("me@a.jp"));
        users.setCell(user, UserRow::kMasterHost, QStringLiteral("me@a.jp"));
    }

    // user and tree are what the mail should hold afterwards. A received mail is matched by its
    // sender and goes to the new user's receive folder; a sent one is matched by its recipient and
    // goes to the send folder. With no matching user both cells end up empty, and the memo box is
    // left as it was.
    struct MailCase {
        int box;
        const char* from;
        const char* to;
        QString user, tree;
    } cases[] = {
        {MailBoxes::kReceive, "taro@x.jp", "me@a.jp", QStringLiteral("0002"), QStringLiteral("TH-1005")},
        {MailBoxes::kSent, "me@a.jp", "taro@x.jp", QStringLiteral("0002"), QStringLiteral("TH-1006")},
        {MailBoxes::kReceived, "nobody@x.jp", "me@a.jp", QString(), QString()},
        {MailBoxes::kMemo, "taro@x.jp", "me@a.jp", QStringLiteral("0001"), QStringLiteral("TH-1000")},
    };
    for (const MailCase& c : cases) {
        Table& box = station.table(c.box);
        const int row = box.addRow(QStringLiteral("mail"));
        box.setCell(row, MailRow::kFrom, QString::fromLatin1(c.from));
        box.setCell(row, MailRow::kTo, QString::fromLatin1(c.to));
        // Every mail starts out with the user to be deleted, so the memo case's "0001" and
        // "TH-1000" show an untouched row.
        box.setCell(row, MailRow::kUserInfo, QStringLiteral("0001"));
        box.setCell(row, MailRow::kTreeInfo, QStringLiteral("TH-1000"));
    }
    // An unknown id returns 0 and must not mark the user table as changed. This comes before the
    // real deletion, while the table is still untouched.
    EXPECT_EQ(SettingsLists::UserDelMailReset(QStringLiteral("0009")), 0);
    EXPECT_EQ(TableChangedFlags[MailBoxes::kUsers], 0);
    ASSERT_EQ(SettingsLists::UserDelMailReset(QStringLiteral("0001")), -1);
    EXPECT_EQ(users.rowCount(), 1);
    for (const MailCase& c : cases) {
        const Table& box = station.table(c.box);
        EXPECT_EQ(box.cell(1, MailRow::kUserInfo), c.user) << c.box;
        EXPECT_EQ(box.cell(1, MailRow::kTreeInfo), c.tree) << c.box;
        // -1 marks a table as changed. The box whose mail lost its user counts as changed too;
        // only the memo box stays at 0.
        EXPECT_EQ(TableChangedFlags[c.box], c.box == MailBoxes::kMemo ? 0 : -1) << c.box;
    }
    // The mail also takes over the auto-delete value of its new user, not just the id and folder.
    EXPECT_EQ(station.table(MailBoxes::kReceive).cell(1, MailRow::kAutoDelete), QStringLiteral("30"));

    // The saved index rows read back by another CSV reader.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // The skip leaves the test here, after the checks above have run; only the reading back is
    // lost.
    if (python.isEmpty()) GTEST_SKIP() << "python3 is not installed";
    const QString index = station.folder.file(QStringLiteral("index.csv"));
    ASSERT_TRUE(LVBaseModule::SaveTableFile(station.table(MailBoxes::kReceive), index, -1, -1));
    QProcess reader;
    // The MailRow constants serve directly as field numbers in the CSV line, so this also checks
    // that the file keeps the table's column order. newline='' leaves line breaks to the csv
    // module, and the path goes in as an argument so that it needs no quoting inside the script.
    reader.start(python, {QStringLiteral("-c"),
                          QStringLiteral("import csv,sys\n"
                                         "for r in csv.reader(open(sys.argv[1], encoding='cp932', newline='')):\n"
                                         "    print('|'.join([r[%1], r[%2], r[%3]]))")
                              .arg(MailRow::kUserInfo)
                              .arg(MailRow::kTreeInfo)
                              .arg(MailRow::kAutoDelete),
                          index});
    ASSERT_TRUE(reader.waitForFinished(30000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    // The box holds one mail, so exactly one line is expected; a heading or an extra row in the
    // file would fail here.
    EXPECT_EQ(QString::fromUtf8(reader.readAllStandardOutput()).trimmed(), QStringLiteral("0002|TH-1005|30"));
}

}  // namespace
