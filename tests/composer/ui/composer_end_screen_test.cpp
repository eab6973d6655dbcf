// The main program's "Q" reaches the real composer while the compose
// window's attach dialog is open on the screen: the dialog goes, what the
// family typed is kept as a memo, and the composer ends with status 0.
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/support/companion_screen.h"
#include "tests/support/station_process.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

namespace {

TEST(ComposerOnADisplay, QWhileADialogIsOpenKeepsTheMemoAndEndsCleanly) {
    if (const QString missing = kivotest::CompanionScreen::Missing(); !missing.isEmpty()) GTEST_SKIP() << missing.toStdString();
    kivotest::CompanionScreen display;
    ASSERT_TRUE(display.ready());
    kivotest::XScreen& screen = display.screen();
    kivotest::MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    kivotest::StationProcess composer;
    ASSERT_TRUE(kivotest::CompanionScreen::Start(main, composer, QStringLiteral("QOR_MailS"), SlotMailS));
    CompanionRecord record;
    record.Mode = 0;
    record.ToText = QStringLiteral("hanako@example.jp");
    record.SenderAddress = QStringLiteral("taro@example.jp");
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, QOR_Module::CompanionRecordMake(ChannelWord::Send, record), SlotMailS));
    const xcb_window_t window = display.waitFor(QStringLiteral("新規作成"), 60000);
    ASSERT_NE(window, 0u) << "no compose window; the screen has: " << display.titles()
                          << composer.standardError().toStdString();
    ASSERT_TRUE(screen.activate(window));
    QRect caret;
    ASSERT_TRUE(screen.waitForCaret(window, 120000, &caret)) << "the compose window takes no keys";
    // Something typed where the window puts the caret first; it shows on
    // the caret's line (the tool bar changes by itself meanwhile).
    const QRect line = QRect(caret.topLeft(), QSize(200, caret.height())) & screen.whole();
    const QImage before = screen.pixels(line);
    for (quint32 key : {XK_k, XK_y, XK_o, XK_u})
        ASSERT_TRUE(screen.key(key));
    ASSERT_TRUE(screen.waitForTyped(line, before)) << "the keys do not show";

    // 添付ﾌｧｲﾙ(&T) → 追加(&A).
    const xcb_window_t menu = screen.openMenu(window, XK_t, {XK_Alt_L});
    ASSERT_NE(menu, 0u) << "the attachment menu did not open";
    ASSERT_TRUE(screen.menuKey(menu, XK_a));
    const xcb_window_t dialog = display.waitFor(QStringLiteral("添付ファイルの追加"));
    ASSERT_NE(dialog, 0u) << "no attach dialog; the screen has: " << display.titles();
    ASSERT_FALSE(screen.shownPlace(dialog).isEmpty()) << "the attach dialog is not drawn";
    display.shot(0, QStringLiteral("composer-q-with-the-attach-dialog.png"));
    kivotest::CompanionScreen::EndsCleanlyOnQ(main, composer, SlotMailS, display.titles());
    EXPECT_EQ(main.lines[SlotMailS].filter(QRegularExpression(QStringLiteral("^SendMail\t6\t"))).size(), 1)
        << "the memo; the composer sent: " << main.lines[SlotMailS].join(" | ").toStdString();
}

}  // namespace
