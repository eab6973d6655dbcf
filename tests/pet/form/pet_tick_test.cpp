// The animation tick, the desktop's edges and the watch of the window in front.
#include "tests/pet/form/pet_fixture.h"

#include <gtest/gtest.h>

namespace {

using kivotest::FakePet;

// A pet resting in place on motion 9 (no walk).
void restOn(PetForm& f, qint32 code) {
    f.stepCode = code;
    // Far more cycles than any of these tests has ticks, so the step does not end and no other one
    // is taken in the middle of a check.
    f.cyclesToPlay = 1000;
    f.cycleCount = 0;
    f.redrawRequest = false;
}

TEST(PetTick, ThePetStaysOnTheDesktop) {
    struct Case {
        const char* why;
        int left, top;
        int wantLeft, wantTop;
    };
    for (const Case& c : {Case{"past the right edge", 5000, 100, 1024 - 40, 100},
                          Case{"past the left and top edges", -300, -20, 0, 0},
                          Case{"past the bottom", 100, 900, 100, 768 - 30}}) {
        SCOPED_TRACE(c.why);
        FakePet pet;
        ASSERT_TRUE(pet.startWith(QStringLiteral("CAT"), QStringLiteral("row"), {9}));
        restOn(*pet.form, 9);
        pet.form->pet.left = c.left;
        pet.form->pet.top = c.top;
        pet.tick();
        // The pet is 40 × 30 on a desktop of 1024 × 768, so the greatest left is 984 and the
        // greatest top 738.
        EXPECT_EQ(pet.form->pet.left, c.wantLeft);
        EXPECT_EQ(pet.form->pet.top, c.wantTop);
        EXPECT_EQ(pet.form->pet.right, c.wantLeft + 40);
        // The drawing gets the corrected place, so the pet is moved back before it is drawn and
        // not one tick later.
        EXPECT_EQ(pet.draws.back().place, pet.form->pet);
    }
}

TEST(PetTick, AHeldMotionKeepsItsLastFrameAndCountsCycles) {
    FakePet pet;
    ASSERT_TRUE(pet.startWith(QStringLiteral("CAT"), QStringLiteral("row"), {9}));
    PetForm& f = *pet.form;
    restOn(f, 9);
    f.hold = 1;
    f.framesPerDirection = 8;
    f.firstFrame = 0;
    // Frame 7 is the last of the group of 8. With hold set the frame does not go back to 0, yet
    // each tick spent on it counts as a cycle.
    f.currentFrame = 7;
    for (int i = 1; i <= 3; ++i) {
        pet.tick();
        EXPECT_EQ(pet.draws.back().frame, 7);
        EXPECT_EQ(f.cycleCount, i);
    }
}

TEST(PetTick, AStayStepDrawsNothing) {
    FakePet pet;
    ASSERT_TRUE(pet.startWith(QStringLiteral("CAT"), QStringLiteral("row"), {9}));
    pet.tick();
    restOn(*pet.form, 101);
    // The table entry is made a stay step as well, so that a step taken from it would still be
    // 101.
    pet.form->table[size_t(pet.form->currentStep)] = {101, 0, 0, 1};
    // The tick before has already drawn the pet, so the count is compared with this value and not
    // with 0.
    const size_t drawn = pet.draws.size();
    pet.tick(5);
    EXPECT_EQ(pet.draws.size(), drawn);
}

TEST(PetTick, FramesAdvanceThroughTheDirectionGroupAndAtStartTheWindowIsShownOnce) {
    FakePet pet;
    ASSERT_TRUE(pet.startWith(QStringLiteral("CAT"), QStringLiteral("row"), {9}));
    PetForm& f = *pet.form;
    restOn(f, 9);
    f.framesPerDirection = 4;
    f.stepDirection = 1;
    // With 4 frames per direction, direction 1 owns frames 4 to 7, so its first frame is 4.
    f.firstFrame = f.currentFrame = 4;
    f.redrawRequest = true;
    std::vector<int> frames;
    for (int i = 0; i < 6; ++i) {
        pet.tick();
        frames.push_back(pet.draws.back().frame);
    }
    // The first tick answers the redraw request and leaves the frame at 4. The next ones draw 4,
    // 5, 6 and 7, and the sixth goes back to 4, the group's first frame, not to 0.
    EXPECT_EQ(frames, (std::vector<int>{4, 4, 5, 6, 7, 4}));
    EXPECT_EQ(pet.shows, 1);
    // Frames lie side by side in the strip, so frame 4 begins at 160. The masks lie below the
    // pictures, one pet height of 30 down.
    EXPECT_EQ(pet.draws.back().stripX, 4 * 40);
    EXPECT_EQ(pet.draws.back().maskY, 30);
}

TEST(PetTick, AfterADragThePetIsDrawnWhereItWasLetGoAndNoClickCounts) {
    FakePet pet;
    ASSERT_TRUE(pet.startWith(QStringLiteral("CAT"), QStringLiteral("row"), {9, 31, 4, 10, 21, 16, 2, 1, 28}));
    pet.tick();
    PetForm& f = *pet.form;
    f.MousePress(false);
    f.MouseDrag();
    // Stands for the window having been moved during the drag; the form has to take its new place
    // from here.
    pet.windowPos = {321, 234};
    pet.tick(3);
    EXPECT_TRUE(pet.form->timer1().enabled);
    // The end of the drag comes before the release, and the release must still know that it ends
    // no click.
    f.MouseDragEnd();
    f.MouseRelease();
    EXPECT_EQ(f.pet.left, 321);
    EXPECT_EQ(f.pet.top, 234);
    EXPECT_EQ(pet.beeps, 0) << "a drag is no click";
    f.MousePress(false);
    f.MouseRelease();
    EXPECT_EQ(pet.beeps, 1) << "a click beeps and plays a reaction";
}

// A pet whose home is the top-left corner of window 5, in front, with no
// random motions between; at home when asked.
void startHomeByTheWindowInFront(FakePet& pet, bool atHome) {
    pet.active = 5;
    pet.windows[5] = {100, 100, 500, 400};
    ASSERT_TRUE(pet.startWith(QStringLiteral("CAT"), QStringLiteral("row"), {1, 2, 3}));
    PetForm& f = *pet.form;
    f.walkMode = 1;
    // A step without cycles is passed over, so only the walk home is left in the scenario.
    f.table[1].n = 0;
    f.currentStep = f.GetPetAction(0);
    if (!atHome) return;
    for (int i = 0; i < 400 && f.goalMotion != 3; ++i) pet.tick();
    ASSERT_EQ(f.goalMotion, 3);
}

TEST(PetTick, MovingTheWindowUnderTheRestingPetSendsItToTheNewCorner) {
    FakePet pet(3);
    // An ASSERT inside the helper leaves only the helper, so this wrapper is needed to end the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(startHomeByTheWindowInFront(pet, true));
    PetForm& f = *pet.form;
    pet.tick(3);
    ASSERT_EQ(f.goalMotion, 3) << "a resting pet stays while nothing moves";
    pet.windows[5] = {300, 200, 700, 500};
    // goalMotion is still 3 from the old corner, so it alone would end the loop before the pet has
    // moved. The old place has left near 110; beyond 300 the pet can only be at the new corner,
    // whose goal is 330, 225.
    for (int i = 0; i < 400 && !(f.goalMotion == 3 && f.pet.left > 300); ++i) pet.tick();
    EXPECT_EQ(f.goalMotion, 3);
    EXPECT_NEAR(f.pet.left + 20, 330, 7);
    EXPECT_NEAR(f.pet.top + 15, 225, 5);
}

// Each question of where a window stands is a wait for the X server's
// answer: a tick asks it once, however many of its rules look at the window.
TEST(PetTick, ATickAsksWhereTheWindowInFrontStandsAtMostOnce) {
    struct Case {
        const char* name;
        bool restingAtHome;
    };
    for (const Case& c : {Case{"walking to the window's corner", false}, Case{"resting at the corner", true}}) {
        SCOPED_TRACE(c.name);
        FakePet pet(3);
        ASSERT_NO_FATAL_FAILURE(startHomeByTheWindowInFront(pet, c.restingAtHome));
        // The questions asked on the way home are left out, so that 20 ticks may ask 20 times at
        // most.
        pet.placeAsks = 0;
        pet.tick(20);
        EXPECT_GT(pet.placeAsks, 0) << "the window in front is watched";
        EXPECT_LE(pet.placeAsks, 20);
    }
}

TEST(PetTick, WithoutAWindowInFrontThePetWalksToTheDesktopsCorner) {
    FakePet pet(5);
    pet.active = 0;
    ASSERT_TRUE(pet.startWith(QStringLiteral("CAT"), QStringLiteral("row"), {1, 2, 3}));
    PetForm& f = *pet.form;
    f.table[1].n = 0;
    for (int i = 0; i < 600 && f.goalMotion != 3; ++i) pet.tick();
    ASSERT_EQ(f.goalMotion, 3);
    EXPECT_NEAR(f.pet.left + 20, 0 + 20 + 10, 7) << "bottom-left corner of the desktop";
    // At the bottom the distance is 25 pixels instead of 10: the centre's goal is 30, 728.
    EXPECT_NEAR(f.pet.top + 15, 768 - 15 - 25, 5);
}

}  // namespace
