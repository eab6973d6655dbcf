// The held list's commands: the rows' decision, the copies in the held table
// and "MeiwakuMail.inf", the lines to the pop-up notifier (slot 5, the real
// program), and the spam lists opened from a mail.
#include "foundation/tables/row_copy.h"
#include "foundation/tables/rows/meiwaku_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/text/mail_address.h"
#include "settings/held/meiwaku_list_cmd.h"
#include "tests/maillib/companions/main_side.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The state goes in through addRow as the row's first text; the other cells use the row number it
// returns, which counts from 1.
void AddHeldRow(Table& table, const QString& state, const QString& title, const QString& from, const QString& msid) {
    const int row = table.addRow(state);
    table.setCell(row, MeiwakuRow::kTitle, title);
    table.setCell(row, MeiwakuRow::kFrom, from);
    table.setCell(row, MeiwakuRow::kMasterId, msid);
}

class HeldListCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(main.holdsSlot());
        ASSERT_TRUE(QDir().mkpath(MailBoxPath(MailBoxes::kSpam)));
        AllDEF::SetTableColumns(TableKinds::kMeiwaku, held);
        AllDEF::SetTableColumns(TableKinds::kMeiwaku, list);
        // Ids run m1 to m4 so that each names its row; the sender has a display name around its
        // address, which the spam lists must be opened without.
        for (const char* id : {"m1", "m2", "m3", "m4"})
            AddHeldRow(held, QStringLiteral("保留中"), QStringLiteral("subject ") + id,
                       QStringLiteral("Shop <shop@spam.example>"), QString::fromLatin1(id));
        // The shown list gets rows of its own, so a command has to change two tables, and the
        // tests can tell when only one was changed.
        for (int r = 1; r <= held.rowCount(); ++r) LVModule::CopyRow(list, held, r, -1, -1);
        // A shown row whose mail has left the table meanwhile.
        AddHeldRow(list, QStringLiteral("保留中"), QStringLiteral("gone"), QString(), QStringLiteral("m9"));
        // The commands are handed the shown list alone and find the held table through this
        // registration.
        RegisterTable(MailBoxes::kSpam, &held);
        calls.openSpamListsFor = [this](const QString& subject, const QString& sender) {
            opened << subject + QLatin1Char('|') + sender;
        };
        calls.openColumns = [this](int kind) { opened << QStringLiteral("columns %1").arg(kind); };
    }
    // The registry holds a bare pointer to a member of the fixture, so it is withdrawn before that
    // table goes.
    void TearDown() override { RegisterTable(MailBoxes::kSpam, nullptr); }

    void select(std::initializer_list<int> rows) {
        for (int r = 1; r <= list.rowCount(); ++r) list.setSelected(r, std::find(rows.begin(), rows.end(), r) != rows.end());
    }
    QStringList states(const Table& t) const {
        QStringList out;
        for (int r = 1; r <= t.rowCount(); ++r) out << t.cell(r, MeiwakuRow::kState);
        return out;
    }

    kivotest::MainSide main;
    Table held, list;
    SettingsCalls calls;
    QStringList opened;
};

TEST_F(HeldListCommandTest, SelectedRowsTakeTheStateAndTheNotifierHearsEach) {
    ASSERT_TRUE(Companions::TaskActiveChkAndStart(SlotPopUp));
    // Row 5 is m9, which has a row in the shown list and none in the held table.
    select({1, 3, 4, 5});
    TreeForm::MeiwakuListCmd(list, HeldListCommands::kDelete, calls);
    EXPECT_EQ(states(list), (QStringList{"削除待", "保留中", "削除待", "削除待", "削除待"}));
    EXPECT_EQ(states(held), (QStringList{"削除待", "保留中", "削除待", "削除待"}));
    // Three lines are due, for m1, m3 and m4. The further 200 ms give an unwanted fourth line for
    // m9 time to arrive before the comparison.
    ASSERT_TRUE(main.waitTook(SlotPopUp, 3));
    EventWait::pumpFor(200);
    EXPECT_EQ(main.took(SlotPopUp), (QStringList{"All\tSet\tm1\tMeiWaku\t削除待", "All\tSet\tm3\tMeiWaku\t削除待",
                                                "All\tSet\tm4\tMeiWaku\t削除待"}));

    Table saved;
    AllDEF::SetTableColumns(TableKinds::kMeiwaku, saved);
    // Reading the file into a fresh table proves that the new states were saved; the flag at 0
    // goes with that save.
    LVBaseModule::LoadTableFile(saved, TableFileName(MailBoxes::kSpam), 0, 0);
    EXPECT_EQ(states(saved), states(held));
    EXPECT_EQ(TableChangedFlags[MailBoxes::kSpam], 0);
}

TEST_F(HeldListCommandTest, EachMenuNumberSetsItsState) {
    // Numbers 1 and 2 have states of their own; 0 and the others tried, 3, 9 and -1, give 保留中. As
    // 3 comes straight after 2, the held row has to change back from 削除待.
    const struct {
        int command;
        const char* state;
    } cases[] = {{0, "保留中"}, {1, "取込待"}, {2, "削除待"}, {3, "保留中"}, {9, "保留中"}, {-1, "保留中"}};
    for (const auto& c : cases) {
        // A text no command writes, so a command that left the shown cell alone would fail.
        list.setCell(2, MeiwakuRow::kState, QStringLiteral("x"));
        select({2});
        TreeForm::MeiwakuListCmd(list, c.command, calls);
        EXPECT_EQ(list.cell(2, MeiwakuRow::kState), QString::fromUtf8(c.state)) << c.command;
        EXPECT_EQ(held.cell(2, MeiwakuRow::kState), QString::fromUtf8(c.state)) << c.command;
    }
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(HeldListCommandTest, SpamListsOpenWithTheSubjectAndTheBareSender) {
    AllDEF::DefaultDomain = QStringLiteral("family.example");
    select({2});
    TreeForm::MeiwakuListCmd(list, HeldListCommands::kRegistCheck, calls);
    TreeForm::MeiwakuListCmd(list, HeldListCommands::kColumns, calls);
    Table mails;
    AllDEF::SetTableColumns(TableKinds::kMail, mails);
    const int row = mails.addRow(QStringLiteral("a mail subject"));
    mails.setCell(row, 2, QStringLiteral("taro"));
    mails.setSelected(row, true);
    TreeForm::MeiwakuSetFormOpen(mails, false, calls);
    EXPECT_EQ(opened, (QStringList{"subject m2|shop@spam.example", "columns 16",
                                   "a mail subject|taro@family.example"}));
    AllDEF::DefaultDomain.clear();

    // With no row there is no selected mail to take a subject from, so nothing may open.
    Table empty;
    AllDEF::SetTableColumns(TableKinds::kMeiwaku, empty);
    opened.clear();
    TreeForm::MeiwakuListCmd(empty, HeldListCommands::kRegistCheck, calls);
    EXPECT_TRUE(opened.isEmpty());
}

}  // namespace
