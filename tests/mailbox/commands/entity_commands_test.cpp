// The account and mail-client list commands on the window's lists and tree:
// each menu index with what the list, the nodes and the dialogs see, the
// account dialog's link to the window, and the mail-client registrations.
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/rows/mailer_row.h"
#include "mailbox/commands/entity_commands.h"
#include "mailbox/settings/settings_lists.h"
#include "mailbox/settings/station_settings_lists.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/node_keys.h"
#include "tests/mailbox/lists/node_lists_fixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

namespace I = EntityCommandIndex;

// Sends menu indices to EntityCommands while the real lists, tables and tree do the work and
// scripted functions answer for the dialogs. A test opens a settings node, selects a row, sets
// what the dialog will answer and sends the command; it then compares the log in opened, the shown
// list in main, the stored tables and the tree nodes. The dialog functions are read at call time,
// so a test can change them between two commands. Opening the node has to come before the command,
// since the command acts on the list then shown.
class EntityCommandsTest : public ::testing::Test, public kivotest::NodeListsFixture {
protected:
    EntityCommandsTest() {
        lists = std::make_unique<NodeLists>(main, sub, folders, settings, window, stationLists);
        EntityCommandLinks links;
        // With no dialog set the answer is 0, which the commands take as cancelled; a nonzero
        // answer is the table row the dialog worked on.
        links.acountFormOpen = [this](int mode, const QString& aid) {
            opened << QStringLiteral("%1 %2").arg(mode).arg(aid);
            return dialog ? dialog(mode, aid) : 0;
        };
        links.openColumns = [this](int kind) { opened << QStringLiteral("columns %1").arg(kind); };
        links.newMail = [this](const Table& list, int row) {
            opened << QStringLiteral("mail ") + list.cell(row, AcountRow::kAcountId);
        };
        links.chooseProgram = [this](const QString& folder, const QString& name) {
            opened << QStringLiteral("choose ") + folder + QLatin1Char(' ') + name;
            return chosen;
        };
        links.beep = [this] { opened << QStringLiteral("beep"); };
        // Edits go in before ExeClick, so the click works on the fields as a user would have left
        // them; the caption is logged even when nothing is edited.
        links.mailerForm.show = [this](MailerForm& form) {
            opened << form.caption;
            if (mailerEdit) mailerEdit(form);
            form.ExeClick();
            return form.result();
        };
        commands = std::make_unique<EntityCommands>(*lists, folders, main, links);
    }
    // The functions inside commands use opened, dialog and chosen, which are declared after it and
    // would be destroyed before it; the reset ends commands while they still exist.
    ~EntityCommandsTest() override { commands.reset(); }

    Table& acounts() { return *TableList(MailBoxes::kAcounts); }
    Table& mailers() { return *TableList(MailBoxes::kMailers); }
    // Gives 0 when the tree has no such key, which is how the tests check that a node is gone.
    int node(const QString& key) const { return folders.tree().indexOfKey(key); }
    void openAcountList() {
        open(FixedNodes::Key(FixedNodes::kAccountSettings));
        main.setSelected(1, true);
    }
    QStringList listIds() const {
        QStringList ids;
        for (int r = 1; r <= main.rowCount(); ++r) ids << main.cell(r, AcountRow::kAcountId);
        return ids;
    }
    // What the account dialog saves in each mode: a master 0003, a child
    // 0004 of 0001, a new nickname and password, or the row removed.
    int saveAs(int mode, const QString& aid) {
        Table& t = acounts();
        // Writes to the table alone in the new, child and change modes, so a node or list row seen
        // afterwards came from the commands and not from this helper.
        if (mode == I::kAcountNew || mode == I::kAcountChild) {
            const bool child = mode == I::kAcountChild;
            const int r = t.addRow(child ? QStringLiteral("kid") : QStringLiteral("mama"));
            t.setCell(r, AcountRow::kAcountId, child ? QStringLiteral("0004") : QStringLiteral("0003"));
            t.setCell(r, AcountRow::kMaster, child ? QStringLiteral("0001") : QStringLiteral("0000"));
            t.setCell(r, AcountRow::kPassword, QStringLiteral("secret"));
            return r;
        }
        // Looked up before the delete, so the number returned at the end is still nonzero after
        // the row is gone and does not read as cancelled.
        const int r = LVBaseModule::FindRow(t, AcountRow::kAcountId, aid, 0);
        if (mode == I::kAcountDelete) {
            t.removeRow(r);
            commands->AcountNodeRemove(aid);  // as the dialog's delete does through its link
        } else {
            t.setCell(r, AcountRow::kNickName, QStringLiteral("パパ"));
            t.setCell(r, AcountRow::kPassword, QStringLiteral("secret"));
        }
        return r;
    }

    StationSettingsLists stationLists{folders.tree()};
    std::unique_ptr<EntityCommands> commands;
    std::function<int(int, const QString&)> dialog;
    std::function<void(MailerForm&)> mailerEdit;
    QStringList opened;
    // Empty stands for a cancelled program chooser.
    QString chosen;
};

TEST_F(EntityCommandsTest, AcountListMenuFollowsTheDialog) {
    const QString settingsKey = FixedNodes::Key(FixedNodes::kAccountSettings);
    struct Case {
        int command;
        bool saves;
        const char* opened;
        QStringList ids;          // the list afterwards
        const char* nodeThere;    // an account node that must exist, "" none
        const char* nodeGone;     // one that must not
    };
    // Traced for command 2: the dialog gets mode 2 with 0001 and saves 0004 under that master; the
    // tree gains MA-0004, while the list and the settings nodes stay at two although the table now
    // has three rows.
    const Case cases[] = {
        {0, false, "0 0000", {"0001", "0002"}, "", "MA-0003"},  // cancelled: nothing
        {0, true, "0 0000", {"0001", "0002", "0003"}, "MA-0003", ""},
        {2, true, "2 0001", {"0001", "0002"}, "MA-0004", ""},   // a child: a node, no list row
        {1, true, "1 0001", {"0001", "0002"}, "MA-0001", ""},
        {3, true, "3 0001", {"0002"}, "", "MA-0001"},
        {4, true, "", {"0001", "0002"}, "", ""},                // separators do nothing
        {6, true, "", {"0001", "0002"}, "", ""},
        {5, true, "mail 0001", {"0001", "0002"}, "", ""},
        {7, true, "columns 9", {"0001", "0002"}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // Refills the list from the restored table and selects row 1 again, which the round before
        // may have changed or removed.
        openAcountList();
        opened.clear();
        dialog = c.saves ? std::function<int(int, const QString&)>([this](int m, const QString& a) { return saveAs(m, a); })
                         : [](int, const QString&) { return 0; };
        commands->AcountListCmd(c.command);
        // An empty text means no entry at all, so it is compared with an empty list and not with a
        // list holding one empty string.
        EXPECT_EQ(opened, *c.opened ? QStringList{QString::fromUtf8(c.opened)} : QStringList{});
        EXPECT_EQ(listIds(), c.ids);
        if (*c.nodeThere) {
            EXPECT_NE(node(QString::fromLatin1(c.nodeThere)), 0);
        }
        if (*c.nodeGone) {
            EXPECT_EQ(node(QString::fromLatin1(c.nodeGone)), 0);
        }
        // The rows put back below are given no password, yet the mask is expected for them too, so
        // the list does not tell whether one is set.
        for (int r = 1; r <= main.rowCount(); ++r)
            EXPECT_EQ(main.cell(r, AcountRow::kPassword), SettingsLists::kPasswordMask) << "row " << r;
        // The settings nodes follow the table.
        const int settingsNode = node(settingsKey);
        EXPECT_EQ(folders.tree().children(settingsNode), int(c.ids.size()));
        // Undo what the case saved, so the next starts from the fixture's rows.
        while (acounts().rowCount() > 0) acounts().removeRow(1);
        for (const char* id : {"0001", "0002"}) {
            const int r = acounts().addRow(QStringLiteral("user") + QString::fromLatin1(id));
            acounts().setCell(r, AcountRow::kAcountId, QString::fromLatin1(id));
        }
        // The tree is built after the table has its two accounts again, so the next round counts
        // its nodes from those.
        folders.build(kivotest::kListsToday);
    }
}

TEST_F(EntityCommandsTest, ChangeShowsTheNewTitleAndNoPassword) {
    openAcountList();
    dialog = [this](int m, const QString& a) { return saveAs(m, a); };
    commands->AcountListCmd(I::kAcountChange);
    // The dialog wrote to the table; the row on show has to follow without the list being opened
    // again.
    EXPECT_EQ(main.cell(1, AcountRow::kNickName), QStringLiteral("パパ"));
    EXPECT_EQ(main.cell(1, AcountRow::kPassword), SettingsLists::kPasswordMask);
    EXPECT_EQ(acounts().cell(1, AcountRow::kPassword), QStringLiteral("secret")) << "the table keeps it";
    EXPECT_TRUE(folders.tree().tag(node(QStringLiteral("MA-0001"))).startsWith(QStringLiteral("パパ")));
}

TEST_F(EntityCommandsTest, AnEmptyAcountTableOpensNewForEveryCommand) {
    while (acounts().rowCount() > 0) acounts().removeRow(1);
    openAcountList();
    // No dialog is set, so each call is answered with 0 and the table is still empty for the next
    // one; change, child and delete all fall back to mode 0 with 0000 as the id.
    for (int command : {0, 1, 2, 3}) commands->AcountListCmd(command);
    EXPECT_EQ(opened, (QStringList{QStringLiteral("0 0000"), QStringLiteral("0 0000"), QStringLiteral("0 0000"),
                                   QStringLiteral("0 0000")}));
}

TEST_F(EntityCommandsTest, TheDialogsLinkKeepsNodesAndListInStep) {
    openAcountList();
    Table& t = acounts();
    const int r = t.addRow(QStringLiteral("mama"));
    t.setCell(r, AcountRow::kAcountId, QStringLiteral("0003"));
    QStringList cells;
    for (int c = 0; c < AcountRow::kColumns; ++c) cells << t.cell(r, c);
    cells[AcountRow::kPassword] = SettingsLists::kPasswordMask;
    commands->AcountRowReflect(r, cells);
    EXPECT_EQ(listIds(), (QStringList{QStringLiteral("0001"), QStringLiteral("0002"), QStringLiteral("0003")}));
    EXPECT_NE(node(QStringLiteral("MA-0003")), 0);
    cells[AcountRow::kNickName] = QStringLiteral("ママ");
    // cells is a copy, so the table needs the new nickname as well; the two must agree when the
    // second reflect runs.
    t.setCell(r, AcountRow::kNickName, QStringLiteral("ママ"));
    commands->AcountRowReflect(r, cells);
    EXPECT_EQ(main.rowCount(), 3) << "a changed row is replaced, not added";
    EXPECT_EQ(main.cell(3, AcountRow::kNickName), QStringLiteral("ママ"));
    t.removeRow(r);
    commands->AcountNodeRemove(QStringLiteral("0003"));
    EXPECT_EQ(node(QStringLiteral("MA-0003")), 0);
    // An account has two nodes, one under its MA- key and one below the account settings, and the
    // removal has to take both.
    EXPECT_EQ(node(SettingsLists::AcountNodeKey(QStringLiteral("0003"))), 0);
}

TEST_F(EntityCommandsTest, MailerListMenuRegistersChangesAndDeletes) {
    QTemporaryDir programs;
    const QString folder = programs.path() + QLatin1Char('/');
    QFile exe(folder + QStringLiteral("sylpheed"));
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.close();
    open(FixedNodes::Key(FixedNodes::kMailerSettings));
    ASSERT_EQ(main.rowCount(), 1);
    const int byMailer = folders.tree().fixedIndex(FixedNodes::kByMailer);
    const int nodesBefore = folders.tree().children(byMailer);

    // Manual registration: cancelled gives a beep.
    commands->MailerListCmd(I::kMailerManual);
    EXPECT_EQ(opened.last(), QStringLiteral("beep"));
    chosen = folder + QStringLiteral("sylpheed");
    mailerEdit = [](MailerForm& f) { f.AliasText = QStringLiteral("Sylpheed"); };
    opened.clear();
    commands->MailerListCmd(I::kMailerManual);
    // The name after the folder is empty for a new registration, which leaves the space at the end
    // of the first entry.
    EXPECT_EQ(opened, (QStringList{QStringLiteral("choose /usr/bin/ "), QStringLiteral("新規メーラー登録")}));
    ASSERT_EQ(main.rowCount(), 2);
    EXPECT_EQ(main.cell(2, MailerRow::kFolder), folder);
    EXPECT_EQ(main.cell(2, MailerRow::kMailerId), QStringLiteral("0002"));
    EXPECT_EQ(folders.tree().children(byMailer), nodesBefore + 1);

    // Change of the selected row: the list row follows, the node is retitled.
    main.setSelected(1, false);
    // With row 1 deselected above, the command finds one selected row, the client just registered.
    main.setSelected(2, true);
    mailerEdit = [](MailerForm& f) { f.PetModeCheck = true; };
    commands->MailerListCmd(I::kMailerChange);
    EXPECT_EQ(main.rowCount(), 2);
    EXPECT_EQ(main.cell(2, MailerRow::kPexo), QStringLiteral("1"));
    EXPECT_EQ(opened.last(), QStringLiteral("メーラー[Sylpheed]設定変更"));

    mailerEdit = nullptr;
    // Row 2 is still selected after the change, so the delete takes the new client; list, table
    // and tree then return to their counts from before.
    commands->MailerListCmd(I::kMailerDelete);
    EXPECT_EQ(main.rowCount(), 1);
    EXPECT_EQ(mailers().rowCount(), 1);
    EXPECT_EQ(folders.tree().children(byMailer), nodesBefore);

    opened.clear();
    commands->MailerListCmd(I::kMailerColumns);
    EXPECT_EQ(opened, QStringList{QStringLiteral("columns 11")});
}

}  // namespace
