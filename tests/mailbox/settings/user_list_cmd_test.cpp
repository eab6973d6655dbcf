// The user, group and address-book list commands of the mailbox window and
// the pass that applies a user's change to the stored mails.
#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/rows/user_row.h"
#include "mailbox/settings/user_del_mail_reset.h"
#include "mailbox/usercmds/user_change_apply.h"
#include "mailbox/usercmds/mail_user_regist.h"
#include "mailbox/usercmds/user_list_cmd.h"
#include "entities/users/user_openers.h"
#include "foundation/tables/rows/mailer_row.h"
#include "maillib/companions/main_options.h"
#include "tests/entities/entity_tables.h"
#include "tests/mailbox/settings/saving_user_form_host.h"
#include "tests/mailbox/settings/settings_station.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kivotest::SettingsStation;

// A user list of three users, all selected, and what the links saw.
class UserListBench {
public:
    // Fills the station's users, copies them into a shown list and wires the links so that a
    // command's effects are written to the fields below.
    UserListBench() {
        station.addUser("太郎", "taro@example.jp", "0001", "0010");
        station.addUser("次郎", "jiro@example.jp", "0001", "0011");
        station.addUser("花子", "hanako@example.jp", "0001", "0012");
        AllDEF::SetTableColumns(TableKinds::kUser, list);
        // Row r of the list starts as a full copy of row r of the users table, id included. Tests
        // then change one side to tell apart what a command reads from the list and what it reads
        // from the users.
        for (int r = 1; r <= 3; ++r) {
            const int row = list.addRow(QString());
            for (int c = 0; c < UserRow::kColumns; ++c) list.setCell(row, c, users().cell(r, c));
            list.setSelected(row, true);
        }
        scene.list = &list;
        scene.selectedRow = 1;
        UserListLinks& l = scene.links;
        // Answers are used up from the front. When none are left the reply is 2, the cancel
        // answer, so a question the test did not plan for ends the command.
        l.askVerb = [this](const QString& text, int allMode, const QString& verb) {
            questions.push_back(text);
            allModes.push_back(allMode);
            EXPECT_EQ(verb, QStringLiteral("削除"));
            if (answers.empty()) return 2;
            const int a = answers.front();
            answers.erase(answers.begin());
            return a;
        };
        // This link does real work: it runs UserDelMailReset on the station's registered tables
        // instead of noting the call.
        l.userDelete = [](const QString& id) { SettingsLists::UserDelMailReset(id); };
        // The second argument is dropped, so deleting user 0010 is noted as "2 0010".
        l.userNodeSet = [this](int op, int, const QString& id) { nodeOps.push_back(QString::number(op) + u' ' + id); };
        l.saveDirtyTables = [this] { ++saves; };
        l.busy = [this](bool on) { busyCalls.push_back(on); };
    }
    // The links capture this, so a copied bench would go on writing into the records of the first
    // one.
    UserListBench(const UserListBench&) = delete;
    UserListBench& operator=(const UserListBench&) = delete;
    Table& users() { return station.table(MailBoxes::kUsers); }

    SettingsStation station;
    Table list;
    UserListScene scene;
    // Replies for askVerb in the order they are given: 6 deletes the row, 3 skips it, 5 deletes it
    // and the rest, 2 cancels.
    std::vector<int> answers;
    QStringList questions;
    std::vector<int> allModes;
    QStringList nodeOps;
    int saves = 0;
    std::vector<bool> busyCalls;
};

// One run of the delete command. The field questions is how many times the user is asked, and
// usersLeft holds the ids that remain, in table order.
struct DeleteAnswersCase {
    const char* name;
    int selected;  // the first n rows stay selected
    std::vector<int> answers;
    int questions;
    QStringList usersLeft;
};

// Gives a TEST_F a new bench of its own. The table-driven delete test uses plain TEST because it
// needs a new bench for each case.
class UserListCmdFixture : public ::testing::Test, public UserListBench {};

// With answers 6, 3, 6 the rows 0010 and 0012 go and 0011 stays, after three questions. With 6, 2
// the first row is already gone when the cancel comes, and it is not brought back. A single 5
// removes three rows after one question.
TEST(UserListCmd, MultiRowDeleteFollowsTheAnswers) {
    QString firstQuestion;
    const DeleteAnswersCase cases[] = {
        {"all once deletes every row", 3, {5}, 1, {}},
        {"delete, skip, delete", 3, {6, 3, 6}, 3, {QStringLiteral("0011")}},
        {"cancel stops, earlier deletes stay", 3, {6, 2}, 2, {QStringLiteral("0011"), QStringLiteral("0012")}},
        {"one row: delete only", 1, {6}, 1, {QStringLiteral("0011"), QStringLiteral("0012")}},
        {"one row: cancel", 1, {2}, 1, {QStringLiteral("0010"), QStringLiteral("0011"), QStringLiteral("0012")}},
    };
    for (const DeleteAnswersCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A run removes users and uses up answers, so the cases cannot share a bench.
        UserListBench b;
        Table& list = b.list;
        // The bench selects three rows. Those after the first c.selected are switched off, so a
        // value of 1 leaves row 1 alone selected.
        for (int r = c.selected + 1; r <= list.rowCount(); ++r) list.setSelected(r, false);
        b.answers = c.answers;
        const bool deleted = UserListCmds::ListRowDelete(b.scene, UserListCmds::kUsersTable);
        EXPECT_EQ(b.questions.size(), c.questions);
        // The question is put in mode 1 when several rows are selected and in mode 0 for a single
        // one.
        for (int mode : b.allModes) EXPECT_EQ(mode, c.selected > 1 ? 1 : 0);
        EXPECT_EQ(SettingsStation::column(b.users(), UserRow::kUserId), c.usersLeft);
        // The shown list must lose the same number of rows as the users table.
        EXPECT_EQ(list.rowCount(), c.usersLeft.size());
        // The result is true as soon as one row went, even if a later question was cancelled: in
        // the third case two of three users are left and it is still true.
        EXPECT_EQ(deleted, c.usersLeft.size() < 3);
        // Saving happens once per command, not once per deleted row, and not at all when nothing
        // was deleted.
        EXPECT_EQ(b.saves, deleted ? 1 : 0);
        // One tree operation with code 2 is expected for each deleted user: with one user left
        // that makes 3 - 1 = 2 entries.
        EXPECT_EQ(b.nodeOps.size(), 3 - c.usersLeft.size());
        for (const QString& op : b.nodeOps) EXPECT_TRUE(op.startsWith(QStringLiteral("2 "))) << op.toStdString();
        // Keeps the question of the first case, whose first asked row is the first user, for the
        // wording check after the loop.
        if (firstQuestion.isEmpty()) firstQuestion = b.questions.value(0);
    }
    EXPECT_EQ(firstQuestion, QStringLiteral("「\"太郎\" <taro@example.jp>」\r\nを削除しますか？"));
}

TEST_F(UserListCmdFixture, AddressBookDeleteTakesTheEntryShownNotAPattern) {
    // Row 1 is a pattern that would also match the address to delete, and row 2 is that address in
    // other letter case. Only row 2 may go, which shows that case is ignored and that the pattern
    // is not applied.
    Table& book = station.table(MailBoxes::kAddressBook);
    book.addRow(QStringLiteral("みんな"));
    book.setCell(1, AddressRow::kUserName, QStringLiteral("*@example.jp"));
    book.addRow(QStringLiteral("太郎"));
    book.setCell(2, AddressRow::kUserName, QStringLiteral("TARO@example.jp"));
    Table shown;
    AllDEF::SetTableColumns(TableKinds::kAddress, shown);
    shown.addRow(QStringLiteral("太郎"));
    shown.setCell(1, AddressRow::kUserName, QStringLiteral("taro@example.jp"));
    shown.setSelected(1, true);
    // The command now works on this local list instead of the bench's own, with one selected row
    // and so one question.
    scene.list = &shown;
    answers = {6};

    EXPECT_TRUE(UserListCmds::ListRowDelete(scene, UserListCmds::kAddressTable));
    EXPECT_EQ(SettingsStation::column(book, AddressRow::kUserName), QStringList{QStringLiteral("*@example.jp")});
    EXPECT_EQ(users().rowCount(), 3);
    // The station set the flag to 0, and -1 marks the table as changed.
    EXPECT_EQ(TableChangedFlags[MailBoxes::kAddressBook], -1);
}

TEST_F(UserListCmdFixture, NewMailAddressesByRowKind) {
    // Turns the copied rows into the kinds to compare: row 2 becomes a pattern, row 3 a pet user
    // with a master, and a new row without an address becomes a group. Row numbers matter below,
    // so the group is appended last.
    list.setCell(2, UserRow::kUserName, QStringLiteral("*@example.jp"));
    list.setCell(3, UserRow::kPetKind, QStringLiteral(" BEAR "));
    list.setCell(3, UserRow::kMasterNickName, QStringLiteral("母"));
    list.setCell(3, UserRow::kMasterHost, QStringLiteral("mama@home.jp"));
    const int group = list.addRow(QStringLiteral("Family"));

    // A group is written in the group form of mail headers, its name followed by ":;", because it
    // has no address of its own.
    EXPECT_TRUE(UserListCmds::UserRowMail(list, group, true).to.endsWith(QStringLiteral(":;")));
    EXPECT_TRUE(UserListCmds::UserRowMail(list, group, true).to.contains(QStringLiteral("Family")));
    // A pattern names no single mailbox, so there is no recipient to fill in.
    EXPECT_TRUE(UserListCmds::UserRowMail(list, 2, true).to.isEmpty());
    // The pet kind is stored with blanks around it and comes out trimmed, and the sender is built
    // from the master's nickname and address instead of the user's.
    const UserListCmds::NewMailFields pet = UserListCmds::UserRowMail(list, 3, true);
    EXPECT_EQ(pet.option, QStringLiteral("BEAR"));
    EXPECT_EQ(pet.from, QStringLiteral("\"母\" <mama@home.jp>"));
    // The same row with the last argument false carries no pet option.
    EXPECT_TRUE(UserListCmds::UserRowMail(list, 3, false).option.isEmpty());
}

TEST_F(UserListCmdFixture, ChangeOpensTheExactUserAndMovesTheRowOut) {
    // A list row without an id holding a pattern stands for that row only.
    station.addUser("みんな", "*@example.jp", "0001", "");
    // The new user is row 4 of the users table. Its pattern would also match rows 1 to 3, so
    // opening row 4 shows that the text is compared as it stands.
    list.setCell(1, UserRow::kUserName, QStringLiteral("*@example.jp"));
    list.setCell(1, UserRow::kUserId, QString());
    int opened = -1;
    QStringList applied;
    // Plays the edit form: it notes the row, gives a user without an id the id 0013, moves the
    // user to another folder and returns the row as saved.
    scene.links.userEditReq = [&](int command, int row) {
        EXPECT_EQ(command, 2);
        opened = row;
        if (users().cell(row, UserRow::kUserId).isEmpty()) users().setCell(row, UserRow::kUserId, QStringLiteral("0013"));
        users().setCell(row, UserRow::kUserTreeId, QStringLiteral("TU-elsewhere"));
        return row;
    };
    // Reports a user as outside the shown node once the form above has moved it, which is what
    // makes the command consider removing the list row.
    scene.links.inShownList = [this](int userRow) {
        return users().cell(userRow, UserRow::kUserTreeId) != QStringLiteral("TU-elsewhere");
    };
    scene.links.userChangeApply = [&](const QString& id) { applied << id; };

    UserListCmds::UserListCmd(scene, UserListCmds::kEdit);
    EXPECT_EQ(opened, 4);
    // The pass gets the id read after the form closed, since the row had none before.
    EXPECT_EQ(applied, QStringList{QStringLiteral("0013")});
    // Not found in the list by its new id: it was not shown, nothing to remove.
    EXPECT_EQ(list.rowCount(), 3);
    // An edit is noted with operation 1, where a delete uses 2.
    EXPECT_EQ(nodeOps, QStringList{QStringLiteral("1 0013")});

    // Changing a shown user's folder to one outside the shown node removes its row.
    scene.selectedRow = 2;
    // Row 2 still carries the id 0011, so this time the moved user is found in the list and its
    // row is removed.
    UserListCmds::UserListCmd(scene, UserListCmds::kEdit);
    EXPECT_EQ(opened, 2);
    // The row without an id and 0012 remain.
    EXPECT_EQ(SettingsStation::column(list, UserRow::kUserId),
              (QStringList{QString(), QStringLiteral("0012")}));
}

// The stored mails of users 0010 and 0011 in every box.
class UserChangeApplyFixture : public ::testing::Test {
protected:
    // User 0010 belongs to account 0002 while the mails start under 0001, so a rewritten row can
    // be told from an untouched one. User 0011 has the same address as 0010, which shows that
    // mails are matched by user id and not by address.
    void SetUp() override {
        station.addUser("太郎", "taro@example.jp", "0002", "0010");
        Table& users = station.table(MailBoxes::kUsers);
        users.setCell(1, UserRow::kRecvTreeId, QStringLiteral("TR-1001"));
        users.setCell(1, UserRow::kSendTreeId, QStringLiteral("TS-1001"));
        users.setCell(1, UserRow::kAutoDelete, QStringLiteral("1"));
        users.setCell(1, UserRow::kAutoHtml, QStringLiteral("1"));
        station.addUser("次郎", "taro@example.jp", "0001", "0011");
        // Four boxes hold mails of 0010 and one mail of 0011 sits between them. The states "3" and
        // "1" tell the direction of the mails in the deleted and packed boxes, which hold both
        // kinds.
        mail(MailBoxes::kReceived, "0010", "", "a");
        mail(MailBoxes::kReceived, "0011", "", "b");
        mail(MailBoxes::kSent, "0010", "", "c");
        mail(MailBoxes::kDeleted, "0010", "3", "d");
        mail(MailBoxes::kPacked, "0010", "1", "e");
        // The default answer 6 is yes, and a test sets 7 for no before it runs the pass.
        links.askYesNo = [this](const QString& text) {
            EXPECT_EQ(text, UserChangeApplying::kQuestion);
            return answer;
        };
        links.progressStart = [this](int total) { progressTotal = total; };
        links.mailListSave = [this] { ++saves; };
    }
    // The id serves both as the row's text and as the message id. The folder cell is not set, so a
    // folder found there later was written by the pass.
    void mail(int box, const char* user, const char* state, const char* id) {
        Table& t = station.table(box);
        const int row = t.addRow(QString::fromUtf8(id));
        t.setCell(row, MailRow::kMessageId, QString::fromUtf8(id));
        t.setCell(row, MailRow::kUserInfo, QString::fromUtf8(user));
        t.setCell(row, MailRow::kState, QString::fromUtf8(state));
        t.setCell(row, MailRow::kMasterAcountId, QStringLiteral("0001"));
    }
    QString cell(int box, int row, int column) { return station.table(box).cell(row, column); }

    SettingsStation station;
    UserChangeLinks links;
    int answer = 6;
    // Stays at -1 unless the pass reports a total, so a start with 0 mails would still be seen.
    int progressTotal = -1;
    int saves = 0;
};

// The user has one folder for received and one for sent mail, and the pass picks by direction. The
// received and sent boxes decide it by themselves; elsewhere the state does, so "3" in the deleted
// box leads to TS-1001 and "1" in the packed box to TR-1001.
TEST_F(UserChangeApplyFixture, RewritesOnlyThatUsersRowsByDirection) {
    EXPECT_TRUE(UserChangeApplying::UserChangeApply(nullptr, UserChangeApplying::kFromUserList,
                                                    QStringLiteral("0010"), true, links));
    // The total counts the mails looked at, not those rewritten: 2 received, 1 sent, 1 deleted and
    // 1 packed make 5, the mail of 0011 included.
    EXPECT_EQ(progressTotal, 5);
    EXPECT_EQ(saves, 1);
    struct Expect {
        int box, row;
        const char *tree, *acount, *state;
    };
    const Expect expected[] = {
        {MailBoxes::kReceived, 1, "TR-1001", "0002", ""},
        {MailBoxes::kReceived, 2, "", "0001", ""},  // another user's, same address
        {MailBoxes::kSent, 1, "TS-1001", "0002", ""},
        {MailBoxes::kDeleted, 1, "TS-1001", "0002", "3"},
        {MailBoxes::kPacked, 1, "TR-1001", "0002", "1"},
    };
    // The state must come through unchanged, since the direction of a deleted or packed mail is
    // read from it.
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.box * 10 + e.row);
        EXPECT_EQ(cell(e.box, e.row, MailRow::kTreeInfo), QString::fromUtf8(e.tree));
        EXPECT_EQ(cell(e.box, e.row, MailRow::kMasterAcountId), QString::fromUtf8(e.acount));
        EXPECT_EQ(cell(e.box, e.row, MailRow::kState), QString::fromUtf8(e.state));
    }
    // The user's automatic delete setting is copied to that user's mail and not to the mail of
    // 0011.
    EXPECT_EQ(cell(MailBoxes::kReceived, 1, MailRow::kAutoDelete), QStringLiteral("1"));
    EXPECT_EQ(cell(MailBoxes::kReceived, 2, MailRow::kAutoDelete), QString());
    // A box is marked as changed when a row in it was rewritten. The kReceive box has no mails
    // here and keeps its 0.
    EXPECT_EQ(TableChangedFlags[MailBoxes::kReceived], -1);
    EXPECT_EQ(TableChangedFlags[MailBoxes::kReceive], 0);
}

// A refused question and an id that no user has both end with false, before any row, flag or save
// is touched.
TEST_F(UserChangeApplyFixture, NoOrAGoneUserChangesNothing) {
    answer = 7;
    EXPECT_FALSE(UserChangeApplying::UserChangeApply(nullptr, UserChangeApplying::kFromUserList,
                                                     QStringLiteral("0010"), true, links));
    EXPECT_FALSE(UserChangeApplying::UserChangeApply(nullptr, UserChangeApplying::kFromUserList,
                                                     QStringLiteral("0099"), true, links));
    EXPECT_EQ(cell(MailBoxes::kReceived, 1, MailRow::kTreeInfo), QString());
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(TableChangedFlags[MailBoxes::kReceived], 0);
}

TEST(MailUserRegist, AnUntreatedSendersRegistrationLeavesTheListAndOffersThePass) {
    kivotest::EntityTables tables;
    tables.boxes.addAccount(QStringLiteral("taro"), QStringLiteral("home.jp"), QStringLiteral("0001"));
    // The options are shared by the whole process, and the id matches the account added just
    // above.
    MainOptions::Current().standardAccount = QStringLiteral("0001");
    const int mailer = tables.mailers.addRow(QStringLiteral("Outlook"));
    tables.mailers.setCell(mailer, MailerRow::kMailerType, QStringLiteral("0"));
    tables.mailers.setCell(mailer, MailerRow::kMailerId, QStringLiteral("0001"));
    kivotest::SavingUserFormHost host;
    // The openers keep a pointer to this local host, so it has to be taken back before the test
    // ends.
    UserOpeners::SetHost(&host);

    Table& received = tables.boxes.box(MailBoxes::kReceived);
    const int mail = received.addRow(QStringLiteral("hello"));
    received.setCell(mail, MailRow::kFrom, QStringLiteral("Ken <ken@example.jp>"));
    received.setCell(mail, MailRow::kTo, QStringLiteral("taro@home.jp"));
    received.setCell(mail, MailRow::kMessageId, QStringLiteral("MUR0001"));
    Table shown;
    AllDEF::SetTableColumns(TableKinds::kMail, shown);
    const int row = shown.addRow(QString());
    // The shown row is a full copy of the stored one, message id included, while the stored table
    // remains a separate object. That lets the test check separately that the list loses the mail
    // and the store keeps it.
    for (int c = 0; c < received.columnCount(); ++c) shown.setCell(row, c, received.cell(mail, c));

    QStringList asked;
    MailUserRegistScene scene;
    scene.list = &shown;
    scene.underUntreated = true;
    // Answers no, so the pass over the stored mails is offered and then not run. What changes in
    // the stored row below therefore comes from the registration.
    scene.change.askYesNo = [&asked](const QString& text) {
        asked << text;
        return 7;
    };
    // The command writes to this variable: it goes in as kReceived and comes back as 12.
    int box = MailBoxes::kReceived;
    EXPECT_TRUE(MailUserRegisting::MailUserRegist(scene, row, 0, box, true));
    EXPECT_EQ(host.opened.size(), 1);
    // An assertion that stops the test, because row 1 of the users is read further down.
    ASSERT_EQ(tables.users.rowCount(), 1);
    EXPECT_EQ(box, 12);
    EXPECT_EQ(shown.rowCount(), 0) << "the mail leaves the 未登録 list";
    EXPECT_EQ(asked, QStringList{UserChangeApplying::kQuestion});
    // The new user's columns reached the stored row, its id waits for the identification.
    EXPECT_EQ(received.cell(mail, MailRow::kMasterAcountId), tables.users.cell(1, UserRow::kAcountId));
    EXPECT_TRUE(received.cell(mail, MailRow::kUserInfo).isEmpty());
    // The box is marked as changed although the pass was declined, because the registration had
    // already written to the stored row.
    EXPECT_EQ(TableChangedFlags[MailBoxes::kReceived], -1);
    UserOpeners::SetHost(nullptr);
}

}  // namespace
