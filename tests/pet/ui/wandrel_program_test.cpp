// The pet program itself, started as the main program starts it, and its
// windows' requests heard on a recording main program's slot.
#include "companion/companion_link.h"
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/files/program_folder.h"
#include "pet/ui/pet_windows.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/support/pet_motion_file.h"
#include "tests/support/peak_memory.h"
#include "tests/support/station_process.h"
#include "tests/support/station_waits.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>

#include <algorithm>
#include <csignal>
#include <functional>

namespace {

using kivotest::MainSide;

const QString kActive = QStringLiteral("Active\t0008");
const QString kQuit = QStringLiteral("Quit\t0008");

// A walking pet with every motion its farewells play.
bool walkingPetWrite() {
    return kivotest::PetMotionFilesWrite(ProgramFolder(), QStringLiteral("row"), {1, 2, 3, 4, 5, 6, 7, 9, 10, 21, 31});
}

QString startLine() {
    return QStringLiteral("Wandrel\t 1\t 1\t 4\t 0\t 0\tCAT\t%1\t 0").arg(ProgramFolder());
}

TEST(WandrelProgram, ASecondStartOnlyAnnouncesAndQEndsWithoutQuit) {
    MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    kivotest::StationProcess first;
    ASSERT_TRUE(first.start(QStringLiteral("Wandrel")));
    ASSERT_TRUE(EventWait::until([&] { return main.count(SlotWandrel, kActive) == 1; }, kivotest::kRoadWaitMs));
    EXPECT_EQ(kivotest::runStationProgram(QStringLiteral("Wandrel"), {}, 15000), 0);
    ASSERT_TRUE(EventWait::until([&] { return main.count(SlotWandrel, kActive) == 2; }, 5000));
    EXPECT_TRUE(first.running());

    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, QStringLiteral(" Q"), SlotWandrel));
    ASSERT_TRUE(first.waitForExit(10000));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(KivoMapActiveChk(SlotWandrel), 0);
    EXPECT_EQ(main.count(SlotWandrel, kQuit), 0) << "no Quit after the main program's Q";
}

TEST(WandrelProgram, ThePetSaysGoodByeAndEndsAboutThreeSecondsLater) {
    MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    ASSERT_TRUE(walkingPetWrite());
    kivotest::StationProcess pet;
    ASSERT_TRUE(pet.start(QStringLiteral("Wandrel")));
    ASSERT_TRUE(EventWait::until([&] { return main.count(SlotWandrel, kActive) == 1; }, kivotest::kRoadWaitMs));
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, startLine(), SlotWandrel));
    EventWait::pumpFor(1000);
    ASSERT_TRUE(pet.running()) << "a pet with its motion files stays";

    // Only the main program gives the pet work: a Q from another slot is dropped.
    KivoMapWindow other;
    ASSERT_TRUE(QOR_Module::ChannelUseSet(SlotPopUp, &other));
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotPopUp, QStringLiteral("Q"), SlotWandrel));
    EventWait::pumpFor(500);
    EXPECT_TRUE(pet.running());
    QOR_Module::ChannelClose(SlotPopUp);

    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, QStringLiteral("Wandrel\t 256\t 0\t 4\t 0\t 0\t\t\t 0"),
                                           SlotWandrel));
    ASSERT_TRUE(EventWait::until([&] { return main.count(SlotWandrel, kQuit) == 1; }, 10000));
    EXPECT_GE(clock.elapsed(), 2500) << "the farewell plays for about three seconds";
    ASSERT_TRUE(pet.waitForExit(5000));
    EXPECT_EQ(pet.exitCode(), 0);
    EXPECT_FALSE(pet.crashed());
}

TEST(WandrelProgram, WithoutMotionFilesThePetEndsAtOnceWithQuit) {
    MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    kivotest::StationProcess pet;
    ASSERT_TRUE(pet.start(QStringLiteral("Wandrel")));
    ASSERT_TRUE(EventWait::until([&] { return main.count(SlotWandrel, kActive) == 1; }, kivotest::kRoadWaitMs));
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, startLine(), SlotWandrel));
    ASSERT_TRUE(pet.waitForExit(10000));
    EXPECT_EQ(main.count(SlotWandrel, kQuit), 1);
}

// 256 bitmaps of headers alone, every one claiming 1024 × 1024 pixels: a
// picture and a mask in turn, 30 KB in all.
QByteArray headerOnlyBitmaps() {
    QByteArray out;
    for (int k = 0; k < 256; ++k) {
        QByteArray b(118, '\0');
        b[0] = 'B';
        b[1] = 'M';
        kivotest::PutLe32(b, 2, quint32(b.size()));
        kivotest::PutLe32(b, 10, 54);
        kivotest::PutLe32(b, 14, 40);
        kivotest::PutLe32(b, 18, 1024);
        kivotest::PutLe32(b, 22, 1024);
        kivotest::PutLe16(b, 26, 1);
        kivotest::PutLe16(b, 28, k % 2 == 0 ? 24 : 1);
        out += b;
    }
    return out;
}

// Motion files that are no motion files: the pet reads no more than a motion
// file can hold, finds no frame in them, says so and ends with "Quit" (it has
// nothing to show), its memory far below what the files claim.
TEST(WandrelProgram, MotionFilesThatGiveNoFrameEndThePetWithoutGrowingIt) {
    struct Case {
        const char* name;
        std::function<bool(const QString& path)> make;
    };
    const Case cases[] = {
        {"a link to /dev/zero", [](const QString& path) { return QFile::link(QStringLiteral("/dev/zero"), path); }},
        {"a 2 GB sparse file",
         [](const QString& path) {
             QFile f(path);
             return f.open(QIODevice::WriteOnly) && f.resize(qint64(2) << 30);
         }},
        {"256 bitmaps of headers alone claiming 1024 × 1024",
         [](const QString& path) {
             QFile f(path);
             const QByteArray bytes = headerOnlyBitmaps();
             return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
         }},
    };
    constexpr qint64 kMemoryBoundMiB = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainSide main;
        ASSERT_TRUE(main.holdsSlot());
        const QString folder = ProgramFolder() + QStringLiteral("プラグインフォルダ/");
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(c.make(folder + QStringLiteral("row001.pmo")));
        kivotest::StationProcess pet;
        pet.keepStandardError();
        ASSERT_TRUE(pet.start(QStringLiteral("Wandrel")));
        ASSERT_TRUE(EventWait::until([&] { return main.count(SlotWandrel, kActive) == 1; }, kivotest::kRoadWaitMs));
        // The largest size there is.
        ASSERT_TRUE(QOR_Module::ChannelDataSet(
            SlotMain, QStringLiteral("Wandrel\t 1\t 4.5\t 4\t 0\t 0\tCAT\t%1\t 0").arg(ProgramFolder()), SlotWandrel));
        qint64 peak = 0;
        const bool ended = EventWait::until(
            [&] {
                peak = std::max(peak, kivotest::ProcessResidentMiB(pet.processId()));
                return !pet.running();
            },
            30000);
        EXPECT_TRUE(ended) << "the pet with nothing to show stays";
        if (!ended) {
            // The session's end still ends it.
            ::kill(pid_t(pet.processId()), SIGTERM);
            EXPECT_TRUE(pet.waitForExit(10000)) << "SIGTERM is not obeyed";
            continue;
        }
        EXPECT_FALSE(pet.crashed());
        EXPECT_EQ(pet.exitCode(), 0);
        EXPECT_TRUE(EventWait::until([&] { return main.count(SlotWandrel, kQuit) >= 1; }, 10000));
        EventWait::pumpFor(200);  // a second Quit would be read meanwhile
        EXPECT_EQ(main.count(SlotWandrel, kQuit), 1);
        EXPECT_LT(peak, kMemoryBoundMiB);
        // Without a display the family's box goes to standard error.
        const QString said = pet.standardError();
        EXPECT_TRUE(said.contains(QStringLiteral("ペット（CAT）を表示できません")) && said.contains(folder))
            << said.toStdString();
    }
}

// The session's end (a shut-down's SIGTERM) ends the pet by itself, with
// status 0, and the main program hears "Quit" unless it had asked for the end.
TEST(WandrelProgram, SigtermEndsThePetAtOnce) {
    struct Case {
        const char* name;
        bool petShown;
        bool askedToQuit;
        int quits;
    };
    const Case cases[] = {
        {"registered, no pet shown yet", false, false, 1},
        {"the pet walking", true, false, 1},
        {"during the farewell the main program asked for", true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainSide main;
        ASSERT_TRUE(main.holdsSlot());
        ASSERT_TRUE(walkingPetWrite());
        kivotest::StationProcess pet;
        ASSERT_TRUE(pet.start(QStringLiteral("Wandrel")));
        ASSERT_TRUE(EventWait::until([&] { return main.count(SlotWandrel, kActive) == 1; }, kivotest::kRoadWaitMs));
        if (c.petShown) {
            ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, startLine(), SlotWandrel));
            EventWait::pumpFor(1000);
            ASSERT_TRUE(pet.running());
        }
        if (c.askedToQuit) {
            // Nothing on the channel tells that the Q was read: give it the
            // time. The farewell it starts lasts at least five ticks of half
            // a second, so a signal two seconds on still falls within it (or,
            // later still, after the pet's own end, which says no Quit either).
            ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, QStringLiteral("Q"), SlotWandrel));
            EventWait::pumpFor(2000);
        }

        // How long the end takes is the machine's business; that no farewell
        // plays on the session's end is the form's rule, checked without windows.
        ASSERT_EQ(::kill(pid_t(pet.processId()), SIGTERM), 0);
        ASSERT_TRUE(pet.waitForExit(kivotest::kRoadWaitMs)) << "the signal does not end the pet";
        EXPECT_FALSE(pet.crashed()) << "the signal is handled, not the process killed by it";
        EXPECT_EQ(pet.exitCode(), 0);
        EXPECT_TRUE(EventWait::until([&] { return main.count(SlotWandrel, kQuit) >= c.quits; }, 10000));
        EventWait::pumpFor(200);  // a Quit too many would be read meanwhile
        EXPECT_EQ(main.count(SlotWandrel, kQuit), c.quits);
        EXPECT_EQ(KivoMapActiveChk(SlotWandrel), 0) << "the slot is let go";
    }
}

TEST(WandrelWindows, MenuEntriesReachTheMainProgramAsRequestLines) {
    MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    ASSERT_TRUE(kivotest::PetMotionFilesWrite(ProgramFolder(), QStringLiteral("row"), {1, 2, 3, 9}));
    CompanionLink link(SlotWandrel);
    PetWindows pet(link);
    ASSERT_TRUE(pet.start());
    ASSERT_TRUE(EventWait::until([&] { return main.count(SlotWandrel, kActive) == 1; }, 5000));
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, startLine(), SlotWandrel));
    ASSERT_TRUE(EventWait::until([&] { return pet.form().frameCount > 0 && pet.moveForm().isVisible(); }, 5000));
    EXPECT_EQ(pet.moveForm().framesLoaded(), 8);
    EXPECT_EQ(pet.moveForm().size(), QSize(40, 30));

    const QStringList expected = {QStringLiteral("Wandrel\tMAILSEND\t 0"), QStringLiteral("Wandrel\tPOPUPREQ\t 0"),
                                  QStringLiteral("Wandrel\tPOPUPREQ\t 1"), QStringLiteral("Wandrel\tPOPUPREQ\t 2"),
                                  QStringLiteral("Wandrel\tPOPUPREQ\t 3"), QStringLiteral("Wandrel\tDETAILREQ\t 0"),
                                  QStringLiteral("Wandrel\tSET\t 0"),      QStringLiteral("Wandrel\tENDREQ\t 0")};
    for (int entry : {1, 2, 3, 4, 5, 6, 7, 9}) {
        pet.form().PetMenuCall(0);
        pet.form().PetMenuAction(entry);
    }
    ASSERT_TRUE(EventWait::until([&] { return main.lines[SlotWandrel].size() >= 1 + expected.size(); }, 5000));
    EXPECT_EQ(main.lines[SlotWandrel].mid(1), expected);
}

// The desktop session's end reaches the program as a quit asked of the
// application, before Qt closes the windows: the pet ends at once and says
// "Quit". A close of the pet window itself plays the farewell instead.
TEST(WandrelWindows, TheSessionsQuitEndsAtOnceAWindowClosePlaysTheFarewell) {
    struct Case {
        const char* name;
        bool sessionQuit;
        bool endedAtOnce;
        int quits;
    };
    const Case cases[] = {
        {"the application asked to quit", true, true, 1},
        {"the pet window closed", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainSide main;
        ASSERT_TRUE(main.holdsSlot());
        ASSERT_TRUE(walkingPetWrite());
        CompanionLink link(SlotWandrel);
        PetWindows pet(link);
        ASSERT_TRUE(pet.start());
        ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, startLine(), SlotWandrel));
        ASSERT_TRUE(EventWait::until([&] { return pet.form().frameCount > 0 && pet.moveForm().isVisible(); }, 5000));

        if (c.sessionQuit) {
            // The filter the program installs on the application, called as Qt
            // would; a real Quit event would end this test's own event loops.
            QEvent quit(QEvent::Quit);
            QObject& filter = pet;
            EXPECT_FALSE(filter.eventFilter(QCoreApplication::instance(), &quit)) << "the quit itself goes on";
        } else {
            pet.moveForm().close();
        }
        EventWait::pumpFor(300);
        EXPECT_EQ(pet.form().ended, c.endedAtOnce);
        EXPECT_TRUE(pet.form().ending);
        EXPECT_EQ(main.count(SlotWandrel, kQuit), c.quits);
    }
}

}  // namespace
