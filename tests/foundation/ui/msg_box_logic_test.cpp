/*
 * Checks the rules of the message boxes without opening one: the default button, the time-out, key
 * lookup, layout, and the ready-made sets of buttons. MsgOutOptions builds the options, and
 * MsgBoxLogic's functions work on them or on bare numbers. Button numbers in the options count
 * from 1, while key lookup gives an index from 0, or -1 for no match.
 */
#include "foundation/ui/msg_box_logic.h"
#include "foundation/ui/msg_box_texts.h"
#include "foundation/ui/msg_out_options.h"

#include <gtest/gtest.h>

namespace {

QStringList captions(const MsgBoxOptions& o) {
    QStringList out;
    for (const MsgButtonSpec& b : o.buttons()) out << b.caption;
    return out;
}

QList<int> values(const MsgBoxOptions& o) {
    QList<int> out;
    for (const MsgButtonSpec& b : o.buttons()) out << b.value;
    return out;
}

TEST(MsgBoxLogic, DefaultButtonOutOfRangeActsAsFirst) {
    struct Case {
        // A number out of range goes to the first button, not the nearest: 3 of 2 gives 1, not 2.
        int given, count, expected;
    } cases[] = {{0, 2, 1}, {-1, 2, 1}, {3, 2, 1}, {2, 2, 2}, {1, 1, 1}, {4, 4, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(MsgBoxLogic::DefaultButtonMend(c.given, c.count), c.expected) << c.given << "/" << c.count;
}

TEST(MsgBoxLogic, TimeOutGivesTheDefaultButtonsValue) {
    // Button 2 of yes/no is No, with the value 7. The 9 set below is out of range, so the time-out
    // then gives button 1, Yes, with the value 6.
    MsgBoxOptions o = MsgOutOptions::YesNo(QStringLiteral("?"), 2, 1, 2, 10);
    EXPECT_EQ(MsgBoxLogic::TimeOutValue(o), 7);
    o.cDefaultButtonSet(9);
    EXPECT_EQ(MsgBoxLogic::TimeOutValue(o), 6);
}

TEST(MsgBoxLogic, TimeOutOfTenRunsOutOnTheEleventhTick) {
    MsgBoxLogic::TimeOutCount count(10);
    // Ten ticks pass without running out, so a time-out of n needs n + 1 ticks.
    for (int tick = 1; tick <= 10; ++tick) EXPECT_FALSE(count.tick()) << tick;
    EXPECT_TRUE(count.tick());
}

TEST(MsgBoxLogic, KeysFindButtonsByTheLetterInParentheses) {
    const MsgBoxOptions o = MsgOutOptions::RunSkip(QStringLiteral("?"), 1, 0, 2, 0);
    // The case of the key does not matter. A letter that no caption holds gives -1, and so does
    // the parenthesis itself.
    struct Case {
        char key;
        int index;
    } cases[] = {{'A', 0}, {'E', 1}, {'S', 2}, {'C', 3}, {'a', 0}, {'Y', -1}, {'(', -1}};
    for (const Case& c : cases)
        EXPECT_EQ(MsgBoxLogic::ButtonIndexForKey(o.buttons(), QChar(c.key)), c.index) << c.key;
}

TEST(MsgBoxLogic, ButtonRowWiderThanTextSetsTheWidth) {
    // Captions of 30 become buttons of 60 (the least), 20 apart: a row of 140.
    const auto wide = MsgBoxLogic::ComputeLayout(40, 12, {30, 30});
    // The row of 140 plus margins of 25 on both sides gives 190. The buttons start at 25 and at 25
    // + 60 + 20 = 105, and the text of 40 is centred at (190 - 40) / 2 = 75.
    EXPECT_EQ(wide.contentWidth, 190);
    EXPECT_EQ(wide.buttonWidths, (QList<int>{60, 60}));
    EXPECT_EQ(wide.buttonLefts, (QList<int>{25, 105}));
    EXPECT_EQ(wide.messageLeft, 75);
    EXPECT_EQ(wide.buttonsTop, 47);
    EXPECT_EQ(wide.innerHeight, 47 + 25 + 30);

    const auto textWide = MsgBoxLogic::ComputeLayout(301, 30, {100});
    // Here the text sets the width: 301 + 50 = 351. The caption of 100 makes a button of 112,
    // centred at 119.5, which rounds up to 120.
    EXPECT_EQ(textWide.contentWidth, 351);
    EXPECT_EQ(textWide.messageLeft, 25);
    EXPECT_EQ(textWide.buttonLefts, QList<int>{120});  // (351 - 112) / 2 rounded
}

// The message's room: the work area less the box's margins, its buttons
// and the window manager's frame; never less than a small box's.
TEST(MsgBoxLogic, MessageRoomLeavesTheBoxAndItsFrameOnTheScreen) {
    struct Case {
        QSize work;
        QSize room;
    };
    // The last case would leave 34 by -30, so the least room of 200 by 60 takes over.
    const Case cases[] = {
        {{1280, 800}, {1280 - 50 - 16, 800 - 35 - 25 - 30 - 40}},
        {{800, 600}, {800 - 50 - 16, 600 - 35 - 25 - 30 - 40}},
        {{100, 100}, {200, 60}},
    };
    for (const Case& c : cases) EXPECT_EQ(MsgBoxLogic::MessageRoom(c.work), c.room) << c.work.width();
}

TEST(MsgBoxLogic, IconsOutsideTheListShowNone) {
    // Icons 1 to 5 stand for themselves, and a number outside them becomes 0, no icon.
    const int cases[][2] = {{0, 0}, {1, 1}, {5, 5}, {6, 0}, {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(MsgBoxLogic::IconPicture(c[0]), c[1]) << c[0];
}

TEST(MsgBoxLogic, AlignmentFlagsAlwaysBreakWords) {
    EXPECT_EQ(MsgBoxLogic::QtTextFlags(0), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop);
    EXPECT_EQ(MsgBoxLogic::QtTextFlags(1), Qt::TextWordWrap | Qt::AlignHCenter | Qt::AlignTop);
}

TEST(MsgOutOptions, ReadyMadeBoxes) {
    using namespace MsgBoxTexts;
    // One ready-made box and what its options must hold. A mode of -1 is what the boxes get whose
    // maker takes no mode.
    struct Case {
        const char* name;
        MsgBoxOptions options;
        QStringList captions;
        QList<int> values;
        QString title;
        int defaultButton, icon, mode;
    } cases[] = {
        {"MsgOk", MsgOutOptions::Ok(QStringLiteral("m"), 3, 15, 0), {kCaptionOk}, {1}, kDefaultTitle, 1, 3, 0},
        {"MsgYesNo", MsgOutOptions::YesNo(QStringLiteral("m"), 2, 1, 2, 0), {kCaptionYes, kCaptionNo}, {6, 7},
         kDefaultTitle, 2, 2, -1},
        {"MsgRunSkip", MsgOutOptions::RunSkip(QStringLiteral("m"), 1, 1, 3, 0),
         {kCaptionRunAll, kCaptionRun, kCaptionSkip, kCaptionCancel}, {5, 6, 3, 2}, kDefaultTitle, 1, 3, -1},
        {"MsgVerbSkip all", MsgOutOptions::VerbSkip(QStringLiteral("m"), 1, QStringLiteral("削除"), 0, 0),
         {kVerbAllPrefix + QStringLiteral("削除") + kVerbAllKey, QStringLiteral("削除") + kVerbKey, kCaptionSkip,
          kCaptionCancel},
         {5, 6, 3, 2}, QStringLiteral("削除") + kDefaultTitle, 2, 2, -1},
        {"MsgVerbSkip one", MsgOutOptions::VerbSkip(QStringLiteral("m"), 0, QStringLiteral("削除"), 0, 0),
         {QStringLiteral("削除") + kVerbKey, kCaptionCancel}, {6, 2}, QStringLiteral("削除") + kDefaultTitle, 1, 2, -1},
        {"MsgButtons",
         MsgOutOptions::Buttons(QStringLiteral("m"), 4, 0,
                                {QStringLiteral("保存"), kWordSkip, kWordCancel, QStringLiteral("別名")}),
         {QStringLiteral("保存"), kWordSkip, kWordCancel, QStringLiteral("別名")}, {11, 3, 2, 14}, kDefaultTitle, 1,
         2, -1},
    };
    // Both forms of VerbSkip default to the verb with the value 6: it is button 2 behind the "all"
    // button and button 1 without it. In a free list the skip and cancel words give 3 and 2, and
    // another caption gives 11 plus its index, so the fourth gives 14.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(captions(c.options), c.captions);
        EXPECT_EQ(values(c.options), c.values);
        EXPECT_EQ(c.options.title(), c.title);
        EXPECT_EQ(c.options.defaultButton(), c.defaultButton);
        EXPECT_EQ(c.options.icon(), c.icon);
        EXPECT_EQ(c.options.mode(), c.mode);
    }
}

TEST(MsgOutOptions, ListCaptionsMatchWordsWithoutCase) {
    // The word may stand anywhere in the caption, with other text before or after it. The English
    // word is no match, so it gets the value of its place, 11 + 2 = 13.
    EXPECT_EQ(MsgBoxLogic::ListButtonValue(QStringLiteral("ｷｬﾝｾﾙ(C)"), 0), 2);
    EXPECT_EQ(MsgBoxLogic::ListButtonValue(QStringLiteral("今回はｽｷｯﾌﾟ"), 5), 3);
    EXPECT_EQ(MsgBoxLogic::ListButtonValue(QStringLiteral("Cancel"), 2), 13);
}

TEST(MsgBoxOptions, SetterOutsideTheButtonCountIsIgnored) {
    // The count is set first, since it decides which places the setter accepts. With two buttons,
    // 3 and 0 are ignored, button 1 keeps the value 0 and button 2 takes 4.
    MsgBoxOptions o;
    o.cMsgChkCont(2);
    o.cMsgChkSet(3, QStringLiteral("x"), 9);
    o.cMsgChkSet(0, QStringLiteral("x"), 9);
    o.cMsgChkSet(2, QStringLiteral("b"), 4);
    EXPECT_EQ(values(o), (QList<int>{0, 4}));
}

}  // namespace
