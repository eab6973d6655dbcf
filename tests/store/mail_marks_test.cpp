// The marks of a mail row, the receive index save, the owner-user copy and
// the master account.
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_store.h"
#include "maillib/companions/main_options.h"
#include "store/marks/mail_marks.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/maillib/regist/station_boxes.h"
#include "tests/store/store_ports_scope.h"
#include "tests/store/store_window.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {

using kivotest::StationBoxes;

// Drives the TreeModule functions that save the receive index, mark mails as done or read, copy a
// user's columns into a mail row and resolve an account to its master. addMail puts a row into a
// box table and returns its number, which the tests pass to the call before reading back cells,
// files and notices. TableChangedFlags is shared by box number: -1 means changed, and saving the
// receive index sets it back to 0. The pop-up tests count the notifier's lines from its start, so
// each expectation builds on the lines before it.
int addMail(Table& box, const QString& msid, const QString& lastAccess = QStringLiteral("未開封")) {
    const int row = box.addRow(QStringLiteral("title ") + msid);
    box.setCell(row, MailRow::kMessageId, msid);
    box.setCell(row, MailRow::kLastAccess, lastAccess);
    box.setCell(row, MailRow::kFrom, QStringLiteral("taro@example.jp"));
    return row;
}

// Every cell of every row, to see that a call left a table alone.
QStringList cellsOf(const Table& table) {
    QStringList cells;
    // Rows count from 1 and columns from 0.
    for (int row = 1; row <= table.rowCount(); ++row)
        for (int column = 0; column < table.columnCount(); ++column) cells << table.cell(row, column);
    return cells;
}

TEST(RecvListSave, WritesOnlyAChangedTableAndKeepsDeletedRows) {
    StationBoxes boxes;
    addMail(boxes.box(0), QStringLiteral("a"));
    const int gone = addMail(boxes.box(0), QStringLiteral("b"));
    boxes.box(0).setCell(gone, MailRow::kState, QStringLiteral("削除"));
    int notices = 0, counts = 0;
    kivotest::StorePortsScope ports([&](StorePorts& p) {
        // The comparison adds 1 for the receive side and 0 for any other, so only notices for box
        // 0 count.
        p.newMailNotify = [&](int side) { notices += side == 0; };
        p.mailBoxCountSet = [&](int) { ++counts; };
    });

    TreeModule::RecvListSave(-1);
    EXPECT_FALSE(QFile::exists(TableFileName(0))) << "nothing changed, nothing written";
    EXPECT_EQ(notices, 0);

    // The test sets the flag by hand, because adding rows directly to the table is not what marks
    // it. The argument 0 saves without a refresh notice; -1 further down asks for one.
    TableChangedFlags[0] = -1;
    TreeModule::RecvListSave(0);
    EXPECT_EQ(TableChangedFlags[0], 0);
    // Read back into a fresh table, so the count comes from the file and not from the live box.
    Table back;
    AllDEF::SetTableColumns(TableKinds::kMail, back);
    LVBaseModule::LoadTableFile(back, TableFileName(0), 100, 0);
    EXPECT_EQ(back.rowCount(), 2) << "rows marked 削除 stay in the receive index";
    EXPECT_EQ(notices, 0) << "no refresh asked";

    TableChangedFlags[0] = -1;
    TreeModule::RecvListSave(-1);
    EXPECT_EQ(notices, 1);
    // Two over all three calls, matching the two that found the flag set; the notice came only
    // with the last.
    EXPECT_EQ(counts, 2);
}

// The lines the pop-up notifier (the real program in its slot) took.
class MarksNotifier : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: the slot must be held and the notifier running before a test marks a
        // mail, or its lines would have no taker.
        ASSERT_TRUE(main.holdsSlot());
        // The boxes live in the notifier side's program folder.
        ASSERT_TRUE(QDir().mkpath(MailBoxPath(0)) && QDir().mkpath(MailBoxPath(1)));
        ASSERT_TRUE(Companions::TaskActiveChkAndStart(SlotPopUp));
        // Starts from the hooks already installed and replaces one, so the others stay as they
        // were.
        MainProgramHooks hooks = InstalledMainProgramHooks();
        hooks.trayBlinkStop = [this] { ++blinkStops; };
        InstallMainProgramHooks(hooks);
    }
    // Waits for n lines and gives them.
    QStringList popUpLines(int n) {
        // n is the total since the start, not the number of new lines. A failed wait is reported
        // but does not stop the test, so callers read the list with value(), which gives an empty
        // string past the end.
        EXPECT_TRUE(main.waitTook(SlotPopUp, n));
        return main.took(SlotPopUp);
    }
    // The channel and the boxes follow the program folder the notifier side
    // makes last.
    StationBoxes boxes;
    // Must stay declared after boxes: members are built in declaration order, and the program
    // folder made last is the one in force.
    kivotest::MainSide main;
    int blinkStops = 0;
};

TEST_F(MarksNotifier, MarkMailDoneMovesTheFileOrNothing) {
    // A mail whose file is there moves, file and row, to 受信済 and the
    // notifier hears "ReFlesh"; one whose file is missing keeps its mark and
    // its place, and nobody is told.
    struct Case {
        QString msid;
        bool withFile;
    } cases[] = {{QStringLiteral("m1"), true}, {QStringLiteral("m2"), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msid.toStdString());
        const int row = addMail(boxes.box(0), c.msid);
        const QString inReceive = MailBoxPath(0) + c.msid;
        const QString inReceived = MailBoxPath(1) + c.msid;
        // For m2 the file is left out on purpose, which leaves a row without a mail behind it.
        if (c.withFile) {
            QFile file(inReceive);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("From: taro@example.jp\r\n\r\nhi\r\n");
        }
        int notices = 0;
        kivotest::StorePortsScope ports([&](StorePorts& p) { p.newMailNotify = [&](int) { ++notices; }; });
        // Lines and received rows add up over the cases, so each case measures against what was
        // there before its own call.
        const int linesBefore = int(main.took(SlotPopUp).size());
        const int receivedBefore = boxes.box(1).rowCount();
        TreeModule::MarkMailDone(c.msid, row);
        // With a file the row is looked for in box 1, without one in box 0. Rows count from 1, so
        // a result above 0 means found.
        const Table& holder = c.withFile ? boxes.box(1) : boxes.box(0);
        const int at = LVBaseModule::FindRow(holder, MailRow::kMessageId, c.msid, 0);
        ASSERT_GT(at, 0);
        EXPECT_EQ(holder.cell(at, MailRow::kState), QStringLiteral("済"));
        // The row keeps the box it was moved to with the blank of the sign place.
        EXPECT_EQ(holder.cell(at, MailRow::kOriginalBox), c.withFile ? QStringLiteral(" 1") : QString());
        EXPECT_EQ(boxes.box(1).rowCount(), receivedBefore + (c.withFile ? 1 : 0));
        // Holds in both cases: m1's file has moved away and m2's was never there.
        EXPECT_FALSE(QFile::exists(inReceive));
        EXPECT_EQ(QFile::exists(inReceived), c.withFile);
        EXPECT_EQ(notices, c.withFile ? 1 : 0);
        if (c.withFile) {
            // Tab-separated: the address All, the command, the message id and the new box with its
            // leading blank. For m1 that is "ReFlesh", "m1", " 1".
            EXPECT_EQ(popUpLines(linesBefore + 1).value(linesBefore), QStringLiteral("All\tReFlesh\t") + c.msid + QStringLiteral("\t 1"));
        }
        TreeModule::MarkMailDone(c.msid, 99);  // no such row: nothing
        // This wait has to run out. It asks for one line more than the case allows: if m1 starts
        // at 0 lines it expects 1 and waits for a second; m2 then starts at 1 and again waits for
        // a second.
        EXPECT_FALSE(main.waitTook(SlotPopUp, linesBefore + (c.withFile ? 1 : 0) + 1, 300)) << "nothing more for the notifier";
    }
}

TEST_F(MarksNotifier, EveryReadStampsAndTellsTheNotifierTheFirstStopsTheBlinking) {
    // Three characters of any kind still count as unread; four as read.
    struct Case {
        QString lastAccess;
        // How many times this case should stop the blinking; the fixture's counter of the same
        // name is compared with it.
        int blinkStops;
    } cases[] = {{QStringLiteral("未開封"), 1}, {QStringLiteral("abc"), 1}, {QStringLiteral("abcd"), 0},
                 {QStringLiteral("2026/01/01 00:00:00"), 0}};
    // Serves as both the running total of notifier lines and the number in the message id, so the
    // ids run from id0 to id3.
    int lines = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastAccess.toStdString());
        const QString msid = QStringLiteral("id%1").arg(lines);
        const int row = addMail(boxes.box(1), msid, c.lastAccess);
        // Set back for each case, so a stop from an earlier mail is not counted again.
        blinkStops = 0;
        TreeModule::MarkMailRead(1, row, 0, -1);
        const QString stamp = boxes.box(1).cell(row, MailRow::kLastAccess);
        // yyyy/MM/dd hh:mm:ss is 19 characters long; the parse below then rejects 19 characters
        // that are no real date.
        EXPECT_EQ(stamp.size(), 19);
        EXPECT_TRUE(QDateTime::fromString(stamp, QStringLiteral("yyyy/MM/dd hh:mm:ss")).isValid()) << stamp.toStdString();
        EXPECT_EQ(blinkStops, c.blinkStops);
        ++lines;
        // Each mark sends one line, read mails included. After the first case the total is 1 and
        // the line is entry 0; after the fourth it is 4 and entry 3.
        EXPECT_EQ(popUpLines(lines).value(lines - 1), QStringLiteral("All\tSet\t") + msid + QStringLiteral("\tDate\t") + stamp);
    }
}

TEST(MarkMailRead, StampsBothRowsAndMarksTheBox) {
    StationBoxes boxes;
    kivotest::LoadedTreeWindow window;
    const int unread = addMail(boxes.box(1), QStringLiteral("u"));
    const int read = addMail(boxes.box(1), QStringLiteral("r"), QStringLiteral("2026/01/01 00:00:00"));
    // Only the unread mail gets a row in the visible list. The two rows are tied by message id, so
    // ShownRowOf finds this one and gives 0 for the other mail.
    const int shownRow = window.shown.addRow(QStringLiteral("title u"));
    window.shown.setCell(shownRow, MailRow::kMessageId, QStringLiteral("u"));
    EXPECT_EQ(TreeModule::ShownRowOf(1, unread), shownRow);
    EXPECT_EQ(TreeModule::ShownRowOf(1, read), 0);

    TreeModule::MarkMailRead(1, unread, shownRow, -1);
    const QString stamp = boxes.box(1).cell(unread, MailRow::kLastAccess);
    EXPECT_EQ(stamp.size(), 19);
    // The very same stamp, so the list and the box cannot disagree about when the mail was read.
    EXPECT_EQ(window.shown.cell(shownRow, MailRow::kLastAccess), stamp);
    EXPECT_EQ(TableChangedFlags[1], -1);

    // Cleared first, since the call before left it at -1 and would hide whether this one sets it.
    // The mail was already read, yet it gets a new stamp.
    TableChangedFlags[1] = 0;
    TreeModule::MarkMailRead(1, read, 0, 0);
    EXPECT_NE(boxes.box(1).cell(read, MailRow::kLastAccess), QStringLiteral("2026/01/01 00:00:00"));
    EXPECT_EQ(TableChangedFlags[1], 0) << "mark changed 0 leaves the flag";

    // Row 0, a box that is no mail box, a row that is not there: no stamp, no
    // mark on any box.
    const QStringList before = cellsOf(boxes.box(1));
    // Both tables are copied just before the three bad calls, so a stamp on any row would show.
    // Two of the calls pass a valid shown row, which must stay untouched even though the box row
    // is not there.
    const QStringList shownBefore = cellsOf(window.shown);
    TableChangedFlags[1] = 0;
    TableChangedFlags[9] = 0;
    TreeModule::MarkMailRead(1, 0, shownRow, -1);
    TreeModule::MarkMailRead(9, 1, 0, -1);
    TreeModule::MarkMailRead(1, 50, shownRow, -1);
    EXPECT_EQ(cellsOf(boxes.box(1)), before);
    EXPECT_EQ(cellsOf(window.shown), shownBefore);
    EXPECT_EQ(TableChangedFlags[1], 0);
    EXPECT_EQ(TableChangedFlags[9], 0);
}

// A mail box station with a user table of two rows: row 1 is a person with pets, row 2 a group
// that has only an account and a user id. The constructor registers the table under kUsers, where
// the code under test can find it.
class UserColumns : public ::testing::Test {
protected:
    UserColumns() {
        AllDEF::SetTableColumns(TableKinds::kUser, users);
        RegisterTable(MailBoxes::kUsers, &users);
        const int taro = users.addRow(QStringLiteral("Taro"));
        // The position in this list is the column number, so adding or dropping an entry shifts
        // all those after it. The blanks around 0002 are there for the trimming check.
        const QStringList cells{QStringLiteral("Taro"), QStringLiteral("taro@example.jp"), {}, QStringLiteral("hanako@home.jp"),
                                QStringLiteral("Kuma"), QStringLiteral("kuma"), QStringLiteral("Neko"), QStringLiteral("neko"),
                                QStringLiteral(" 0002 "), {}, QStringLiteral("0007"), QStringLiteral("UF-1000"),
                                QStringLiteral("UF-1001"), {}, {}, QStringLiteral("hanako@home.jp"), {}, QStringLiteral("1"),
                                QStringLiteral("0")};
        // Starts at 1 because addRow has already been given the text of column 0.
        for (int c = 1; c < cells.size(); ++c) users.setCell(taro, c, cells[c]);
        const int group = users.addRow(QStringLiteral("family"));
        users.setCell(group, UserRow::kAcountId, QStringLiteral("0003"));
        users.setCell(group, UserRow::kUserId, QStringLiteral("0008"));
    }
    // The registry holds a pointer to the member table. This body runs before the members are
    // destroyed, so the entry is cleared while the table still exists.
    ~UserColumns() override { RegisterTable(MailBoxes::kUsers, nullptr); }
    StationBoxes boxes;
    Table users;
};

TEST_F(UserColumns, CopiesTheUserOrClearsTheRow) {
    Table& box = boxes.box(0);
    const int row = addMail(box, QStringLiteral("x"));
    // A PostPet mail from the friend's pet, so the pairing with pets is found.
    box.setCell(row, MailRow::kTo, QStringLiteral("hanako@home.jp"));
    // The friend's address, the type and the pet kind have to agree with the user row for the pet
    // to be paired.
    box.setCell(row, MailRow::kType, QStringLiteral("PostPet"));
    box.setCell(row, MailRow::kPetKind, QStringLiteral("kuma"));
    MailUserInfo info;
    int userRow = 0;
    EXPECT_EQ(TreeModule::SetMailUserColumns(info, box, row, userRow, 0), 1) << "looked up by its From";
    EXPECT_EQ(userRow, 1);
    EXPECT_EQ(box.cell(row, MailRow::kMasterAcountId), QStringLiteral("0002")) << "trimmed";
    EXPECT_EQ(box.cell(row, MailRow::kUserInfo), QStringLiteral("0007"));
    EXPECT_EQ(box.cell(row, 13), QStringLiteral("UF-1000"));
    EXPECT_EQ(box.cell(row, MailRow::kPetKind), QStringLiteral("kuma"));
    // The user has two pets, Kuma/kuma and Neko/neko. The kind already in the mail selects the
    // first pair, and its name is filled in.
    EXPECT_EQ(box.cell(row, MailRow::kPetName), QStringLiteral("Kuma"));
    EXPECT_EQ(box.cell(row, MailRow::kAutoDelete), QStringLiteral("1"));
    EXPECT_EQ(box.cell(row, MailRow::kAutoHtml), QStringLiteral("0"));

    // A group keeps the mail's own account.
    userRow = 2;
    // Now the row is given instead of looked up, and Kind 1 marks it as a group. The group's
    // account is 0003, so finding 0002 still in the mail shows it was not copied, while the user
    // id does change from 0007 to 0008.
    info.Kind = 1;
    TreeModule::SetMailUserColumns(info, box, row, userRow, 1);
    EXPECT_EQ(box.cell(row, MailRow::kMasterAcountId), QStringLiteral("0002"));
    EXPECT_EQ(box.cell(row, MailRow::kUserInfo), QStringLiteral("0008"));

    // A row that names a user keeps it: a stranger's row names none.
    box.setCell(row, MailRow::kFrom, QStringLiteral("stranger@else.jp"));
    // Emptied so that the 0008 left by the group call cannot name a user; only the unknown sender
    // remains to search by, and the result is 0.
    box.setCell(row, MailRow::kUserInfo, QString());
    userRow = 0;
    EXPECT_EQ(TreeModule::SetMailUserColumns(info, box, row, userRow, 0), 0);
    EXPECT_EQ(box.cell(row, MailRow::kUserInfo), QString());
    EXPECT_EQ(box.cell(row, MailRow::kAutoDelete), QString());
    EXPECT_EQ(box.cell(row, MailRow::kAutoHtml), QString());
}

TEST(MasterAcountGet, ChildResolvesToItsMaster) {
    StationBoxes boxes;
    boxes.addAccount(QStringLiteral("papa"), QStringLiteral("isp.jp"), QStringLiteral("0001"));
    boxes.addAccount(QStringLiteral("kid"), QStringLiteral("isp.jp"), QStringLiteral("0002"), QStringLiteral("0001"));
    // Its master 0009 is no account, so the lookup must fail even though the orphan itself exists.
    boxes.addAccount(QStringLiteral("orphan"), QStringLiteral("isp.jp"), QStringLiteral("0003"), QStringLiteral("0009"));
    struct Case {
        QString aid;
        // The row of the master, not of the account asked for: 0002 stands in row 2 but gives 1. 0
        // means no master was found.
        int row;
        QString master;
    } cases[] = {{QStringLiteral("0001"), 1, QStringLiteral("0001")},
                 {QStringLiteral("0002"), 1, QStringLiteral("0001")},
                 {QStringLiteral("0003"), 0, {}},
                 {QStringLiteral("0042"), 0, {}}};
    for (const Case& c : cases) {
        // Starts with a value no account has, so the failing cases show that the call empties it
        // instead of leaving it alone.
        QString master = QStringLiteral("junk");
        EXPECT_EQ(TreeModule::MasterAcountGet(c.aid, master), c.row) << c.aid.toStdString();
        EXPECT_EQ(master, c.master) << c.aid.toStdString();
    }
}

}  // namespace
