// The group dialog: candidates from users and the address book, members
// chosen and moved, the group row and its member list as saved and read
// back, the questions of a new name and of an existing one, the search.
#include "entities/groups/group_form.h"
#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/rows/mailer_row.h"
#include "foundation/tables/rows/user_row.h"
#include "platform/cp932.h"
#include "tests/entities/entity_tables.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using kivotest::EntityTables;

// Runs the group form without a window, on users and address-book rows prepared by the fixture.
// open() sets the mode and row and calls Start(); a test then checks candidates, moves or searches
// lines and calls Save(), and the result is read from the users table, the saved file and the
// form's own fields. Messages and questions go to said_, and yes_ is the answer to each question.
// The two prepared users fill rows 1 and 2, so the group made by saveFamily() stands in row 3, on
// which many expected numbers rest.
class GroupFormTest : public ::testing::Test {
protected:
    GroupFormTest() {
        addUser("Taro", "taro@example.jp", "0003");
        addUser("spam", "*@spam.example.jp", "0004");
        const int entry = book_.addRow(QStringLiteral("Taro"));
        book_.setCell(entry, AddressRow::kUserName, QStringLiteral("taro@example.jp"));
        const int jiro = book_.addRow(QString());
        book_.setCell(jiro, AddressRow::kUserName, QStringLiteral("jiro@example.jp"));
        // Both callbacks append to said_, so a test sees messages and questions in the order they
        // came. The answer is No until a test sets yes_.
        links_.notice = [this](const QString& m) { said_ << m; };
        links_.askYesNo = [this](const QString& m) {
            said_ << m;
            return yes_;
        };
    }
    int addUser(const char* nick, const char* address, const char* id) {
        const int row = users_.addRow(QString::fromUtf8(nick));
        users_.setCell(row, UserRow::kUserName, QString::fromUtf8(address));
        users_.setCell(row, UserRow::kUserId, QString::fromUtf8(id));
        return row;
    }
    std::unique_ptr<GroupForm> open(int mode, int row, const QString& name) {
        auto form = std::make_unique<GroupForm>(links_);
        // These fields describe what is to be opened and have to be in place before Start() builds
        // the lists from them.
        form->EditMode = mode;
        form->UserNo = row;
        form->UserNicName = name;
        form->PostKind = mode == GroupForm::kNew ? QStringLiteral("KING") : QString();
        form->Start();
        return form;
    }
    int candidate(const GroupForm& form, const char* address) const {
        // Table rows count from 1 while the form's candidate indexes start at 0, so the cell is
        // read at i + 1 and i is returned. -1 means that no line contains the text.
        for (int i = 0; i < form.userList.rowCount(); ++i)
            if (form.userList.cell(i + 1, 0).contains(QString::fromUtf8(address))) return i;
        return -1;
    }
    // A new group "Family" of Taro, then jiro.
    std::unique_ptr<GroupForm> saveFamily() {
        auto kept = open(GroupForm::kNew, 0, {});
        GroupForm& form = *kept;
        form.groupText = QStringLiteral("Family");
        form.SetChecked(candidate(form, "taro@"), true);
        form.SetChecked(candidate(form, "jiro@"), true);
        form.Save();
        return kept;
    }

    EntityTables tables_;
    kivotest::StationBoxes& boxes_ = tables_.boxes;
    Table& users_ = tables_.users;
    Table& book_ = tables_.book;
    GroupFormLinks links_;
    QStringList said_;
    bool yes_ = false;
};

// Users and address-book entries with a plain address, each line once.
TEST_F(GroupFormTest, Candidates) {
    const auto formKept = open(GroupForm::kNew, 0, {});
    GroupForm& form = *formKept;
    // Four prepared rows give two lines. Taro is in both tables with the same address and is
    // listed once, the spam user's address is a pattern and is left out, and jiro comes from the
    // book without a nickname.
    ASSERT_EQ(form.userList.rowCount(), 2);
    EXPECT_EQ(candidate(form, "spam"), -1);
    EXPECT_EQ(form.caption, QStringLiteral("グループ新規登録"));
    EXPECT_EQ(form.petImageKey, QString());
}

// Stored as the member list of the group row, read back in order.
TEST_F(GroupFormTest, SavedAndReadBack) {
    const auto savedKept = saveFamily();
    GroupForm& saved = *savedKept;
    EXPECT_TRUE(saved.closed);
    // result is the row of the saved group, counted from 1: two users stand before it. Its id
    // follows the highest one present, 0004, and becomes 0005.
    ASSERT_EQ(saved.result, 3);
    EXPECT_EQ(users_.cell(3, UserRow::kNickName), QStringLiteral("Family"));
    EXPECT_EQ(users_.cell(3, UserRow::kUserName), QString());
    EXPECT_EQ(users_.cell(3, UserRow::kGroupInfo), QStringLiteral("\"Taro\" <taro@example.jp>,jiro@example.jp"));
    EXPECT_EQ(users_.cell(3, UserRow::kUserId), QStringLiteral("0005"));
    EXPECT_EQ(users_.cell(3, UserRow::kPetKind), QStringLiteral("KING"));
    // In the file the double quotes around a member's name are written as apostrophes, because
    // double quotes enclose the fields there. The cell in memory keeps the double quotes.
    EXPECT_TRUE(boxes_.folder().get(QStringLiteral("user.ini"))
                    .contains("\"Family\",\"\",\"\",\"\",\"\",\"KING\",\"\",\"\",\"\",\"\",\"0005\",\"\",\"\",\"\","
                              "\"'Taro' <taro@example.jp>,jiro@example.jp\""));

    const auto againKept = open(GroupForm::kEdit, 3, QStringLiteral("Family"));
    GroupForm& again = *againKept;
    EXPECT_EQ(again.groupText, QStringLiteral("Family"));
    EXPECT_TRUE(again.memberVisible);
    EXPECT_EQ(again.memberCaption, QStringLiteral("メンバー構成表 [Family : 2]"));
    ASSERT_EQ(again.selectedList.rowCount(), 2);
    EXPECT_TRUE(again.selectedList.cell(1, 0).startsWith(QStringLiteral("Taro")));
    EXPECT_TRUE(again.selectedList.cell(2, 0).contains(QStringLiteral("jiro@example.jp")));

    // Moved and saved: the order follows.
    again.selectedCurrent = 1;
    // The first call takes jiro from index 1 to 0. The second finds the line at the top and must
    // leave it there; wrapping round would put Taro first again.
    again.MoveCurrent(-1);
    again.MoveCurrent(-1);
    EXPECT_EQ(again.selectedCurrent, 0);
    again.Save();
    EXPECT_EQ(again.result, 3);
    EXPECT_EQ(users_.cell(3, UserRow::kGroupInfo), QStringLiteral("jiro@example.jp,\"Taro\" <taro@example.jp>"));
    EXPECT_EQ(users_.rowCount(), 3);
}

TEST_F(GroupFormTest, Refusals) {
    // The returned form is dropped at once, since only the row it saved is needed. The messages it
    // may have left are cleared before each case.
    saveFamily();
    // Each case must leave the form open, produce exactly one message and keep three rows. The
    // last two are questions answered with No: a new group under a taken name, and an edit whose
    // name was changed. Deleting is refused too when no member is selected.
    const struct {
        int mode;
        int row;
        const char* name;
        bool members;
        bool yes;
        const char* said;
        int rows;
    } cases[] = {
        {GroupForm::kNew, 0, "", true, false, "グループ名を登録してください", 3},
        {GroupForm::kNew, 0, "Kids", false, false, "グループにユーザーが登録されていません", 3},
        {GroupForm::kDelete, 3, "Family", false, false, "グループにユーザーが登録されていません", 3},
        {GroupForm::kNew, 0, "Family", true, false, "既に登録されています。編集に変更しますか？", 3},
        {GroupForm::kEdit, 3, "Family2", true, false, "新規登録に変更しますか？\r\n（グループ名の編集はできません）", 3},
    };
    for (const auto& c : cases) {
        said_.clear();
        yes_ = c.yes;
        const auto formKept = open(c.mode, c.row, {});
        GroupForm& form = *formKept;
        form.groupText = QString::fromUtf8(c.name);
        // A form opened on an existing row can start with members selected. Emptying the selection
        // makes c.members alone decide whether there is one.
        form.ClearSelection();
        if (c.members) form.SetChecked(0, true);
        form.Save();
        EXPECT_FALSE(form.closed) << c.said;
        EXPECT_EQ(said_, QStringList{QString::fromUtf8(c.said)});
        EXPECT_EQ(users_.rowCount(), c.rows);
    }
}

// A renamed group is saved as a new one and the old one stays; a new group
// with an existing name edits that group after Yes.
TEST_F(GroupFormTest, RenameMakesNewGroupExistingNameEdits) {
    saveFamily();
    yes_ = true;
    const auto renamedKept = open(GroupForm::kEdit, 3, QStringLiteral("Family"));
    GroupForm& renamed = *renamedKept;
    renamed.groupText = QStringLiteral("Kids");
    renamed.Save();
    // Kids goes to row 4 with the next id, 0006, and row 3 keeps the name Family, although the
    // form was opened to edit that row.
    EXPECT_EQ(renamed.result, 4);
    EXPECT_EQ(users_.cell(3, UserRow::kNickName), QStringLiteral("Family"));
    EXPECT_EQ(users_.cell(4, UserRow::kNickName), QStringLiteral("Kids"));
    EXPECT_EQ(users_.cell(4, UserRow::kUserId), QStringLiteral("0006"));

    const auto againKept = open(GroupForm::kNew, 0, {});
    GroupForm& again = *againKept;
    // The name is taken, so Save() asks, and Yes turns the new group into an edit of row 4. The id
    // stays 0006 and the member list is replaced: Taro is no longer in it.
    again.groupText = QStringLiteral("Kids");
    again.SetChecked(candidate(again, "jiro@"), true);
    again.Save();
    EXPECT_EQ(again.result, 4);
    EXPECT_EQ(users_.rowCount(), 4);
    EXPECT_EQ(users_.cell(4, UserRow::kGroupInfo), QStringLiteral("jiro@example.jp"));
    EXPECT_EQ(users_.cell(4, UserRow::kUserId), QStringLiteral("0006"));

    // Picking another group adds its members to the check marks.
    const auto bothKept = open(GroupForm::kNew, 0, {});
    GroupForm& both = *bothKept;
    both.GroupChosen(QStringLiteral("Kids"));
    both.GroupChosen(QStringLiteral("Family"));
    // Kids holds jiro, and Family holds Taro and jiro. Two lines rather than three show that the
    // shared member is entered once.
    EXPECT_EQ(both.selectedList.rowCount(), 2);

    const auto goneKept = open(GroupForm::kDelete, 4, QStringLiteral("Kids"));
    GroupForm& gone = *goneKept;
    // Opening row 4 has selected its member, without which Save() would refuse. After a deletion
    // result is 0, as there is no row to report.
    gone.Save();
    EXPECT_TRUE(gone.closed);
    EXPECT_EQ(gone.result, 0);
    EXPECT_EQ(users_.rowCount(), 3);
}

// From the line after the current one round to it; an empty text finds a
// line whose field is empty.
TEST_F(GroupFormTest, SearchWraps) {
    const auto formKept = open(GroupForm::kNew, 0, {});
    GroupForm& form = *formKept;
    const int taro = candidate(form, "taro@");
    const int jiro = candidate(form, "jiro@");
    // From taro the search visits the other line first and comes to the current one last, so it
    // can still find taro itself. JIRO finds jiro because letter case is ignored.
    form.userCurrent = taro;
    form.findField = GroupForm::kFindAddress;
    EXPECT_EQ(form.Search(QStringLiteral("taro")), taro);
    EXPECT_EQ(form.Search(QStringLiteral("JIRO")), jiro);
    EXPECT_EQ(form.Search(QStringLiteral("nobody")), -1);
    form.findField = GroupForm::kFindNick;
    EXPECT_EQ(form.Search(QString()), jiro);
    // The newest text comes first, and searches that failed or were empty are kept as well.
    EXPECT_EQ(form.findHistory, (QStringList{"", "nobody", "JIRO", "taro"}));
}

// A member of the frame finds its candidate, by its line or its address; a
// member no candidate begins is dropped at a press on the member list.
TEST_F(GroupFormTest, MemberFrameAndStaleMembers) {
    saveFamily();
    const auto formKept = open(GroupForm::kNew, 0, {});
    GroupForm& form = *formKept;
    form.GroupChosen(QStringLiteral("Family"));
    ASSERT_EQ(form.memberList.rowCount(), 2);
    form.ClearSelection();
    // With false the click just looks up the candidate; with true it also selects it, which adds a
    // line to the selection. Index 5 lies outside the two members and gives -1.
    EXPECT_EQ(form.MemberClicked(0, false), candidate(form, "taro@"));
    EXPECT_EQ(form.selectedList.rowCount(), 0);
    EXPECT_EQ(form.MemberClicked(1, true), candidate(form, "jiro@"));
    EXPECT_EQ(form.selectedList.rowCount(), 1);
    EXPECT_EQ(form.MemberClicked(5, true), -1);

    const int stale = form.selectedList.addRow(QStringLiteral("gone"));
    // addRow gives a row counted from 1 and selectedCurrent counts from 0, so row 2 becomes index
    // 1. The press then removes that line and leaves jiro's.
    form.selectedCurrent = stale - 1;
    form.SelectedPressed();
    EXPECT_EQ(form.selectedList.rowCount(), 1);
    form.selectedCurrent = 0;
    // With no current candidate beforehand, the index found afterwards can only have been set by
    // the press.
    form.userCurrent = -1;
    form.SelectedPressed();
    EXPECT_EQ(form.userCurrent, candidate(form, "jiro@"));
}

TEST_F(GroupFormTest, FirstIdOfAnEmptyTable) {
    // Without users the candidates come from the address book alone. The group becomes row 1, and
    // with no id to count on from, numbering begins at 0001.
    users_.clearRows();
    const auto formKept = open(GroupForm::kNew, 0, {});
    GroupForm& form = *formKept;
    form.groupText = QStringLiteral("Family");
    form.SetChecked(0, true);
    form.Save();
    EXPECT_EQ(users_.cell(1, UserRow::kUserId), QStringLiteral("0001"));
}

}  // namespace
