// The pet's menu, its request lines and the balloon's place.
#include "pet/pet_texts.h"
#include "tests/pet/form/pet_fixture.h"

#include <gtest/gtest.h>

namespace {

using kivotest::FakePet;

// Drives the pet's form through a fake that records what the form asks of the outside: balloons
// opened, lines sent, the mouse switched on or off. A right press opens the menu on its first
// entry, a click after new mail opens it on the mail entry, and PetMenuAction closes it and
// carries out the choice. The last test needs no motion files: it gives the form a rectangle for
// the pet and checks where the balloon and its tail come to stand.
TEST(PetMenu, EachEntrySendsItsRequestLine) {
    struct Case {
        qint32 index;
        // Null means that nothing at all may be sent: the check below then expects an empty list.
        const char* line;
        bool enabledAfter;
        bool farewell;
    };
    const Case cases[] = {
        {-1, nullptr, true, false},
        {0, nullptr, true, false},
        {1, "Wandrel\tMAILSEND\t 0", true, false},
        {2, "Wandrel\tPOPUPREQ\t 0", true, false},
        {3, "Wandrel\tPOPUPREQ\t 1", true, false},
        {4, "Wandrel\tPOPUPREQ\t 2", true, false},
        {5, "Wandrel\tPOPUPREQ\t 3", true, false},
        {6, "Wandrel\tDETAILREQ\t 0", true, false},
        {7, "Wandrel\tSET\t 0", true, false},
        {8, nullptr, false, true},
        {9, "Wandrel\tENDREQ\t 0", false, false},
        {10, nullptr, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        FakePet pet;
        ASSERT_TRUE(pet.startWith(QStringLiteral("CAT"), QStringLiteral("row"), {3, 4, 9}));
        pet.tick();
        pet.form->MousePress(true);
        ASSERT_EQ(pet.balloons.size(), 1u);
        const PetBalloon& menu = pet.balloons.front();
        EXPECT_EQ(menu.menuMode, 1);
        EXPECT_EQ(menu.preselected, 0);
        ASSERT_EQ(menu.lines.size(), 11);
        EXPECT_EQ(menu.lines.front(), PetTexts::kMenuTitle);
        EXPECT_EQ(menu.lines.mid(1), PetTexts::kMenuEntries);
        EXPECT_EQ(menu.fill, (PetColor{192, 192, 255}));
        EXPECT_FALSE(pet.enabled) << "the pet takes no mouse while the menu is open";
        EXPECT_EQ(pet.form->stepCode, 9) << "the menu motion plays";

        pet.form->PetMenuAction(c.index);
        // The menu is closed once for every index, also for -1, 0 and 10, which send nothing.
        EXPECT_EQ(pet.balloonUnloads, 1);
        EXPECT_EQ(pet.sent, c.line ? QStringList{QString::fromUtf8(c.line)} : QStringList{});
        EXPECT_EQ(pet.enabled, c.enabledAfter);
        // Entry 8 starts the farewell without sending a line. Entry 9 only sends ENDREQ, so ending
        // stays false although the mouse stays off.
        EXPECT_EQ(pet.form->ending, c.farewell);
        if (c.enabledAfter) {
            EXPECT_EQ(pet.form->stepCode, 103) << "the pet walks home";
        }
    }
}

TEST(PetMenu, ARightClickDuringTheFarewellOpensNoMenu) {
    FakePet pet;
    ASSERT_TRUE(pet.startWith(QStringLiteral("CAT"), QStringLiteral("row"), {3, 4}));
    pet.form->PetEndMsgCall();
    ASSERT_EQ(pet.balloons.size(), 1u);
    // The farewell has its own balloon, so the count is already 1; a menu opened by this press
    // would make it 2.
    pet.form->MousePress(true);
    EXPECT_FALSE(pet.enabled);
    EXPECT_EQ(pet.balloons.size(), 1u);
}

TEST(PetMenu, AClickAtTheMailStepOpensTheMenuOnTheReceivedMail) {
    FakePet pet;
    ASSERT_TRUE(pet.startWith(QStringLiteral("CAT"), QStringLiteral("row"), {1, 2, 3, 9, 21}));
    pet.form->LineArrived(QStringLiteral("Wandrel\t 2\t 0\t 0\t 0\t 0\t\t\t"));
    EXPECT_EQ(pet.form->currentStep, 13) << "new mail: the pet walks to the centre";
    EXPECT_EQ(pet.form->stepCode, 104);
    pet.form->MousePress(false);
    pet.form->MouseRelease();
    ASSERT_EQ(pet.balloons.size(), 1u);
    EXPECT_EQ(pet.balloons.front().preselected, 2);
    EXPECT_EQ(pet.balloons.front().lines.at(3), QStringLiteral("受信メール表示"));
}

TEST(PetBalloonGeometry, TheBalloonStandsWhereThereIsRoom) {
    struct Case {
        const char* why;
        PetRect pet;
        int horizontal;
        bool below;
        PetRect window;
        // Measured from the window's own top-left corner: {160, 64} is the bottom-right corner of
        // a window of 160 × 64.
        QPoint tip;
    };
    // Message of two lines, the widest 10 characters: 120 × 24 pixels, so
    // the box is 140 × 44.
    const Case cases[] = {
        {"at the right edge: left of the pet", {980, 300, 1020, 330}, 2, false, {820, 231, 980, 295}, {160, 64}},
        {"at the left edge: right of the pet", {10, 300, 50, 330}, 0, false, {50, 231, 210, 295}, {0, 64}},
        {"in between: above the pet's centre", {500, 300, 540, 330}, 1, false, {450, 231, 590, 295}, {70, 64}},
        {"at the top edge: below, the tail pointing up", {500, 20, 540, 50}, 1, true, {450, 55, 590, 119}, {70, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FakePet pet;
        pet.form->Load();
        pet.form->PetMsgRectSet(c.pet, QStringLiteral("0123456789\r\nabc"));
        pet.form->PetMsgStart(0, 0);
        ASSERT_EQ(pet.balloons.size(), 1u);
        const PetBalloon& b = pet.balloons.front();
        EXPECT_EQ(pet.form->horizontalPlacement, c.horizontal);
        EXPECT_EQ(b.below, c.below);
        // The window is 20 pixels higher than the box, and beside the pet also 20 wider. In the
        // first case it is 160 × 64, its right edge at the pet's left edge, 980, and its bottom at
        // 295, 5 pixels above the pet's top.
        EXPECT_EQ(b.window, c.window);
        EXPECT_EQ(b.tail[0], c.tip);
        EXPECT_EQ(b.textWidth, 140);
        EXPECT_EQ(b.textHeight, 44);
        EXPECT_EQ(b.lineHeight, 12);
        // Below the pet the 20 extra pixels lie above the box, which moves the first line from 10
        // down to 30.
        EXPECT_EQ(b.y0, c.below ? 30 : 10);
    }
}

}  // namespace
