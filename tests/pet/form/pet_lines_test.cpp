// The main program's lines, the requests back, the farewell and the end.
#include "pet/pet_texts.h"
#include "tests/pet/form/pet_fixture.h"
#include "tests/support/fake_clock.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <utility>

namespace {

using kivotest::FakePet;

// Drives a PetForm on the fake ports with the lines the main program would send, and checks its
// timers, its balloons and the lines sent back. A pet is loaded, gets a start line, and reads its
// motion files only at the next tick of the start timer; startWith does all three. The same start
// timer later counts down the farewell, so a test must tick it to reach the end. Requests and the
// "Quit" announcement land in one list, in the order sent.
const QString kQuit = QStringLiteral("Quit\t0008");
const QString kCannotShow = QStringLiteral("Wandrel\tCANNOTSHOW\t0");

// Ticks the start timer until the program ends; the time it took.
int msUntilEnd(FakePet& pet, int limitTicks = 100) {
    // The interval is added before the tick, because the tick may change it or stop the timer. A
    // timer that stops without ending the program, or too many ticks, gives -1.
    int ms = 0;
    for (int i = 0; i < limitTicks && pet.finishes == 0; ++i) {
        if (!pet.form->startTime().enabled) return -1;
        ms += pet.form->startTime().interval;
        pet.form->StartTimeTick();
    }
    return pet.finishes > 0 ? ms : -1;
}

TEST(PetLines, ALineStartsTheCatFromItsPetFolder) {
    FakePet pet;
    ASSERT_TRUE(pet.startWith(QStringLiteral("CAT"), QStringLiteral("row"), {1, 2, 3, 9, 21}));
    EXPECT_EQ(pet.form->petKind, QStringLiteral("CAT"));
    // The line names the pet folder only; the form adds the plugin folder below it.
    EXPECT_EQ(pet.form->motionFolder, pet.folder.path() + QStringLiteral("/プラグインフォルダ/"));
    EXPECT_FLOAT_EQ(pet.form->sizeFactor, 1.0f);
    EXPECT_EQ(pet.form->walkMode, 4);
    EXPECT_EQ(pet.form->speedDivX, 12);
    ASSERT_EQ(pet.form->motionList.size(), 5u);
    EXPECT_EQ(pet.form->motionList.front().name, QStringLiteral("row001.pmo"));
    EXPECT_EQ(pet.form->motionList.back().number, 21);
    EXPECT_EQ(pet.form->timer1().interval, 200);
    pet.tick();
    EXPECT_EQ(pet.shows, 1) << "the first draw shows the pet window";
    EXPECT_FALSE(pet.draws.empty());
}

TEST(PetLines, WhatEachLineChanges) {
    struct Case {
        const char* why;
        const char* line;
        bool farewell;
        bool reload;
    };
    // The pet runs at size 1, so a size line with 1 changes nothing while 0.5 forces the files to
    // be read again. Flags 3 are start and mail together, and the start wins.
    const Case cases[] = {
        {"lower-case q is no quit", " q", false, false},
        {"a line of another letter", "Xyz\t 256\t 0\t 0\t 0\t 0\t\t\t", false, false},
        {"seven fields, even with the farewell flag", "Wandrel\t 256\t 0\t 0\t 0\t 0\t", false, false},
        {"the size already in force", "Wandrel\t 4\t 1\t 0\t 0\t 0\t\t\t", false, false},
        {"another size reloads", "Wandrel\t 4\t 0.5\t 0\t 0\t 0\t\t\t", false, true},
        {"a start line that carries the mail bit only starts", "Wandrel\t 3\t 1\t 4\t 0\t 0\tCAT\t%1/\t", false,
         true},
        {"the farewell flag", "Wandrel\t 256\t 0\t 0\t 0\t 0\t\t\t", true, false},
        {"Q after blanks", "  Q", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FakePet pet;
        ASSERT_TRUE(pet.startWith(QStringLiteral("CAT"), QStringLiteral("row"), {1, 3, 104}));
        // Only the start line has a %1; the others pass through unchanged.
        pet.form->LineArrived(QString::fromUtf8(c.line).replace(QStringLiteral("%1"), pet.folder.path()));
        EXPECT_EQ(pet.form->ending, c.farewell);
        EXPECT_EQ(pet.balloons.size(), c.farewell ? 1u : 0u);
        // One timer serves both the farewell countdown and the reload, so either of them leaves it
        // running.
        EXPECT_EQ(pet.form->startTime().enabled, c.farewell || c.reload);
        if (c.reload) {
            EXPECT_FALSE(pet.form->timer1().enabled) << "the animation stops until the files are read again";
            EXPECT_NE(pet.form->currentStep, 13) << "no walk to the centre for mail";
            pet.form->StartTimeTick();
            EXPECT_TRUE(pet.form->timer1().enabled);
        }
    }
}

TEST(PetLines, TheFarewellEndsAboutThreeSecondsLaterAndAQuitOrderSendsNoQuit) {
    struct Case {
        const char* line;
        bool quitSent;
    };
    // The motion numbers include those the farewell needs. With flag 256 the pet announces its
    // end; after Q the main program ordered it and is not told again.
    for (const Case& c : {Case{"Wandrel\t 256\t 0\t 0\t 0\t 0\t\t\t", true}, Case{" Q", false}}) {
        SCOPED_TRACE(c.line);
        FakePet pet;
        ASSERT_TRUE(pet.startWith(QStringLiteral("CAT"), QStringLiteral("row"), {3, 4, 5, 6, 7, 9, 10, 21, 31}));
        pet.form->LineArrived(QString::fromLatin1(c.line));
        ASSERT_EQ(pet.balloons.size(), 1u);
        // Entry 10 of the motion table is the farewell.
        EXPECT_EQ(pet.form->stepCode, pet.form->table[10].act) << "the farewell motion plays";
        EXPECT_EQ(msUntilEnd(pet), 3000);
        EXPECT_EQ(pet.sent.contains(kQuit), c.quitSent);
        EXPECT_EQ(pet.balloonUnloads, 1);
        // A complete start line would normally arm the start timer, so a timer still at rest shows
        // that the line was dropped.
        pet.form->LineArrived(QStringLiteral("Wandrel\t 1\t 1\t 4\t 0\t 0\tCAT\t/x/\t"));
        EXPECT_FALSE(pet.form->startTime().enabled) << "an ended pet takes no more lines";
    }
}

TEST(PetLines, WithoutAPetTheEndIsAtOnce) {
    struct Case {
        const char* why;
        const char* line;
        bool quitSent;
    };
    for (const Case& c : {Case{"farewell before any start", "Wandrel\t 256\t 0\t 0\t 0\t 0\t\t\t", true},
                          Case{"Q before any start", "Q", false}}) {
        SCOPED_TRACE(c.why);
        FakePet pet;
        pet.form->Load();
        pet.form->LineArrived(QString::fromLatin1(c.line));
        // The end comes within LineArrived itself: no timer was ticked, as there is no pet to play
        // a farewell.
        EXPECT_EQ(pet.finishes, 1);
        EXPECT_TRUE(pet.balloons.empty());
        EXPECT_EQ(pet.sent.contains(kQuit), c.quitSent);
        EXPECT_TRUE(pet.notices.isEmpty()) << "no pet was named: nothing to tell";
    }
}

// A pet that cannot be shown, its motion files missing or giving no picture:
// the family is told which pet and where its files lie, once, whatever the
// main program sends meanwhile, and the main program hears that they were;
// then the pet ends without farewell, with "Quit" unless the main program
// ordered the end while the notice was read.
TEST(PetLines, APetThatCannotBeShownIsToldOnceThenThePetEnds) {
    struct Case {
        const char* why;
        bool files;  // a motion file of its kind without a picture, or none
        bool endOrdered;
        const char* lineMeanwhile;
        QStringList sent;
    };
    // The last two cases send a line that could start a reload while the notice is still open; it
    // must bring neither a second notice nor a second end.
    const Case cases[] = {
        {"no motion files, the notice read", false, false, nullptr, {kCannotShow, kQuit}},
        {"no motion files, the main program's end meanwhile", false, true, nullptr, {kCannotShow}},
        {"no picture, the notice read", true, false, nullptr, {kCannotShow, kQuit}},
        {"no picture, the main program's end meanwhile", true, true, nullptr, {kCannotShow}},
        {"no picture, a size line meanwhile", true, false, "Wandrel\t 4\t 2\t 4\t 0\t 0\t\t\t 0",
         {kCannotShow, kQuit}},
        {"no motion files, a start line meanwhile", false, false, "Wandrel\t 1\t 2\t 4\t 0\t 0\tCAT\t%1/\t 0",
         {kCannotShow, kQuit}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        FakePet pet;
        // The notice port returns this value, which tells the form whether the end was ordered
        // while the notice was open.
        pet.endOrderedDuringNotice = c.endOrdered;
        const QString folder = pet.folder.path() + QStringLiteral("/プラグインフォルダ/");
        // The folder is made in every case, so "no motion files" means an empty folder, not a
        // missing one.
        ASSERT_TRUE(QDir().mkpath(folder));
        if (c.files) {
            // The name fits the kind's prefix, so the file is found, but its content yields no
            // picture. It is closed at the end of this block, before the form reads it.
            QFile file(folder + QStringLiteral("row001.pmo"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("no bitmaps") > 0);
        }
        if (c.lineMeanwhile) {
            // This runs inside the notice, while the form's own StartTimeTick has not yet
            // returned. The flag lets it act once, so a repeated notice would show in the count
            // below instead of sending the line again.
            pet.duringNotice = [&, once = true]() mutable {
                if (!std::exchange(once, false)) return;
                const QString line = QString::fromUtf8(c.lineMeanwhile);
                pet.form->LineArrived(QString(line).replace(QStringLiteral("%1"), pet.folder.path()));
                // Does what a running timer would do during the notice: if the line armed the
                // start timer, its tick comes before the notice is closed.
                if (pet.form->startTime().enabled) pet.form->StartTimeTick();
            };
        }
        pet.form->Load();
        pet.form->LineArrived(QStringLiteral("Wandrel\t 1\t 1\t 4\t 0\t 0\tCAT\t%1/\t").arg(pet.folder.path()));
        pet.form->StartTimeTick();
        ASSERT_EQ(pet.notices.size(), 1);
        const QString& told = c.files ? PetTexts::kNoPicture : PetTexts::kNoMotionFiles;
        EXPECT_EQ(pet.notices[0], told.arg(QStringLiteral("CAT"), QStringLiteral("row"), folder));
        EXPECT_EQ(pet.finishes, 1);
        EXPECT_TRUE(pet.balloons.empty());
        // The order counts as well: the main program hears that the pet cannot be shown before it
        // hears "Quit".
        EXPECT_EQ(pet.sent, c.sent);
    }
}

TEST(PetLines, TheCloseOfTheWindowPlaysTheFarewellAndTheSystemsEndsAtOnce) {
    FakePet pet;
    ASSERT_TRUE(pet.startWith(QStringLiteral("CAT"), QStringLiteral("row"), {3}));
    // The first close is refused so that the farewell can play; the form only notes that it is
    // ending.
    EXPECT_FALSE(pet.form->QueryUnload(false));
    EXPECT_TRUE(pet.form->ending);
    EXPECT_TRUE(pet.form->QueryUnload(false)) << "once the end is decided the close goes on";
    FakePet other;
    ASSERT_TRUE(other.startWith(QStringLiteral("CAT"), QStringLiteral("row"), {3}));
    // With true the close is accepted on the first call, the animation stops and no balloon
    // appears.
    EXPECT_TRUE(other.form->QueryUnload(true));
    EXPECT_FALSE(other.form->timer1().enabled);
    EXPECT_TRUE(other.balloons.empty());
}

TEST(PetLines, NewWindowsAndWindowChecks) {
    FakePet pet;
    ASSERT_TRUE(pet.startWith(QStringLiteral("CAT"), QStringLiteral("row"), {3, 20}));
    const QString newWindow = QStringLiteral("Wandrel\t 16\t 4242\t 0\t 0\t 0\t\t\t");
    pet.form->LineArrived(newWindow);
    EXPECT_EQ(pet.form->stepCode, 20) << "a new window: one run of motion 20";
    EXPECT_EQ(pet.form->givenWindow, 4242);
    EXPECT_TRUE(pet.form->redrawRequest);
    // Cleared by hand, so that a second reaction to the same handle would be seen.
    pet.form->stepCode = 0;
    pet.form->LineArrived(newWindow);
    EXPECT_EQ(pet.form->stepCode, 0) << "the same window again: no second reaction";

    pet.form->redrawRequest = false;
    const QString check = QStringLiteral("Wandrel\t 8\t 0\t 0\t 0\t 0\t\t\t");
    // The check line carries 0 as its number: the form asks about the window it was given earlier.
    // That handle has no place in the fake desktop yet, so no redraw is asked for.
    pet.form->LineArrived(check);
    EXPECT_FALSE(pet.form->redrawRequest) << "the given window is gone";
    // The window reaches from 5 above and left of the pet's corner to 10 below and right of it.
    // With the pet at 100, 100 it spans 95 to 110 and covers a corner of 10 by 10.
    pet.windows[4242] = {pet.form->pet.left - 5, pet.form->pet.top - 5, pet.form->pet.left + 10,
                         pet.form->pet.top + 10};
    pet.form->LineArrived(check);
    EXPECT_TRUE(pet.form->redrawRequest) << "the given window overlaps the pet";
}

TEST(PetLines, RequestLinesToTheMainProgram) {
    struct Case {
        qint32 request;
        qint16 number;
        const char* line;
    };
    // Requests 0 to 4 each have a word of their own; numbers outside that range send nothing. A
    // number of zero or more has a blank where the minus would stand, so 3 is sent as " 3" and -2
    // as "-2".
    const Case cases[] = {{2, 3, "Wandrel\tPOPUPREQ\t 3"}, {0, 0, "Wandrel\tSET\t 0"}, {1, -2, "Wandrel\tMAILSEND\t-2"},
                          {3, 0, "Wandrel\tDETAILREQ\t 0"}, {4, 0, "Wandrel\tENDREQ\t 0"}, {5, 0, nullptr},
                          {-1, 0, nullptr}};
    for (const Case& c : cases) {
        FakePet pet;
        pet.form->PetSetCall(c.request, c.number);
        EXPECT_EQ(pet.sent, c.line ? QStringList{QString::fromLatin1(c.line)} : QStringList{}) << c.request;
    }
}

TEST(PetLines, TheGreetingFollowsTheHour) {
    struct Case {
        int hour;
        const char* greeting;
    };
    // Most bands are tested at their first and last hour. The night band runs over midnight, from
    // 23 to 1, so it cannot be a simple range check.
    const Case cases[] = {{0, "おやすみなさい"}, {1, "おやすみなさい"}, {2, "いつまで起きてるんだはやく寝ろ（笑）"},
                          {6, "いつまで起きてるんだはやく寝ろ（笑）"}, {7, "これからお仕事ですか？"},
                          {10, "これからお仕事ですか？"}, {11, "楽しめましたか？"}, {16, "楽しめましたか？"},
                          {17, "ごはんちゃんと食べた？"}, {19, "ごはんちゃんと食べた？"},
                          {20, "テレビも見ずにご苦労さま"}, {22, "テレビも見ずにご苦労さま"}, {23, "おやすみなさい"}};
    kivotest::FakeClock clock(QDateTime(QDate(2026, 4, 1), QTime(0, 0)));
    FakePet pet;
    for (const Case& c : cases) {
        // Half past the hour shows that a band lasts to the end of its last hour: 6:30 still
        // belongs to the band from 2 to 6. The hour is read at each call, so one pet serves all
        // cases.
        clock.set(QDateTime(QDate(2026, 4, 1), QTime(c.hour, 30)));
        EXPECT_EQ(pet.form->SetTimeMsg(), QString::fromUtf8(c.greeting)) << c.hour;
    }
}

}  // namespace
