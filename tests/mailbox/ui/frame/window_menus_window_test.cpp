// The mailbox window's fixed menus and its search, in-process: the menu bar
// in order, the File menu's enabling as it opens, the View toggles, the help
// and version boxes, the packed-months entry, and the search by column (F3,
// Shift+F3), by tree and into the pop-up's hit list; files dropped from the
// desktop on the main list.
#include "foundation/settings/settings_names.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/ui/msg_form.h"
#include "foundation/ui/text_print.h"
#include "mailbox/frame/tree_form_settings.h"
#include "mailbox/menus/window_menus.h"
#include "mailbox/search/mail_search.h"
#include "mailbox/ui/frame/tree_form_window.h"
#include "mailbox/ui/toolbar/tree_toolbar_bar.h"
#include "maillib/companions/main_options.h"
#include "proxy/core/work_lock.h"
#include "settings/mailchk/mailchk_dialog.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"
#include "store/tree/node_keys.h"
#include "tests/maillib/regist/station_boxes.h"
#include "tests/store/store_ports_scope.h"
#include "tests/support/modal_driver.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QUrl>
#include <QMenuBar>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// An owner id other than 0, the one the fixture passes to WorkLockFree. The File menu test takes
// the work lock under it to stand for work already running.
constexpr qint32 kOtherWorkOwner = 0x1234;

// Entries 0 and 2 hold "taro" in different case and 1 and 3 do not hold it at all. The search
// tests count on exactly these two hits, so a changed address here changes their expected rows and
// counts.
const char* const kMenuSenders[] = {"Taro@example.jp", "hanako@example.jp", "TARO.second@example.jp",
                                    "jiro@example.jp"};

// Builds a mailbox window over four unread mails in 受信. Members are built in the order they are
// declared and before the constructor body runs: the boxes and the settings folder must stand
// before the window, and the ports need the window's form. Destruction runs the other way, so the
// ports go before the window and the window before its settings folder.
class WindowMenusFixture : public ::testing::Test {
protected:
    WindowMenusFixture() {
        // The ending flag and the work lock belong to the process, not to the window, so whatever
        // an earlier test left in them is put back before the form loads.
        MainRun::State().endingFlag = 0;
        ProxyModule::WorkLockReset();
        ProxyModule::WorkLockFree(0);
        // Mail i gets the id WM(i + 1) and the day 4 - i: WM1 is dated 2026/12/04 and WM4
        // 2026/12/01. Row 1 of the box is thus the newest mail.
        for (int i = 0; i < 4; ++i) {
            Table& receive = boxes.box(MailBoxes::kReceive);
            const QString msid = QStringLiteral("WM%1").arg(i + 1);
            const int row = receive.addRow(QStringLiteral("mail %1").arg(i + 1));
            receive.setCell(row, MailRow::kMessageId, msid);
            receive.setCell(row, MailRow::kFrom, QString::fromLatin1(kMenuSenders[i]));
            // Oldest first in the list, which is sorted newest first.
            receive.setCell(row, MailRow::kDate, QStringLiteral("2026/12/0%1 10:00:00").arg(4 - i));
            // The unread mark. The F3 test reads it back from row 1 to prove that showing a hit
            // leaves it alone.
            receive.setCell(row, MailRow::kLastAccess, QStringLiteral("未開封"));
            // The file's name is the row's message id, which ties the row to its mail text. The
            // text has no HTML part, and the mail view test relies on that.
            boxes.folder().put(QStringLiteral("受信/") + msid, "Subject: m\r\n\r\nbody\r\n");
        }
        // Loaded only now, after the rows and files are in place, so that the list filled below
        // has the four mails to show.
        window.form().Load(0);
        // The list the load leaves to fill, filled as the window's first show fills it.
        window.form().ShownListFill();
        QDir().mkpath(WorkFolder());
    }
    // This body runs while the window still exists; the members are destroyed after it. A lock
    // taken by a test that stopped early at an ASSERT is cleared here too.
    ~WindowMenusFixture() override {
        ProxyModule::WorkLockReset();
        MainRun::State().endingFlag = 0;
    }

    // Gives a menu as a list of texts with "-" for each separator, so that one comparison covers
    // wording, order and grouping together.
    static QStringList captions(QMenu* menu) {
        QStringList out;
        for (QAction* action : menu->actions()) out << (action->isSeparator() ? QStringLiteral("-") : action->text());
        return out;
    }
    // Finds a menu entry by its object name, not its caption, at any depth below the window. The
    // callers use the result without a null check, so the name has to exist.
    QAction* entry(const QString& name) { return window.findChild<QAction*>(name); }
    // The row of the shown list whose sender is that of mail i (0-based).
    int rowOfSender(int i) const {
        // The window is const inside this const method, and the cast is there only to call
        // shownList(); the list is just read.
        const Table& shown = *const_cast<TreeFormWindow&>(window).shownList();
        // Table rows count from 1 up to and including rowCount(), which leaves 0 free to mean that
        // no row matched.
        for (int r = 1; r <= shown.rowCount(); ++r)
            if (shown.cell(r, MailRow::kFrom) == QString::fromLatin1(kMenuSenders[i])) return r;
        return 0;
    }
    // Picks the search target by the data stored with the combo's item, so callers pass a MailRow
    // column or MailSearch::kTreeItem and not a position. The text is only put in the field; the
    // search starts with pressF3 or FindStart.
    void chooseTarget(int item, const QString& text) {
        QComboBox* items = window.toolbarBar()->itemCombo();
        items->setCurrentIndex(items->findData(item));
        window.toolbarBar()->findCombo()->setEditText(text);
    }
    // sendEvent delivers straight to the window and returns when the event has been handled. The
    // test therefore needs neither keyboard focus nor an event loop, and can read the search
    // position on the next line.
    void pressF3(Qt::KeyboardModifiers modifiers) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F3, modifiers);
        QCoreApplication::sendEvent(&window, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_F3, modifiers);
        QCoreApplication::sendEvent(&window, &release);
    }

    kivotest::StationBoxes boxes;
    // The window's settings of a test of its own, made before the window.
    QTemporaryDir settingsDir;
    kivotest::ScopedEnvironment settingsEnv{"KIVO_SETTINGS_DIR"};
    // The comma expression makes the set() call part of member initialisation, ahead of the window
    // below. In the constructor body it would come too late, as the window is already built by
    // then. The bool's own value is not used.
    bool settingsOwn = (settingsEnv.set(settingsDir.path()), true);
    TreeFormWindow window;
    // Points the store's window port at this window's form. It must stay declared after the
    // window, whose form it takes the address of.
    kivotest::StorePortsScope ports{[this](StorePorts& p) { p.window = &window.form(); }};
};

// Compares whole caption lists, so an entry that is added, dropped, moved or reworded, even only
// in its shortcut letter, fails here.
TEST_F(WindowMenusFixture, TheMenuBarAndTheFixedMenusStandInTheirOrder) {
    QStringList bar;
    for (QAction* action : window.menuBar()->actions()) bar << action->text();
    EXPECT_EQ(bar, (QStringList{QStringLiteral("ﾌｧｲﾙ(&F)"), QStringLiteral("ﾂﾘｰ操作(&A)"),
                                QStringLiteral("ﾘｽﾄ操作(&D)"), QStringLiteral("ｻﾌﾞﾒﾆｭ-(&N)"),
                                QStringLiteral("ﾁｬｰﾄ(&C)"), QStringLiteral("表示(&W)"), QStringLiteral("ﾍﾙﾌﾟ(&H)")}));
    EXPECT_EQ(captions(window.fileMenu()),
              (QStringList{QStringLiteral("更新(&R)"), QStringLiteral("ﾒｰﾙ自動振分(&D)"), QStringLiteral("設定(&M)"),
                           QStringLiteral("-"), QStringLiteral("ｱｶｳﾝﾄ新規登録(&A)"),
                           QStringLiteral("ﾕｰｻﾞｰ新規登録(&U)"), QStringLiteral("ｸﾞﾙｰﾌﾟ新規作成(&G)"),
                           QStringLiteral("ﾒｰﾗｰ登録(&M)"), QStringLiteral("新規メール作成(&N)"), QStringLiteral("-"),
                           QStringLiteral("ﾒｰﾙ受信(&P)"), QStringLiteral("ﾒｰﾙ送信(&S)"),
                           QStringLiteral("伝言板アクセス(&B)"), QStringLiteral("-"), QStringLiteral("ｲﾝﾎﾟｰﾄ(&I)"),
                           QStringLiteral("印刷(&P)"), QStringLiteral("-"), QStringLiteral("なんかへん(&R)"),
                           QStringLiteral("-"), QStringLiteral("終了(&X)")}));
    EXPECT_EQ(captions(window.findChild<QMenu*>(QStringLiteral("M_F_I"))),
              (QStringList{QStringLiteral("ﾒｰﾙ(&M)"), QStringLiteral("友達帳(PostPet形式)(&T)"),
                           QStringLiteral("ｱﾄﾞﾚｽ帳(CSV形式)(&A)"), QStringLiteral("ﾒｰﾗｰ(Pexo形式)(&P)")}));
    EXPECT_EQ(captions(window.viewMenu()),
              (QStringList{QStringLiteral("大きいｱｲｺﾝ(&L)"), QStringLiteral("一覧(&L)"), QStringLiteral("詳細(&D)"),
                           QStringLiteral("-"), QStringLiteral("表示ｽﾋﾟｰﾄﾞ優先"),
                           QStringLiteral("圧縮/削除予定ﾒｰﾙも含めて表示"), QStringLiteral("検索結果画面表示"),
                           QStringLiteral("-"), QStringLiteral("ﾂｰﾙﾊﾞｰ表示(&T)"),
                           QStringLiteral("ｽﾃｰﾀｽﾊﾞｰ表示(&S)")}));
    EXPECT_EQ(captions(window.helpMenu()),
              (QStringList{QStringLiteral("目次(&C)"), QStringLiteral("ﾍﾙﾌﾟの使い方(&U)"), QStringLiteral("-"),
                           QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)")}));
    // The first four entries are skipped and not checked here; the comparison starts at the
    // separator, which has index 4.
    EXPECT_EQ(captions(window.treeMenu()).mid(4),
              (QStringList{QStringLiteral("-"), QStringLiteral("ﾒｰﾙ表示範囲(&A)"), QStringLiteral("圧縮表示範囲(&P)")}));
    // With a fresh settings folder both bars start out shown, so both of their entries start
    // checked.
    EXPECT_TRUE(entry(QStringLiteral("M_H_TSB0"))->isChecked());
    EXPECT_TRUE(entry(QStringLiteral("M_H_TSB1"))->isChecked());
}

// Opens the File menu in five situations. Receiving needs the work lock free, sending needs that
// and a row in the send box, and printing depends on the opened node alone.
TEST_F(WindowMenusFixture, TheFileMenuFollowsTheWorkTokenTheSendBoxAndTheShownList) {
    struct Case {
        bool tokenHeld;
        int sendRows;
        int fixedNode;
        bool receive, send, print;
    };
    // In the first case the send box has a row, so only the held lock can be what turns sending
    // off. The third case has the same row with the lock free, and sending is on.
    const Case cases[] = {{true, 1, FixedNodes::kReceive, false, false, true},
                          {false, 0, FixedNodes::kReceive, true, false, true},
                          {false, 1, FixedNodes::kReceive, true, true, true},
                          {false, 0, FixedNodes::kAccountSettings, true, false, false},
                          {false, 0, FixedNodes::kMemo, true, false, false}};
    for (const Case& c : cases) {
        Table& send = boxes.box(MailBoxes::kSend);
        // The box outlives the pass, so it is emptied before the case's own rows go in.
        send.clearRows();
        for (int i = 0; i < c.sendRows; ++i) send.addRow(QStringLiteral("out"));
        // fixedIndex turns the constant for a fixed node into its index in the tree, which is what
        // nodeOpen takes.
        window.nodeOpen(window.folders().tree().fixedIndex(c.fixedNode));
        if (c.tokenHeld) {
            // Here -1 is the answer for a lock that was obtained. Without it the case would not
            // test a held lock, so the test stops.
            ASSERT_EQ(ProxyModule::WorkLockGet(kOtherWorkOwner), -1);
        }
        // The enabling is worked out as the menu opens, so this call has to come after the node,
        // the send box and the lock are set up.
        window.fileMenuOpen();
        EXPECT_EQ(entry(QStringLiteral("M_F_RECV"))->isEnabled(), c.receive) << c.fixedNode;
        EXPECT_EQ(entry(QStringLiteral("M_F_SEND"))->isEnabled(), c.send) << c.fixedNode;
        EXPECT_EQ(entry(QStringLiteral("M_F_Print"))->isEnabled(), c.print) << c.fixedNode;
        // Frees the lock again; otherwise the next case, which expects receiving to be on, would
        // still find it held.
        ProxyModule::WorkLockReset();
        ProxyModule::WorkLockFree(0);
    }
}

// The text, source and HTML buttons show the shown mail's view: one down,
// HTML off for a mail without a page; a change of the mail's view, or a
// delete, leaves the list's LARGE/LIST/DETAIL buttons as they were.
TEST_F(WindowMenusFixture, TheMailViewButtonsShowTheMailsView) {
    TreeToolbar& bar = window.toolbar();
    const auto pressed = [&bar](const char* key) { return bar.button(bar.positionOfKey(QLatin1String(key))).pressed; };
    const auto enabled = [&bar](const char* key) { return bar.button(bar.positionOfKey(QLatin1String(key))).enabled; };
    // Puts the list in its detail view first, which gives the DETAIL, LARGE and LIST checks
    // further down a known starting point.
    entry(QStringLiteral("M_H_View2"))->trigger();
    window.rowShow(1);
    EXPECT_TRUE(pressed("MAILTEXT"));
    EXPECT_FALSE(pressed("MAILSRC"));
    EXPECT_FALSE(pressed("MAILHTML"));
    EXPECT_TRUE(enabled("MAILTEXT"));
    EXPECT_TRUE(enabled("MAILSRC"));
    EXPECT_FALSE(enabled("MAILHTML")) << "a text mail has no page";
    struct Case {
        const char* clicked;
        const char* down;
    };
    // The clicks build on each other. MAILSRC moves the pressed state away from MAILTEXT, the
    // second click brings it back, and the click on MAILHTML, which is off for this mail, must
    // leave MAILTEXT down.
    for (const Case& c : {Case{"MAILSRC", "MAILSRC"}, Case{"MAILTEXT", "MAILTEXT"}, Case{"MAILHTML", "MAILTEXT"}}) {
        SCOPED_TRACE(c.clicked);
        bar.ButtonClick(bar.positionOfKey(QLatin1String(c.clicked)), true);
        // All three buttons are compared with the expected one, so a second button staying down
        // fails just as a wrong one does.
        for (const char* key : {"MAILTEXT", "MAILSRC", "MAILHTML"})
            EXPECT_EQ(pressed(key), qstrcmp(key, c.down) == 0) << key;
        EXPECT_TRUE(pressed("DETAIL"));
        EXPECT_FALSE(pressed("LARGE"));
        EXPECT_FALSE(pressed("LIST"));
    }
    // MenuIndex translates the delete command into the entry index that listMenuChosen expects.
    // The box then drops from four rows to three.
    window.listMenuChosen(window.menus().MenuIndex(ListCommand::MailDelete));
    EXPECT_EQ(boxes.box(MailBoxes::kReceive).rowCount(), 3);
    EXPECT_TRUE(pressed("DETAIL"));
    EXPECT_FALSE(pressed("LARGE")) << "the delete pressed the list's view group";
    EXPECT_FALSE(pressed("LIST"));
}

// File›印刷 prints the shown mail through the print dialog; on this machine
// without a printer it says so, and the print button is on again after.
TEST_F(WindowMenusFixture, ThePrintEntryPrintsTheShownMailOrSaysWhyNot) {
    // With a printer present the "no printer" message would not come up, so the test is skipped
    // there.
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this machine has a printer";
    window.rowShow(1);
    QString told;
    // Set up before the trigger, because the message box holds up the triggering call until it is
    // closed. An ASSERT in the lambda leaves only the lambda; told then stays empty and the
    // comparison after the trigger fails as well.
    kivotest::OnNextModal([&](QWidget* box) {
        auto* form = qobject_cast<MsgForm*>(box);
        ASSERT_NE(form, nullptr) << box->metaObject()->className();
        told = form->message();
        form->MsgButtons().at(0)->click();
    });
    // Opening the menu brings the entry's enabled state up to date for the mail now shown.
    window.fileMenuOpen();
    ASSERT_TRUE(entry(QStringLiteral("M_F_Print"))->isEnabled());
    entry(QStringLiteral("M_F_Print"))->trigger();
    EXPECT_EQ(told, CommonModule::kNoPrinterText);
    EXPECT_TRUE(window.toolbar().button(window.toolbar().kept(ToolKept::kPrint)).enabled);
}

TEST_F(WindowMenusFixture, TheViewEntriesSetTheListViewTheFlagsAndTheBars) {
    entry(QStringLiteral("M_H_View1"))->trigger();
    EXPECT_FALSE(entry(QStringLiteral("M_H_View0"))->isChecked());
    EXPECT_TRUE(entry(QStringLiteral("M_H_View1"))->isChecked());
    EXPECT_FALSE(entry(QStringLiteral("M_H_View2"))->isChecked());
    // Two numberings meet here. The window counts the menu entries 0, 1, 2, while the list uses 0
    // for large icons, 2 for list and 3 for detail. The list entry is therefore 1 here and 2 in
    // the list's own viewMode().
    EXPECT_EQ(window.listViewMode(), 1);
    EXPECT_TRUE(window.toolbar().button(window.toolbar().positionOfKey(QStringLiteral("LIST"))).pressed);
    // The list itself changes its view, from the menu and from the buttons.
    EXPECT_EQ(window.shownList()->viewMode(), 2);
    EXPECT_TRUE(window.listView()->horizontalHeader()->isHidden());
    // DETAIL is reached once from LARGE and once from LIST, so the header is seen to come back
    // after each of the other views.
    const std::pair<const char*, int> buttons[] = {{"LARGE", 0}, {"DETAIL", 3}, {"LIST", 2}, {"DETAIL", 3}};
    for (const auto& [key, shown] : buttons) {
        SCOPED_TRACE(key);
        window.toolbar().ButtonClick(window.toolbar().positionOfKey(QLatin1String(key)), true);
        EXPECT_EQ(window.shownList()->viewMode(), shown);
        EXPECT_EQ(window.listView()->horizontalHeader()->isHidden(), shown != 3);
        // ViewModeOfStored turns the list's number back into the menu's: 3 gives 2, so M_H_View2
        // has to be checked.
        EXPECT_TRUE(entry(QStringLiteral("M_H_View%1").arg(TreeFormStore::ViewModeOfStored(shown)))->isChecked());
    }

    // The packed-mail flag refills a list under 受信済, not 受信.
    const bool packedBefore = MainOptions::Current().packedShown;
    Table& received = boxes.box(MailBoxes::kReceived);
    window.nodeOpen(window.folders().tree().fixedIndex(FixedNodes::kReceived));
    const int shownBefore = window.shownList()->rowCount();
    // Added to the box after its node was opened, so the shown list does not have it yet. The one
    // extra row after the trigger can only come from a refill.
    const int row = received.addRow(QStringLiteral("arrived meanwhile"));
    received.setCell(row, MailRow::kMessageId, QStringLiteral("WM-LATE"));
    entry(QStringLiteral("M_H_PressHyouji"))->trigger();
    EXPECT_NE(MainOptions::Current().packedShown, packedBefore);
    EXPECT_EQ(window.shownList()->rowCount(), shownBefore + 1) << "refilled";
    window.nodeOpen(window.folders().tree().fixedIndex(FixedNodes::kReceive));
    const int receiveShown = window.shownList()->rowCount();
    // The same trick for 受信: the new row stays out of the shown list as long as nothing refills
    // it.
    boxes.box(MailBoxes::kReceive).addRow(QStringLiteral("not shown yet"));
    entry(QStringLiteral("M_H_PressHyouji"))->trigger();
    EXPECT_EQ(window.shownList()->rowCount(), receiveShown) << "受信 is not refilled";
    window.viewMenuOpen();
    // The flag was switched twice, once under each node, so it is back at its first value. The
    // entry's check mark is compared after viewMenuOpen, which runs as the menu opens.
    EXPECT_EQ(entry(QStringLiteral("M_H_PressHyouji"))->isChecked(), packedBefore);

    // The find-out flag changes nothing else.
    entry(QStringLiteral("M_H_FindOut"))->trigger();
    EXPECT_TRUE(window.form().settings().findOutWindowMode);
    EXPECT_TRUE(entry(QStringLiteral("M_H_FindOut"))->isChecked());

    // Hiding the status bar and showing it again gives the same layout.
    window.show();
    const QPointF laidOut = window.splitterPosition();
    entry(QStringLiteral("M_H_TSB1"))->trigger();
    EXPECT_FALSE(window.statusBar()->isVisible());
    EXPECT_FALSE(entry(QStringLiteral("M_H_TSB1"))->isChecked());
    entry(QStringLiteral("M_H_TSB1"))->trigger();
    EXPECT_TRUE(window.statusBar()->isVisible());
    EXPECT_EQ(window.splitterPosition(), laidOut);
}

TEST_F(WindowMenusFixture, TheSettingsEntryAndButtonReopenThePageLastClosed) {
    // The opener's tag is the page + 1 the dialog left (0: never closed,
    // modeless); page 0 left reopens modal on page 0.
    QList<int> tags;
    // A second scope on top of the fixture's own replaces the settings dialog with a recorder. The
    // lambda keeps a reference to tags, which is therefore declared first.
    kivotest::StorePortsScope show{[&tags](StorePorts& p) { p.mailchkFormShow = [&tags](int tag) { tags << tag; }; }};
    TreeToolbar& bar = window.toolbar();
    const int setting = bar.positionOfKey(QStringLiteral("SETTING"));
    // Button positions count from 1, so a value above 0 means the button was found.
    ASSERT_GT(setting, 0);
    // ReopenPage is shared by the whole process. Its value is kept here and put back after the
    // loop so that later tests do not inherit the last one tried.
    const int before = MailchkState::ReopenPage;
    // Each value is used twice, first by the menu entry and then by the button, which is why the
    // expected tags come in pairs: 0, 0, 1, 1, 3, 3.
    for (int reopen : {0, 1, 3}) {
        MailchkState::ReopenPage = reopen;
        entry(QStringLiteral("M_F_Set"))->trigger();
        bar.ButtonClick(setting, false);
    }
    MailchkState::ReopenPage = before;
    EXPECT_EQ(tags, (QList<int>{0, 0, 1, 1, 3, 3}));
}

TEST_F(WindowMenusFixture, HelpWithoutItsFileAndVersionWithoutItsToolShowTheirTexts) {
    struct Case {
        const char* entryName;
        QString text;
    };
    // For the version box only a fragment is compared, which leaves the program name and the
    // numbers around it open.
    const Case cases[] = {{"M_Help_Out0", WindowMenus::kNoHelpText},
                          {"M_Help_Out1", WindowMenus::kNoHelpText},
                          {"M_Help_Ver", QStringLiteral("のバージョン")}};
    for (const Case& c : cases) {
        QString shown;
        // Set up again in each pass, since one call covers only the next box.
        kivotest::OnNextModal([&shown](QWidget* box) {
            auto* form = qobject_cast<MsgForm*>(box);
            ASSERT_NE(form, nullptr);
            shown = form->message();
            form->MsgButtons().at(0)->click();
        });
        entry(QString::fromLatin1(c.entryName))->trigger();
        EXPECT_TRUE(shown.contains(c.text)) << c.entryName << ": " << shown.toStdString();
        // An ASCII full stop would show that a version number got through without being widened;
        // the full-width "．" does not count as one.
        EXPECT_FALSE(shown.contains(u'.')) << "full-width throughout: " << shown.toStdString();
    }
}

// A plain TEST without the fixture, as both functions are static and need no window.
TEST(WindowMenuTexts, TheVersionTextIsFullWidth) {
    EXPECT_EQ(WindowMenus::VersionText(QStringLiteral("KivoMail"), 1, 2, 30),
              QStringLiteral("ＫｉｖｏＭａｉｌのバージョン　１．２．３０"));
    // A half-width kana and its separate voicing mark join into one character: "ｶﾞ" becomes "ガ"
    // and "ﾄﾞ" becomes "ド". The eight characters passed in come out as six, with the space widened
    // too.
    EXPECT_EQ(WindowMenus::FullWidth(QStringLiteral("ｶﾞｲﾄﾞ ok")), QStringLiteral("ガイド　ｏｋ"));
}

// Cuts the packed months from 12 to 3 and then to 1. The second month survives the first cut and
// the third is lost in the second, which covers both outcomes for the month on show.
TEST_F(WindowMenusFixture, PackedMonthsKeepTheShownMonthWhenItStaysElseEmptyTheList) {
    FolderTree& tree = window.folders().tree();
    const int packed = tree.fixedIndex(FixedNodes::kPacked);
    ASSERT_EQ(tree.children(packed), 12);
    int second = tree.child(packed);
    second = tree.next(second);
    // The key is kept rather than the index, because it still identifies the month after the
    // children have been replaced.
    const QString secondKey = tree.key(second);
    window.nodeOpen(second);
    window.PackedMonthsSet(3);
    EXPECT_EQ(tree.children(packed), 3);
    EXPECT_EQ(tree.key(tree.selected()), secondKey) << "the month is there again";
    window.shownList()->addRow(QStringLiteral("left over"));
    int last = tree.child(packed);
    while (tree.next(last)) last = tree.next(last);
    window.nodeOpen(last);
    // Gives the list a row after the last month is opened, so that the count of 0 at the end shows
    // a real emptying and not a list that was empty anyway.
    window.shownList()->addRow(QStringLiteral("left over"));
    window.PackedMonthsSet(1);
    EXPECT_EQ(tree.children(packed), 1);
    EXPECT_EQ(window.shownList()->rowCount(), 0) << "the shown month is gone";
}

// F3 steps through the senders that hold "taro" in any case, newest first;
// Shift+F3 goes back; the next fill resets where the search stands.
TEST_F(WindowMenusFixture, F3AndShiftF3StepThroughTheHitsOfAColumn) {
    window.show();
    chooseTarget(MailRow::kFrom, QStringLiteral("taro"));
    std::vector<int> forward;
    // One press more than there are hits, so the third one has to wrap round to the first.
    for (int i = 0; i < 3; ++i) {
        pressF3(Qt::NoModifier);
        forward.push_back(window.listSearchPos());
    }
    const int first = rowOfSender(0);
    const int second = rowOfSender(2);
    // With the newest mail on top, senders 0 and 2 stand in rows 1 and 3, and the presses give 1,
    // 3, 1. Using min and max keeps the check right for the opposite sort order too.
    EXPECT_EQ(forward, (std::vector<int>{std::min(first, second), std::max(first, second), std::min(first, second)}));
    EXPECT_EQ(window.shownMailPath(),
              MailBoxPath(MailBoxes::kReceive) + window.shownList()->cell(forward.back(), MailRow::kMessageId));
    // The search stands on the upper hit, so going back wraps round to the lower one.
    pressF3(Qt::ShiftModifier);
    EXPECT_EQ(window.listSearchPos(), std::max(first, second));
    // Row 1 of the box is WM1, sent by sender 0, so it is one of the mails the presses have shown.
    EXPECT_EQ(boxes.box(MailBoxes::kReceive).cell(1, MailRow::kLastAccess), QStringLiteral("未開封"))
        << "a hit is shown without stamping it read";
    window.nodeOpen(window.folders().tree().fixedIndex(FixedNodes::kReceive));
    EXPECT_EQ(window.listSearchPos(), 0);
    // An empty field does nothing.
    chooseTarget(MailRow::kFrom, QString());
    pressF3(Qt::NoModifier);
    EXPECT_EQ(window.listSearchPos(), 0);

    // The history is stored as the window writes it.
    chooseTarget(MailRow::kFrom, QStringLiteral("ABC"));
    pressF3(Qt::NoModifier);
    window.form().SettingsSave();
    EXPECT_EQ(SettingsStore::GetSetting(SettingsNames::kAppOstrel, TreeFormStore::kSection,
                                        SettingsNames::kKeyFindHistory, QString()),
              QStringLiteral("ABC;taro;"));
}

// With the tree as target the text is matched against the nodes, and the hit is opened as the
// form's shown node.
TEST_F(WindowMenusFixture, TheTreeTargetOpensTheNextMatchingNode) {
    chooseTarget(MailSearch::kTreeItem, QStringLiteral("メモ帳"));
    window.FindStart();
    EXPECT_EQ(window.form().shownNode(), window.folders().tree().fixedIndex(FixedNodes::kMemo));
}

// With the find-out window on, a box list's hits go to the pop-up's file;
// a list of no box jumps instead.
TEST_F(WindowMenusFixture, CollectModeWritesTheHitsOfABoxList) {
    // Set directly in the form's settings, which is the same flag the M_H_FindOut entry switches.
    // It has to be on before FindStart.
    window.form().settings().findOutWindowMode = true;
    chooseTarget(MailRow::kFrom, QStringLiteral("TARO"));
    window.FindStart();
    Table hits;
    // The columns are laid down before the file is loaded into the table. The two rows expected
    // are the mails of senders 0 and 2, found although the search text is all capitals.
    AllDEF::SetTableColumns(TableKinds::kMailView, hits);
    LVBaseModule::LoadTableFile(hits, MailSearch::FindOutListPath(), 100, 0);
    EXPECT_EQ(hits.rowCount(), 2);
    EXPECT_TRUE(window.shownMailPath().isEmpty()) << "collecting shows no mail";
}

// A drop of desktop files on 受信's list asks whether to import them.
TEST_F(WindowMenusFixture, FilesDroppedOnTheMainListAreOfferedForImport) {
    boxes.folder().put(QStringLiteral("desktop/a.eml"), "Subject: a\r\n\r\nbody\r\n");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(boxes.folder().file(QStringLiteral("desktop/a.eml")))});
    QString asked;
    // Set up before the drop is sent, because sendEvent does not return until the question has
    // been answered. The box's last button closes it.
    kivotest::OnNextModal([&asked](QWidget* box) {
        auto* form = qobject_cast<MsgForm*>(box);
        ASSERT_NE(form, nullptr);
        asked = form->message();
        form->MsgButtons().last()->click();
    });
    window.show();
    // In a Qt item view the viewport is the widget that receives drag and drop events, so they are
    // sent there and not to the view.
    QWidget* viewport = window.listView()->viewport();
    // The events only point to the mime data and do not own it, so data has to live until the drop
    // has been handled.
    QDragEnterEvent enter(QPoint(4, 4), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted()) << "the list takes desktop files";
    QDropEvent drop(QPointF(4, 4), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    EXPECT_TRUE(asked.contains(QStringLiteral("インポートしますか"))) << asked.toStdString();
}

}  // namespace
