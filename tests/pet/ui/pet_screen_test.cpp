// The pet on a real X server (Xvfb) under a window manager: it walks to the
// top-left corner of the window in front and says good-bye in its balloon;
// what the X server shows is looked at, never the widgets' own painting.
#include "foundation/channel/qor_module.h"
#include "foundation/files/program_folder.h"
#include "platform/event_wait.h"
#include "pet/pet_texts.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/support/companion_screen.h"
#include "tests/support/outside_tool.h"
#include "tests/support/pet_motion_file.h"
#include "tests/support/station_process.h"
#include "tests/support/x_screen.h"
#include "tests/support/xvfb_display.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <X11/keysym.h>

namespace {

// The pixels of the area that have the colour.
int PixelsOf(const QImage& image, const QRect& area, QRgb colour) {
    int n = 0;
    const QRect r = area.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
    return n;
}

TEST(PetOnADisplay, ThePetSitsAtTheCornerOfTheWindowInFrontAndSaysGoodBye) {
    KIVO_SKIP_WITHOUT_TOOL("Xvfb");
    KIVO_SKIP_WITHOUT_TOOL("openbox");
    KIVO_SKIP_WITHOUT_TOOL("xmessage");
    kivotest::XvfbDisplay display(QStringLiteral("1024x768x24"));
    ASSERT_FALSE(display.name().isEmpty()) << "Xvfb gave no display number";
    ASSERT_TRUE(display.startWindowManager());
    kivotest::MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    // Pictures of one colour (0x3080F0, then brighter), a border of one pixel
    // outside the pet in the masks; a pet of 80 × 60 at size 2.
    ASSERT_TRUE(kivotest::PetMotionFilesWrite(ProgramFolder(), QStringLiteral("row"),
                                              {1, 2, 3, 4, 5, 6, 7, 9, 10, 21, 31}, 1));

    QProcess front;
    front.setProcessEnvironment(display.environment());
    front.start(QStringLiteral("xmessage"), {QStringLiteral("-geometry"), QStringLiteral("400x300+250+200"),
                                             QStringLiteral("-title"), QStringLiteral("front"),
                                             QStringLiteral("The window in front")});
    ASSERT_TRUE(front.waitForStarted(10000));
    kivotest::XScreen screen(display.name());
    ASSERT_TRUE(screen.connected());
    xcb_window_t frontWindow = 0;
    ASSERT_TRUE(EventWait::until([&] { return (frontWindow = screen.find(QStringLiteral("front"))) != 0; }, 10000))
        << screen.titles().join(QLatin1Char(',')).toStdString() << " xmessage: " << front.readAllStandardError().toStdString();
    ASSERT_TRUE(screen.activate(frontWindow));

    kivotest::ScopedEnvironment displayEnv("DISPLAY");
    displayEnv.set(display.name());
    kivotest::ScopedEnvironment platformEnv("QT_QPA_PLATFORM");
    platformEnv.set(QStringLiteral("xcb"));
    kivotest::StationProcess pet;
    ASSERT_TRUE(pet.start(QStringLiteral("Wandrel")));
    ASSERT_TRUE(EventWait::until([&] { return main.count(SlotWandrel, QStringLiteral("Active\t0008")) == 1; },
                                 15000));
    // Top-left corner of the window in front, size 2.
    ASSERT_TRUE(QOR_Module::ChannelDataSet(
        SlotMain, QStringLiteral("Wandrel\t 1\t 2\t 1\t 0\t 0\tCAT\t%1\t 0").arg(ProgramFolder()), SlotWandrel));

    xcb_window_t petWindow = 0;
    ASSERT_TRUE(EventWait::until([&] { return (petWindow = screen.find(QStringLiteral("Wandrel"))) != 0; }, 10000))
        << screen.titles().join(QLatin1Char(',')).toStdString();
    // The pet's centre comes to stand half the pet and 10 pixels in from the
    // top-left corner of the window in front with its frame: the pet sits
    // on the title bar the window manager put above the window. It stops
    // within a sixth of its size of that point.
    const QRect client = screen.place(frontWindow);
    QRect place;
    const bool arrived = EventWait::until(
        [&] {
            place = screen.place(petWindow);
            return std::abs(place.center().x() - (client.left() + 50)) <= 14 && place.top() < client.top() &&
                   place.bottom() > client.top();
        },
        60000);
    ASSERT_TRUE(arrived) << "pet at " << place.x() << "," << place.y() << ", window at " << client.x() << ","
                         << client.y();
    EXPECT_EQ(place.size(), QSize(80, 60));
    EventWait::pumpFor(1200);
    place = screen.place(petWindow);

    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, QStringLiteral("Wandrel\t 256\t 0\t 1\t 0\t 0\t\t\t 0"),
                                           SlotWandrel));
    // The balloon stands above the pet in one of the farewells' colours while
    // the farewell lasts (six half-second ticks); a loaded machine may show
    // it late, so the screen is read until it is there or the pet has gone.
    const QRect above(place.left() - 200, place.top() - 120, place.width() + 400, 120);
    const auto balloonPixels = [&](const QImage& image) {
        int most = 0;
        for (QRgb fill : {qRgb(0, 192, 0), qRgb(255, 128, 255), qRgb(0, 0, 255), qRgb(255, 0, 0)})
            most = std::max(most, PixelsOf(image, above, fill));
        return most;
    };
    QImage shot;
    int balloon = 0;
    for (int round = 0; round < 60 && balloon <= 2000; ++round) {
        if (main.count(SlotWandrel, QStringLiteral("Quit\t0008")) > 0) break;
        const QImage now = kivotest::XServerShot(display.name());
        if (!now.isNull()) shot = now;
        if (!shot.isNull()) balloon = balloonPixels(shot);
        if (balloon <= 2000) EventWait::pumpFor(150);
    }
    ASSERT_FALSE(shot.isNull());
    kivotest::KeepShot(shot, QStringLiteral("pet.png"));
    EXPECT_GT(balloon, 2000) << "no balloon above the pet";

    // The pet is drawn where its window stands, cut out by its mask: its
    // inside shows the picture, its one-pixel border what lies below.
    const QRgb petColour = qRgb(0x30, 0x80, 0xF0);
    EXPECT_GT(PixelsOf(shot, place.adjusted(1, 1, -1, -1), petColour), 78 * 58 / 2);
    EXPECT_EQ(PixelsOf(shot, QRect(place.topLeft(), QSize(place.width(), 1)), petColour), 0);

    ASSERT_TRUE(EventWait::until([&] { return main.count(SlotWandrel, QStringLiteral("Quit\t0008")) == 1; }, 10000));
    ASSERT_TRUE(pet.waitForExit(30000));
    front.kill();
    front.waitForFinished(5000);
}

// A pet that cannot be shown on a family's desktop (its motion files give
// no picture, or there are none): one box that fits the screen says in
// Japanese which pet and where its files lie, however many start and size
// lines come while it is open. The pet ends with status 0 once the box is
// read, with "Quit", or at once at the main program's "Q" while the box is
// open, without.
TEST(PetOnADisplay, APetThatCannotBeShownIsSaidInOneBoxThatFitsTheScreen) {
    if (const QString missing = kivotest::CompanionScreen::Missing(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    struct Case {
        const char* name;
        bool files;
        const char* lineMeanwhile;
        bool endedByQ;
        int quits;
    };
    const Case cases[] = {
        {"no picture, the box read", true, nullptr, false, 1},
        {"no picture, the main program's Q while it is open", true, nullptr, true, 0},
        {"no picture, a size line while it is open", true, "Wandrel\t 4\t 2\t 4\t 0\t 0\t\t\t 0", false, 1},
        {"no motion files, a start line again while it is open", false,
         "Wandrel\t 1\t 1\t 4\t 0\t 0\tCAT\t%1\t 0", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kivotest::CompanionScreen desk;
        ASSERT_TRUE(desk.ready());
        kivotest::MainSide main;
        ASSERT_TRUE(main.holdsSlot());
        const QString folder = ProgramFolder() + QStringLiteral("プラグインフォルダ/");
        QDir(folder).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(folder));
        if (c.files) {
            QFile file(folder + QStringLiteral("row001.pmo"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("no bitmaps") > 0);
        }
        kivotest::StationProcess pet;
        ASSERT_TRUE(kivotest::CompanionScreen::Start(main, pet, QStringLiteral("Wandrel"), SlotWandrel));
        const QString start = QStringLiteral("Wandrel\t 1\t 1\t 4\t 0\t 0\tCAT\t%1\t 0").arg(ProgramFolder());
        ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, start, SlotWandrel));

        const xcb_window_t box = desk.waitFor(QStringLiteral("確認"));
        ASSERT_NE(box, 0u) << "nothing said; the screen has: " << desk.titles();
        const QRect place = desk.screen().shownPlace(box);
        ASSERT_FALSE(place.isEmpty()) << "the box is not drawn";
        desk.shot(0, QStringLiteral("pet-cannot-show-%1.png").arg(&c - cases));
        EXPECT_TRUE(desk.screen().whole().contains(place)) << "the box fits the screen";
        EXPECT_TRUE(pet.running()) << "the pet waits for the family";
        if (c.lineMeanwhile) {
            ASSERT_TRUE(QOR_Module::ChannelDataSet(
                SlotMain, QString::fromUtf8(c.lineMeanwhile).replace(QStringLiteral("%1"), ProgramFolder()),
                SlotWandrel));
            // A second box would come within the start timer's half second
            // and the reading of the files; the pet says nothing when it
            // takes the line, so the screen is watched that long.
            EventWait::until([&] { return desk.screen().findAll(QStringLiteral("確認")).size() > 1; }, 3000);
            EXPECT_EQ(desk.screen().findAll(QStringLiteral("確認")).size(), 1) << desk.titles();
        }

        if (c.endedByQ) {
            ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, QStringLiteral("Q"), SlotWandrel));
        } else {
            ASSERT_TRUE(desk.screen().activate(box));
            ASSERT_TRUE(desk.screen().key(XK_Return));
        }
        ASSERT_TRUE(pet.waitForExit(30000)) << pet.standardError().toStdString();
        EXPECT_FALSE(pet.crashed());
        EXPECT_EQ(pet.exitCode(), 0) << pet.standardError().toStdString();
        EXPECT_TRUE(EventWait::until([&] { return main.count(SlotWandrel, QStringLiteral("Quit\t0008")) >= c.quits; }, 10000));
        EventWait::pumpFor(200);  // a Quit too many would be read meanwhile
        EXPECT_EQ(main.count(SlotWandrel, QStringLiteral("Quit\t0008")), c.quits);
    }
}

// Frames of 1024 × 1024 at the largest size would make a pet of 4,608
// pixels a side: on a screen of 1024 × 768 its window is made to fit, the
// frame's shape kept, and the pet stands on the screen.
TEST(PetOnADisplay, LargeFramesAtTheLargestSizeFitTheScreen) {
    if (const QString missing = kivotest::CompanionScreen::Missing(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    kivotest::CompanionScreen desk;
    ASSERT_TRUE(desk.ready());
    kivotest::MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    ASSERT_TRUE(kivotest::PetMotionFilesWrite(ProgramFolder(), QStringLiteral("row"), {3}, 2, 1024, 1024));
    kivotest::StationProcess pet;
    ASSERT_TRUE(kivotest::CompanionScreen::Start(main, pet, QStringLiteral("Wandrel"), SlotWandrel));
    ASSERT_TRUE(QOR_Module::ChannelDataSet(
        SlotMain, QStringLiteral("Wandrel\t 1\t 9\t 4\t 0\t 0\tCAT\t%1\t 0").arg(ProgramFolder()), SlotWandrel));

    const xcb_window_t window = desk.waitFor(QStringLiteral("Wandrel"));
    ASSERT_NE(window, 0u) << "no pet; the screen has: " << desk.titles() << "\n" << pet.standardError().toStdString();
    // Drawn once the colour of either frame shows where its window stands.
    QRect place;
    const bool drawn = EventWait::until(
        [&] {
            place = desk.screen().place(window);
            const QRect seen = place & desk.screen().whole();
            if (seen.isEmpty()) return false;
            const QImage shown = desk.screen().pixels(seen);
            const QRect all(QPoint(), seen.size());
            return PixelsOf(shown, all, qRgb(0x30, 0x80, 0xF0)) + PixelsOf(shown, all, qRgb(0x40, 0x88, 0xF0)) > 0;
        },
        60000);
    ASSERT_TRUE(drawn) << "the pet is not drawn";
    desk.shot(0, QStringLiteral("pet-large-frames.png"));
    EXPECT_EQ(place.size(), QSize(768, 768));
    EXPECT_TRUE(desk.screen().whole().contains(place))
        << place.x() << "," << place.y() << " " << place.width() << "x" << place.height();
    kivotest::CompanionScreen::EndsCleanlyOnQ(main, pet, SlotWandrel, desk.titles());
}

}  // namespace
