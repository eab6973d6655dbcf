// Scenario steps and the walk, with a seeded random source.
#include "tests/pet/form/pet_fixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using kivotest::FakePet;

// Checks how the form picks its next step and how it walks. The scenario is a table of steps:
// GetPetAction takes the step at the given index, passes over those without cycles and returns the
// index to ask for next, which the tests store in currentStep or compare. GetIdouData compares the
// pet's centre with the goal and sets the speed, and the ticks carry the pet there until
// goalMotion is 3. Seeds and scripted draws make the random choices repeatable.
QPointF centreOf(const PetForm& f) { return {f.pet.left + f.petWidth / 2.0, f.pet.top + f.petHeight / 2.0}; }

TEST(PetScenario, TheAutomaticScenarioWalksHomeThenPlaysOneToThreeRandomMotions) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        FakePet pet(seed);
        pet.form->PetAutoSinaSet();
        const auto& t = pet.form->table;
        EXPECT_EQ(t[0].act, 103);
        EXPECT_EQ(t[0].dir, 100);
        EXPECT_EQ(t[0].n, 1);
        EXPECT_EQ(t[1].act, 100);
        EXPECT_GE(t[1].n, 1);
        // One seed could meet the bounds by luck, so four different ones are tried.
        EXPECT_LE(t[1].n, 3);
        EXPECT_EQ(t[2].act, 0);
    }
}

TEST(PetScenario, WalkModeOneWalksToTheTopLeftCornerOfTheWindowInFront) {
    FakePet pet(7);
    pet.active = 5;
    pet.windows[5] = {100, 100, 500, 400};
    ASSERT_TRUE(pet.startWith(QStringLiteral("CAT"), QStringLiteral("row"), {1, 2, 3, 9}));
    pet.form->walkMode = 1;
    // The mode is set before step 0, the walk home, is asked for, so that the step is taken under
    // this mode.
    pet.form->currentStep = pet.form->GetPetAction(0);
    // The limit of 400 ticks turns a pet that never arrives into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 400 && pet.form->goalMotion != 3; ++i) pet.tick();
    ASSERT_EQ(pet.form->goalMotion, 3) << "the pet arrived";
    const QPointF c = centreOf(*pet.form);
    // The goal for the centre is the window's corner plus half the pet plus 10 pixels: 100 + 20 +
    // 10 = 130 across and 100 + 15 + 10 = 125 down. The allowed distance is a sixth of the pet's
    // 40 × 30, about 6.7 and 5.
    EXPECT_LE(std::abs(c.x() - 130), 6.7);
    EXPECT_LE(std::abs(c.y() - 125), 5.0);
    EXPECT_EQ(pet.form->loadedMotion, 3);
    EXPECT_TRUE(pet.form->stepDirection == 3 || pet.form->stepDirection == 0) << pet.form->stepDirection;
}

TEST(PetScenario, TheWayDecidesTheMotionAndTheSpeed) {
    struct Case {
        const char* why;
        int fromX, fromY, goalX, goalY;
        int side;
        float divisor;
        // 2 stands for far away, 1 for on the way and 0 for arrived.
        qint32 way;
        double speed;  // pixels per tick, 0 when not checked
    };
    const Case cases[] = {
        {"2000 pixels away is far", 2100, 100, 100, 100, 40, 12, 2, 0},
        {"100 pixels away is on the way", 200, 100, 100, 100, 40, 12, 1, 0},
        {"within a sixth of the pet it has arrived", 105, 103, 100, 100, 40, 12, 0, 0},
        {"far away a 64-pixel cat moves about 9 pixels a tick straight on", 900, 700, 100, 100, 64, 12, 2,
         std::sqrt(1024.0 / 12)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FakePet pet;
        PetForm& f = *pet.form;
        f.desktop = {0, 0, 1024, 768};
        f.petWidth = f.petHeight = c.side;
        // A quarter of the pet's area, as reading a motion file sets it: 64 × 64 / 4 = 1024, and
        // the root of 1024 / 12 is about 9.2 pixels a tick.
        f.speedArea = float(c.side * c.side) / 4;
        f.speedDivX = f.speedDivY = c.divisor;
        f.pet.left = c.fromX - c.side / 2;
        f.pet.top = c.fromY - c.side / 2;
        f.goalX = c.goalX;
        f.goalY = c.goalY;
        EXPECT_EQ(f.GetIdouData(), c.way);
        if (c.speed > 0) {
            EXPECT_NEAR(std::hypot(f.vx, f.vy), c.speed, 1.5);
            // The goal lies up and to the left of the start, so both parts of the speed are
            // negative.
            EXPECT_LT(f.vx, 0);
            EXPECT_LT(f.vy, 0);
        }
    }
}

TEST(PetScenario, StepsWithoutCyclesAreSkippedAndAnEmptyTableStartsAgain) {
    FakePet pet;
    ASSERT_TRUE(pet.startWith(QStringLiteral("CAT"), QStringLiteral("row"), {3, 9, 12}));
    PetForm& f = *pet.form;
    f.PetActionSet(0, 5, 12, 0, 0);
    f.PetActionSet(1, 6, 9, 0, 0);
    EXPECT_EQ(f.GetPetAction(5), 7);
    EXPECT_EQ(f.stepCode, 9) << "step 5 had no cycles";
    f.PetActionSet(0, 5, 12, 0, 0);
    f.PetActionSet(0, 6, 9, 0, 0);
    // 55 is only a marker: it must be replaced by 100 when the table is written anew.
    f.table[1].act = 55;
    EXPECT_EQ(f.GetPetAction(5), 0);
    EXPECT_EQ(f.table[1].act, 100) << "the automatic scenario was written again";
}

TEST(PetScenario, AFreeRoamingPetAtHomeLeavesOnceBored) {
    FakePet pet;
    ASSERT_TRUE(pet.startWith(QStringLiteral("CAT"), QStringLiteral("row"), {3, 9}));
    PetForm& f = *pet.form;
    f.goalMotion = 3;
    f.table[0] = {103, 100, 0, 1};
    f.freeRoam = 1;
    // Every draw adds one to the boredom.
    for (int i = 0; i < 200; ++i) pet.script.push_back(0.99);
    for (int i = 0; i < 30; ++i) {
        // A return of 0 means that the same step is asked for again, so the pet stays at home.
        EXPECT_EQ(f.GetPetAction(0), 0);
        EXPECT_EQ(f.stepCode, 103);
    }
    f.GetPetAction(0);
    EXPECT_EQ(f.stepCode, 100) << "the 31st request leaves for a random motion";
    EXPECT_EQ(f.watch.boredom, 0);

    FakePet tame;
    ASSERT_TRUE(tame.startWith(QStringLiteral("CAT"), QStringLiteral("row"), {3, 9}));
    tame.form->goalMotion = 3;
    tame.form->table[0] = {103, 100, 0, 1};
    // 200 requests are far more than the 31 after which a roaming pet has left.
    for (int i = 0; i < 200; ++i) tame.form->GetPetAction(0);
    EXPECT_EQ(tame.form->stepCode, 103) << "without free roam the pet stays";
}

TEST(PetScenario, AStepAsksForTheLastFileWhenNoneHasItsMotion) {
    FakePet pet;
    ASSERT_TRUE(pet.startWith(QStringLiteral("CAT"), QStringLiteral("row"), {1, 2}));
    qint32 motion = 0, dir = 0, sx = 0, sy = 0;
    // The motion number is handed back too and has to match the file chosen, 2, and not the 21
    // asked for.
    EXPECT_EQ(pet.form->GetPetActionFile(21, motion, dir, sx, sy), QStringLiteral("row002.pmo"));
    EXPECT_EQ(motion, 2);
}

}  // namespace
