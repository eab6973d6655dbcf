// The mailbox window in-process: loaded hidden, 受信 open with its mails, a
// shown ISO-2022-JP mail stamped read, marked done and gone to 受信済; closing
// only hides it.
#include "foundation/controls/list_control.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/ui/window_routines.h"
#include "foundation/settings/settings_names.h"
#include "foundation/settings/settings_store.h"
#include "mailbox/ui/frame/mailbox_window_holder.h"
#include "mailbox/ui/frame/splitter_handle.h"
#include "mailbox/ui/tree/folder_tree_view.h"
#include "mailbox/ui/frame/tree_form_window.h"
#include "platform/event_wait.h"
#include "mailbox/ui/view/mail_view_panes_widget.h"
#include "maillib/companions/main_options.h"
#include "proxy/core/work_lock.h"
#include "settings/columns/out_set_form.h"
#include "store/marks/mail_marks.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "tests/mailbox/settings/saving_user_form_host.h"
#include "tests/mailbox/settings/settings_station.h"
#include "tests/maillib/regist/station_boxes.h"
#include "tests/support/fake_clock.h"
#include "tests/store/store_ports_scope.h"
#include "tests/support/modal_driver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>

#include <memory>

namespace {

// A subject and a body in ISO-2022-JP: 家族のお知らせ / 明日は晴れです。駅で会いましょう。
const QByteArray kJisMail =
    "From: taro@example.jp\r\nTo: hanako@example.jp\r\n"
    "Subject: =?ISO-2022-JP?B?GyRCMkhCMiROJCpDTiRpJDsbKEI=?=\r\nDate: Mon, 14 Dec 2026 09:00:00 +0900\r\n"
    "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=ISO-2022-JP\r\nContent-Transfer-Encoding: 7bit\r\n\r\n"
    "\x1b$BL@F|$O@2$l$G$9!#1X$G2q$$$^$7$g$&!#\x1b(B\r\n";

// The title is UTF-16 and goes into the table through QString::fromUtf16, so the Japanese text
// does not depend on a narrow literal's encoding. The msid is plain Latin-1 because it serves
// twice, as the row's message id and as the mail's file name.
struct WindowMail {
    const char* msid;
    const char16_t* title;
};
// Both rows get the same kJisMail bytes as their file, so the body text is the same whichever row
// a test shows; only title and id tell the two mails apart.
constexpr WindowMail kWindowMails[] = {{"KM0001", u"家族のお知らせ"}, {"KM0002", u"お弁当の注文"}};

// Holds a station with two unread mails in 受信 and a window that is built but not loaded. The
// constructor body runs after the members exist, so the rows are added behind the window's back;
// each test calls Load itself, after adding what else it wants the load to see.
class MailboxWindowFixture : public ::testing::Test {
protected:
    MailboxWindowFixture() {
        // This flag is process-wide and outlives the fixture, so it is cleared here and again in
        // the destructor; otherwise one test's ending could leak into the next.
        MainRun::State().endingFlag = 0;
        ProxyModule::WorkLockReset();
        ProxyModule::WorkLockFree(0);
        for (const WindowMail& mail : kWindowMails) {
            Table& receive = boxes.box(MailBoxes::kReceive);
            // addRow puts the title in the first column and returns the new row's number, which
            // the setCell calls need. Table rows and columns count from 1, while the Qt models
            // over them count from 0.
            const int row = receive.addRow(QString::fromUtf16(mail.title));
            receive.setCell(row, MailRow::kMessageId, QString::fromLatin1(mail.msid));
            receive.setCell(row, MailRow::kFrom, QStringLiteral("taro@example.jp"));
            // The unread mark is this literal text in the last-access cell. Showing the mail
            // replaces it with a time stamp, which the first test checks.
            receive.setCell(row, MailRow::kLastAccess, QStringLiteral("未開封"));
            // The row alone is not enough: showing a mail and moving it to 受信済 both work on a
            // file, found by box folder and message id, so every row gets one.
            boxes.folder().put(QStringLiteral("受信/") + QString::fromLatin1(mail.msid), kJisMail);
        }
    }
    ~MailboxWindowFixture() override { MainRun::State().endingFlag = 0; }

    kivotest::StationBoxes boxes;
    TreeFormWindow window;
    // Store code reaches the window through this port. The member order matters: the port is
    // declared last, so it is built when window already exists and is taken down before the form
    // it points to is destroyed.
    kivotest::StorePortsScope ports{[this](StorePorts& p) { p.window = &window.form(); }};
};

// The stages build on each other: load, deferred fill, showing a mail, marking it done, closing,
// unloading. Each one uses the state the one before it left, so they cannot be reordered.
TEST_F(MailboxWindowFixture, OpensReceiveShowsAMailAndMovesItWhenDone) {
    window.form().Load(0);
    EXPECT_FALSE(window.isVisible()) << "loaded hidden";
    EXPECT_TRUE(window.form().loaded());
    // The root names the station's one version, as every other caption does.
    EXPECT_EQ(window.folders().tree().text(1), QStringLiteral("Kivo Mail[Ver4.1.0]"));
    // 受信's list fills after the load, from the event loop.
    EXPECT_TRUE(window.form().ListFillPending());
    // Node 0 means that no node is shown yet. The box already holds two mails, so the empty list
    // below shows that Load only scheduled the filling.
    EXPECT_EQ(window.form().shownNode(), 0);
    EXPECT_EQ(window.listView()->model()->rowCount(), 0);
    // The wait has to run the event loop, since the fill is started from there. It is an ASSERT
    // because the reads that follow would be meaningless on an unfilled list.
    ASSERT_TRUE(EventWait::until([&] { return !window.form().ListFillPending(); }, 5000));
    EXPECT_EQ(window.form().shownNode(), window.boxNode(MailBoxes::kReceive));
    ASSERT_EQ(window.listView()->model()->rowCount(), 2);
    QStringList titles;
    for (int r = 0; r < 2; ++r) titles << window.listView()->model()->index(r, 0).data().toString();
    // The order of the list is not under test, so the titles are sorted before comparing. QString
    // sorts by code unit, which puts お (U+304A) before 家 (U+5BB6).
    titles.sort();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("お弁当の注文"), QStringLiteral("家族のお知らせ")}));

    window.show();
    // rowShow counts rows from 1 like the tables, not from 0 like the view's model: rowShow(2)
    // further down is expected to make model row 1 current.
    window.rowShow(1);
    // The phrase stands in the file only as 7-bit ISO-2022-JP escape sequences, so finding it in
    // the pane shows that the charset was decoded and not merely that some text arrived.
    EXPECT_TRUE(window.panes()->textPane()->toPlainText().contains(QStringLiteral("駅で会いましょう")))
        << window.panes()->textPane()->toPlainText().toStdString();
    // The shown mail's row is the list's current, highlighted row.
    window.rowShow(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.listView()->currentIndex().row(), 1);
    ASSERT_EQ(window.listView()->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(window.listView()->selectionModel()->selectedRows().first().row(), 1);
    // Back to the first row, so that the id read below belongs to the mail that is shown.
    window.rowShow(1);
    const Table& receive = boxes.box(MailBoxes::kReceive);
    const QString shownId = window.shownList()->cell(1, MailRow::kMessageId);
    // The shown list and the box are separate tables and may order their rows differently, so the
    // box row is looked up by message id. Rows count from 1, hence the check for a result above 0.
    const int boxRow = LVBaseModule::FindRow(receive, MailRow::kMessageId, shownId, 0);
    ASSERT_GT(boxRow, 0);
    // Only the length is checked, so the test does not depend on the current time: a stamp such as
    // 2026/12/15 00:00:30 has 19 characters, the unread mark has 3.
    EXPECT_EQ(receive.cell(boxRow, MailRow::kLastAccess).size(), 19) << "stamped read";
    EXPECT_EQ(window.shownList()->cell(1, MailRow::kLastAccess), receive.cell(boxRow, MailRow::kLastAccess));

    // boxRow must still be current here; nothing was added to or removed from the box since the
    // lookup. The move takes the row out of this table, so boxRow must not be used afterwards.
    TreeModule::MarkMailDone(shownId, boxRow);
    EXPECT_EQ(receive.rowCount(), 1);
    const Table& received = boxes.box(MailBoxes::kReceived);
    ASSERT_EQ(received.rowCount(), 1);
    EXPECT_EQ(received.cell(1, MailRow::kState), QStringLiteral("済"));
    EXPECT_TRUE(QFile::exists(MailBoxPath(MailBoxes::kReceived) + shownId));
    EXPECT_EQ(window.shownList()->rowCount(), 1) << "the shown list follows the move";

    // The close box hides; the window stays loaded.
    QCloseEvent close;
    // A QCloseEvent starts out accepted, so finding it not accepted afterwards means the window
    // refused it explicitly.
    QCoreApplication::sendEvent(&window, &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.form().loaded());
    // Unloading is a step of its own: closing left the form loaded, and only this call ends that.
    window.form().Unload();
    EXPECT_FALSE(window.form().loaded());
}

// Midnight's range change, as the main window's minute work calls it through
// the store's window: the range captions move to the new day and an open
// range list is filled again; any other open list is left as it was.
TEST(MailboxWindowRangeChange, RenamesTheRangesAndRefillsAnOpenRangeList) {
    // This test goes without the fixture because it needs a holder that has no window yet; the
    // flag and lock resets are therefore repeated by hand.
    kivotest::StationBoxes boxes;
    MainRun::State().endingFlag = 0;
    ProxyModule::WorkLockReset();
    ProxyModule::WorkLockFree(0);
    // The clock has to be in place before any load, because the range captions and the range lists
    // depend on the current day.
    kivotest::FakeClock clock(QDateTime(QDate(2026, 12, 14), QTime(23, 59, 0)));
    MailboxWindowHolder holder;
    kivotest::StorePortsScope ports{[&holder](StorePorts& p) { p.window = &holder; }};
    TreeModule::Window().treeRangeChange();  // not loaded: nothing, no window made
    EXPECT_EQ(holder.window(), nullptr);

    // Received after midnight by the new clock: in no list of the old day.
    Table& received = boxes.box(MailBoxes::kReceived);
    // The mail's time, 00:00:30, is 25 seconds ahead of the later clock setting of 00:00:05, and
    // the mail is still expected in the list: what counts is the day, not the time within it.
    const int row = received.addRow(QStringLiteral("夜明けのメール"));
    received.setCell(row, MailRow::kMessageId, QStringLiteral("KM0101"));
    received.setCell(row, MailRow::kDate, QStringLiteral("2026/12/15 00:00:30"));

    // rowsAfter is read only for the two range cases. For 受信済 the expected count is the one taken
    // just before the change, since that list must stay as it was.
    struct RangeCase {
        const char* name;
        int openPosition;
        int rowsAfter;
    };
    // The dated mail lies in the received box only. That makes the sent case telling: a refill
    // from the wrong side would show 1 row instead of 0.
    const RangeCase cases[] = {
        {"received range open: refilled", FixedNodes::kReceivedRange, 1},
        {"sent range open: refilled from the sent side", FixedNodes::kSentRange, 0},
        {"受信済 open: left alone", FixedNodes::kReceived, 0},
    };
    for (const RangeCase& c : cases) {
        // The pass before left the clock on the 15th, so it goes back to the 14th before the load;
        // otherwise the captions would already be the new ones and nothing would change.
        clock.set(QDateTime(QDate(2026, 12, 14), QTime(23, 59, 0)));
        holder.Load(0);
        ASSERT_NE(holder.window(), nullptr) << c.name;
        TreeFormWindow& window = *holder.window();
        FolderTree& tree = window.folders().tree();
        const int rangeNode = tree.fixedIndex(FixedNodes::kReceivedRange);
        // A copy, not a reference, because the same tag is compared with it after the change.
        const QString oldCaption = tree.tag(rangeNode);
        window.nodeOpen(tree.fixedIndex(c.openPosition));
        const int rowsBefore = holder.shownList()->rowCount();
        // On the 14th a mail dated the 15th belongs to neither range, so both range lists must
        // start empty. 受信済 is not limited by date and is left out of this check.
        if (c.openPosition != FixedNodes::kReceived) {
            EXPECT_EQ(rowsBefore, 0) << c.name;
        }

        clock.set(QDateTime(QDate(2026, 12, 15), QTime(0, 0, 5)));
        TreeModule::Window().treeRangeChange();
        // The caption must match the new day and also differ from the old one, so a caption that
        // ignores the date cannot pass. Both range nodes carry the same caption.
        EXPECT_EQ(tree.tag(rangeNode), window.folders().rangeCaption(QDate(2026, 12, 15))) << c.name;
        EXPECT_NE(tree.tag(rangeNode), oldCaption) << c.name;
        EXPECT_EQ(tree.tag(tree.fixedIndex(FixedNodes::kSentRange)), tree.tag(rangeNode)) << c.name;
        const int expected = c.openPosition == FixedNodes::kReceived ? rowsBefore : c.rowsAfter;
        EXPECT_EQ(holder.shownList()->rowCount(), expected) << c.name;
        // Each pass loads afresh, so the window and tree references taken above must not be used
        // past this point.
        holder.Unload();
    }
    MainRun::State().endingFlag = 0;
}

// Sends one left-button event straight to the handle, with the position in the handle's own
// coordinates. Following Qt's convention, a release still names the left button as its cause but
// reports no button as held.
void SplitterMouse(SplitterHandle* handle, QEvent::Type type, QPoint at) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), handle->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &event);
}

// The user drags the splitters: the panes stay until the release, then
// follow it, never closer to an edge than the minimum; the place is stored
// at the end. The mail panes stand apart as the layout places them.
TEST_F(MailboxWindowFixture, SplittersDragWithinTheMinimumsAndTheirPlaceIsStored) {
    window.form().Load(0);
    window.resize(900, 640);
    window.show();
    window.rowShow(1);
    QWidget* tree = window.treeView();
    QWidget* list = window.listView();
    // The minimum is ten half-widths of a W, rounded once at the end: a W of 12 pixels gives 12 /
    // 2 * 10 = 60.
    const int minimumWidth = qRound(QFontMetricsF(window.font()).horizontalAdvance(QLatin1Char('W')) / 2 * 10);

    struct DragCase {
        const char* name;
        int handle;
        QPoint by;
        int treeWidth;   // -1: grows by the drag; -2: the minimum
        int listHeight;  // -1: grows by the drag; 0: unchanged
    };
    // The cases run one after another on the same window, so each starts from the layout the last
    // one left. The far-left case must stay last: the stored CrossX is compared with the minimum
    // width further down. A treeWidth of 0 means unchanged.
    const DragCase cases[] = {
        {"vertical splitter right", 0, {60, 0}, -1, 0},
        {"horizontal splitter down", 1, {0, 40}, 0, -1},
        {"the crossing, both ways", 2, {-30, -20}, -1, -1},
        {"far left: held at the minimum", 0, {-5000, 0}, -2, 0},
    };
    for (const DragCase& c : cases) {
        const QRect treeBefore = tree->geometry();
        const QRect listBefore = list->geometry();
        SplitterHandle* handle = window.splitterHandle(c.handle);
        ASSERT_TRUE(handle->isVisible()) << c.name;
        SplitterMouse(handle, QEvent::MouseButtonPress, {1, 1});
        // Only the distance from the press counts. The press is at (1,1), so a drag by {60, 0}
        // ends at (61,1) and widens the tree by 60.
        SplitterMouse(handle, QEvent::MouseMove, QPoint(1, 1) + c.by);
        EXPECT_EQ(tree->geometry(), treeBefore) << c.name << ": nothing moves during the drag";
        SplitterMouse(handle, QEvent::MouseButtonRelease, QPoint(1, 1) + c.by);
        // A tree 300 wide becomes 360 after the first case. In the last case the drag by -5000 is
        // ignored and the minimum is expected instead.
        const int wantedTree = c.treeWidth == -1   ? treeBefore.width() + c.by.x()
                               : c.treeWidth == -2 ? minimumWidth
                                                   : treeBefore.width();
        // One pixel of tolerance allows for rounding in the layout.
        EXPECT_NEAR(tree->width(), wantedTree, 1) << c.name;
        const int wantedList = c.listHeight == -1 ? listBefore.height() + c.by.y() : listBefore.height();
        EXPECT_NEAR(list->height(), wantedList, 1) << c.name;
        // QRect::right() is the last pixel inside the rectangle, so adding 1 gives the first pixel
        // after the splitter.
        EXPECT_EQ(list->x(), window.splitterHandle(0)->geometry().right() + 1)
            << c.name << ": the list starts after the splitter";
    }

    // Header above the body, a splitter's height apart; the empty
    // attachment list takes no place.
    QWidget* header = window.panes()->headerPane();
    QWidget* body = window.panes()->textPane();
    ASSERT_TRUE(header->isVisible() && body->isVisible());
    // The panes sit inside other widgets, so their own positions cannot be compared directly; both
    // are mapped to the window's coordinates first.
    const QRect headerRect(header->mapTo(&window, QPoint()), header->size());
    const QRect bodyRect(body->mapTo(&window, QPoint()), body->size());
    EXPECT_EQ(bodyRect.top(), headerRect.bottom() + 1) << "the body right under the header";
    EXPECT_GT(headerRect.top(), list->mapTo(&window, QPoint(0, list->height())).y()) << "a splitter above the header";
    EXPECT_EQ(headerRect.left(), bodyRect.left());
    EXPECT_FALSE(window.panes()->attachmentList()->isVisible());

    // Taken before the unload, because the stored values are compared with the layout as it was
    // while the window was still loaded.
    const QPointF laidOut = window.splitterPosition();
    window.form().Unload();
    const auto stored = [](const char* key) {
        return SettingsStore::GetSetting(SettingsNames::kAppOstrel, QStringLiteral("TreeForm"), QString::fromLatin1(key),
                                         QString())
            .toDouble();
    };
    EXPECT_NEAR(stored("CrossX"), laidOut.x(), 0.01);
    // The place is stored at fifteen units to the pixel: a minimum of 60 pixels is stored as about
    // 900. The tolerance of 22.5 is one and a half pixels.
    EXPECT_NEAR(stored("CrossX"), minimumWidth * 15.0, 15 * 1.5);
    EXPECT_NEAR(stored("CrossY"), laidOut.y(), 0.01);
}

TEST(MailboxWindowHolder, MadeAtTheLoadShownFromTheTrayRefreshedByF5) {
    kivotest::StationBoxes boxes;
    MainRun::State().endingFlag = 0;
    ProxyModule::WorkLockReset();
    ProxyModule::WorkLockFree(0);
    MailboxWindowHolder holder;
    EXPECT_FALSE(holder.loaded());
    // Show returns 0 both when there is no window and when it hides one, so the result says
    // whether a window is now showing, not whether the call succeeded.
    EXPECT_EQ(holder.Show(1), 0u) << "no window before the load";
    holder.Load(0);
    ASSERT_NE(holder.window(), nullptr);
    EXPECT_TRUE(holder.loaded());
    EXPECT_FALSE(holder.window()->isVisible());
    EXPECT_TRUE(holder.window()->form().ListFillPending());
    // No events are run between the two pending checks, so the fill must happen inside Show itself
    // and not later from the event loop.
    EXPECT_NE(holder.Show(1), 0u);
    EXPECT_TRUE(holder.window()->isVisible());
    EXPECT_FALSE(holder.window()->form().ListFillPending()) << "filled before it showed";
    EXPECT_EQ(holder.shownNode(), holder.window()->boxNode(MailBoxes::kReceive));

    // A mail filed behind the window's back shows after the refresh.
    boxes.box(MailBoxes::kReceive).addRow(QStringLiteral("後から届いたメール"));
    // The refresh is not aimed at the holder and may take effect only once events run, hence the
    // wait. The box was empty until now, so one row is enough to prove the refill.
    AllDEF::RefreshKeySend();
    EXPECT_TRUE(EventWait::until([&] { return holder.shownList()->rowCount() == 1; }, 5000));

    EXPECT_EQ(holder.Show(0), 0u);
    EXPECT_FALSE(holder.window()->isVisible());
    holder.Unload();
    EXPECT_FALSE(holder.loaded());
    AllDEF::RefreshKeySend();  // no window: nothing
    MainRun::State().endingFlag = 0;
}

// The settings lists in the window: アカウント設定 lists the master
// accounts with their pictures and its sub list, shown below the list, the
// users of the first account.
TEST_F(MailboxWindowFixture, AccountSettingsListTheAccountsAndTheirUsers) {
    Table& acounts = *TableList(MailBoxes::kAcounts);
    for (const char* id : {"0001", "0002"}) {
        const int row = acounts.addRow(QStringLiteral("user%1").arg(QString::fromLatin1(id)));
        acounts.setCell(row, AcountRow::kDomain, QStringLiteral("example.jp"));
        acounts.setCell(row, AcountRow::kMaster, QStringLiteral("0000"));
        acounts.setCell(row, AcountRow::kAcountId, QString::fromLatin1(id));
    }
    // This table is local to the test body while the fixture's window lives longer, so its
    // registration must not outlast it.
    Table users;
    AllDEF::SetTableColumns(TableKinds::kUser, users);
    RegisterTable(MailBoxes::kUsers, &users);
    // A shared_ptr runs its deleter even for a null pointer, which a unique_ptr would not do, so
    // this works as a scope guard. Declared after users, it runs first and clears the registration
    // before the table is destroyed.
    const std::shared_ptr<void> unregister(nullptr, [](void*) { RegisterTable(MailBoxes::kUsers, nullptr); });
    const int user = users.addRow(QStringLiteral("花子"));
    users.setCell(user, UserRow::kUserName, QStringLiteral("hanako@example.jp"));
    // The account id ties the user to the account. Only 0001 has a user, so the sub list must show
    // exactly one row although two accounts are listed.
    users.setCell(user, UserRow::kAcountId, QStringLiteral("0001"));
    window.form().Load(0);
    window.show();
    window.nodeOpen(window.folders().tree().fixedIndex(FixedNodes::kAccountSettings));
    QCoreApplication::processEvents();
    ASSERT_EQ(window.listView()->model()->rowCount(), 2);
    EXPECT_EQ(window.listView()->model()->index(0, 0).data().toString(), QStringLiteral("user0001"));
    ASSERT_EQ(window.subListView()->model()->rowCount(), 1);
    EXPECT_EQ(window.subListView()->model()->index(0, 0).data().toString(), QStringLiteral("花子"));
    EXPECT_TRUE(window.subListView()->isVisible());
    EXPECT_GT(window.subListView()->height(), 0);
    // Opening a mail box must take the sub list away again.
    window.nodeOpen(window.boxNode(MailBoxes::kReceive));
    EXPECT_FALSE(window.subListView()->isVisible());
}

// The sub list shows the user columns stored for the users' list, and its
// 表示項目選択 chooses them on the sub list, leaving the accounts' list alone.
TEST_F(MailboxWindowFixture, TheSubListKeepsTheUserColumnsAndChoosesThemItself) {
    Table& acounts = *TableList(MailBoxes::kAcounts);
    const int acount = acounts.addRow(QStringLiteral("user0001"));
    acounts.setCell(acount, AcountRow::kAcountId, QStringLiteral("0001"));
    Table users;
    AllDEF::SetTableColumns(TableKinds::kUser, users);
    RegisterTable(MailBoxes::kUsers, &users);
    const std::shared_ptr<void> unregister(nullptr, [](void*) { RegisterTable(MailBoxes::kUsers, nullptr); });
    const int user = users.addRow(QStringLiteral("花子"));
    users.setCell(user, UserRow::kAcountId, QStringLiteral("0001"));
    window.form().Load(0);
    window.show();
    // The first column the key, the second shown, the others hidden.
    window.form().settings().columnsOf(TableKinds::kUserView)->visibility = QStringLiteral("21");
    // The columns are set after the load, on the loaded form's settings, and before this call,
    // because opening the node is what applies them to the sub list.
    window.nodeOpen(window.folders().tree().fixedIndex(FixedNodes::kAccountSettings));
    QCoreApplication::processEvents();
    const Table& sub = window.subList();
    ASSERT_GT(sub.columnCount(), 3);
    // A width of 0 means a hidden column. In the visibility text 21 the second digit shows column
    // 2, and column 3 has no digit at all, so it stays hidden.
    EXPECT_GT(sub.columnWidth(2), 0);
    EXPECT_EQ(sub.columnWidth(3), 0) << "the sub list ignored the stored user columns";
    // A snapshot of the accounts' widths to compare after the choice. Columns count from 1 and the
    // list from 0, which is why the later check reads at(h - 1).
    const QList<double> acountWidths = [this] {
        QList<double> widths;
        for (int h = 1; h <= window.shownList()->columnCount(); ++h) widths << window.shownList()->columnWidth(h);
        return widths;
    }();

    // The chooser does not block here: the call returns with the dialog open, and the test then
    // looks for it among the top-level widgets.
    window.routing().SubMenuCommand(ListCommand::SubColumns);
    QCoreApplication::processEvents();
    auto* chooser = qobject_cast<OutSetForm*>(
        [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QStringLiteral("OutSetForm") && w->isVisible()) return w;
            // The lambda has no declared return type, so both returns must have the same type and
            // the null needs the cast. qobject_cast passes a null through, so the ASSERT below
            // catches both a missing dialog and one of another class.
            return static_cast<QWidget*>(nullptr);
        }());
    ASSERT_NE(chooser, nullptr) << "the sub list's column chooser did not open";
    EXPECT_EQ(chooser->TitleLabel->text(), QStringLiteral("ユーザー表示項目"));
    // The check boxes count from 0, so at(2) is column 3, the one hidden so far. The visibility
    // text goes from 21 to one starting with 211.
    chooser->OutChk.at(2)->click();
    chooser->Exe_Com->click();
    QCoreApplication::processEvents();
    EXPECT_GT(sub.columnWidth(3), 0) << "the choice did not reach the sub list";
    for (int h = 1; h <= window.shownList()->columnCount(); ++h)
        EXPECT_EQ(window.shownList()->columnWidth(h), acountWidths.at(h - 1)) << "the accounts' list changed: " << h;
    // Only the start is compared, since the saved text may carry further digits for the remaining
    // columns.
    EXPECT_TRUE(window.form().settings().columnsOf(TableKinds::kUserView)->visibility.startsWith(u"211"));
}

// アカウント設定 with one account of two users: the sub list highlights the
// first by nickname, and ｻﾌﾞﾒﾆｭｰ → 変更 opens that user at once; saved, the
// user stays in the sub list, and the node and the caption still count the
// one account.
TEST_F(MailboxWindowFixture, TheSubListsChangeActsOnItsFirstUserAndLeavesTheAccountCount) {
    Table& acounts = *TableList(MailBoxes::kAcounts);
    const int acount = acounts.addRow(QStringLiteral("user0001"));
    acounts.setCell(acount, AcountRow::kDomain, QStringLiteral("example.jp"));
    acounts.setCell(acount, AcountRow::kMaster, QStringLiteral("0000"));
    acounts.setCell(acount, AcountRow::kAcountId, QStringLiteral("0001"));
    Table users;
    AllDEF::SetTableColumns(TableKinds::kUser, users);
    RegisterTable(MailBoxes::kUsers, &users);
    const std::shared_ptr<void> unregister(nullptr, [](void*) { RegisterTable(MailBoxes::kUsers, nullptr); });
    // The users are added against nickname order: は sorts before ゆ, yet はなこ comes second. Taking
    // the table's first row instead of the first by nickname would give ゆうた.
    kivotest::AddUserRow(users, QStringLiteral("ゆうた"), "yuta@example.jp", "0001", "0003");
    kivotest::AddUserRow(users, QStringLiteral("はなこ"), "hanako@example.jp", "0001", "0002");
    for (int user = 1; user <= 2; ++user)
        for (int own : {UserRow::kMasterHost, UserRow::kOriginalHost})
            users.setCell(user, own, QStringLiteral("user0001@example.jp"));
    kivotest::SavingUserFormHost host;
    UserOpeners::SetHost(&host);
    // Declared after host, so the opener lets go of the host before the host is destroyed, on an
    // early ASSERT return as well.
    const std::shared_ptr<void> hostBack(nullptr, [](void*) { UserOpeners::SetHost(nullptr); });
    window.form().Load(0);
    window.show();
    const int node = window.folders().tree().fixedIndex(FixedNodes::kAccountSettings);
    window.nodeOpen(node);
    QCoreApplication::processEvents();
    Table& sub = window.subList();
    ASSERT_EQ(sub.rowCount(), 2);
    EXPECT_EQ(sub.cell(ListControl(sub).pickedRow(), UserRow::kNickName), QStringLiteral("はなこ"));
    const QString counted = window.folders().tree().text(node);
    // One account with two users: a count taken from the sub list by mistake would end in [2].
    EXPECT_TRUE(counted.endsWith(QStringLiteral("[1]"))) << counted.toStdString();

    // Applying the change to the stored mails is declined.
    kivotest::OnNextModal([](QWidget* box) { box->close(); });
    // The answer to the follow-up question has to be queued before this call, because a modal box
    // blocks until something closes it.
    window.routing().SubMenuCommand(ListCommand::UserEdit);
    // Comparing the whole list also shows that the dialog opened exactly once.
    EXPECT_EQ(host.opened, QStringList{QStringLiteral("はなこ")});
    EXPECT_GT(host.saved, 0) << "the dialog did not save: " << host.notices.join(" | ").toStdString();
    EXPECT_EQ(sub.rowCount(), 2) << "the changed user left the account's users";
    EXPECT_EQ(window.folders().tree().text(node), counted);
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral(" ： 1"))) << window.windowTitle().toStdString();
}

// 迷惑 shows the count of the held list from the start, as the boxes do.
TEST_F(MailboxWindowFixture, TheJunkNodeIsCountedAtTheLoad) {
    Table held;
    AllDEF::SetTableColumns(TableKinds::kMeiwaku, held);
    for (int i = 0; i < 2; ++i) held.addRow(QStringLiteral("spam"));
    // The table registered until now is remembered and put back at the end, so the guard restores
    // the earlier state instead of clearing it.
    Table* former = TableList(MailBoxes::kSpam);
    RegisterTable(MailBoxes::kSpam, &held);
    const std::shared_ptr<void> back(nullptr, [former](void*) { RegisterTable(MailBoxes::kSpam, former); });
    // The held list has to be registered before the load, which is when the node is counted. The
    // caption is checked right after, with no events run and no node opened.
    window.form().Load(0);
    const FolderTree& tree = window.folders().tree();
    EXPECT_EQ(tree.text(tree.fixedIndex(FixedNodes::kJunk)), QStringLiteral("迷惑[2]"));
}

}  // namespace
