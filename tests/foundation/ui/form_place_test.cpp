/*
 * Checks how windows get their place, size and state from the settings store and write them back,
 * and how a window is put beside the one that opened it. Stored numbers are twips, 15 to a pixel,
 * kept under the window's object name. The fixture supplies the work area through a replaceable
 * source, so the results do not depend on the real screen, and starts each test with no settings
 * file. The tests of the placing rules alone need neither fixture nor window.
 */
#include "foundation/ui/form_place.h"
#include "foundation/settings/settings_names.h"
#include "foundation/settings/settings_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QWidget>

namespace {

using namespace SettingsNames;

// Used as the object name and as the store's section; the two must agree for a window to find its
// values.
const QString kForm = QStringLiteral("PlaceTestForm");

// A 1024 x 768 work area: places count in twips 15 x 0 + 300 < x < 15 x 1024 - 300.
class FormPlaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        QFile::remove(SettingsStore::SettingsFilePath(kAppOstrel));
        // Reads area at each call, so a test may change it after this point.
        BaseModule::SetWorkAreaSource([this](const QWidget*) { return area; });
        form.setObjectName(kForm);
        form.setGeometry(100, 100, 200, 150);  // the designed place
    }
    void TearDown() override {
        // The source holds a pointer to this fixture and must be taken away before the fixture is
        // gone.
        BaseModule::SetWorkAreaSource({});
        QFile::remove(SettingsStore::SettingsFilePath(kAppOstrel));
    }
    void store(const QString& key, const QString& value) {
        SettingsStore::SaveSetting(kAppOstrel, kForm, key, value);
    }
    QString stored(const QString& key) { return SettingsStore::GetSetting(kAppOstrel, kForm, key, QStringLiteral("-")); }

    QRect area{0, 0, 1024, 768};
    QWidget form;
};

TEST_F(FormPlaceTest, PlacesFromTheStore) {
    struct Case {
        const char* name;
        const char* left;  // stored, or nullptr
        const char* top;
        // Each step adds 400 twips across and 300 down. Two steps from (100, 100) add 800 / 15 =
        // 53 and 600 / 15 = 40 pixels, giving (153, 140).
        int cascade;
        // Across and down are judged apart, and the one that fails falls back to the designed
        // place. With a left of 14700 and one step, 15100 lies beyond the bound of 15060, so x is
        // 100, while 3000 + 300 = 3300 twips gives y = 220.
        QPoint expected;
    } cases[] = {
        {"never saved", nullptr, nullptr, 0, {100, 100}},
        {"never saved, cascaded", nullptr, nullptr, 2, {100 + 800 / 15, 100 + 600 / 15}},
        {"saved", "4500", "3000", 0, {300, 200}},
        {"saved left on the edge bound", "300", "3000", 0, {100, 200}},
        {"saved left just inside", "301", "3000", 0, {20, 200}},
        {"saved right on the edge bound", "15060", "3000", 0, {100, 200}},
        {"beyond a smaller screen", "20000", "3000", 0, {100, 200}},
        {"top beyond the screen", "4500", "11220", 0, {300, 100}},
        {"cascade pushes off the screen", "14700", "3000", 1, {100, 220}},
        {"not a number", "abc", "3000", 0, {100, 200}},
        {"cascade held to 81", nullptr, nullptr, 500, {100 + 81 * 400 / 15, 100}},
    };
    area = QRect(0, 0, 1024, 768);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(SettingsStore::SettingsFilePath(kAppOstrel));
        if (c.left) store(kKeyLeft, QString::fromLatin1(c.left));
        if (c.top) store(kKeyTop, QString::fromLatin1(c.top));
        // 81 steps move x by 2160 pixels, which only a wider area can hold. Downwards 1500 + 81 x
        // 300 = 25800 twips is beyond the bound of 11220, so y stays 100.
        area = c.cascade == 500 ? QRect(0, 0, 4000, 768) : QRect(0, 0, 1024, 768);
        // The cases share one window, and its place before the call is what a refused value falls
        // back to.
        form.move(100, 100);
        BaseModule::FormPlaceLoad(&form, 0, c.cascade);
        EXPECT_EQ(form.pos(), c.expected);
    }
}

TEST_F(FormPlaceTest, WorkAreaWithAnOffset) {
    area = QRect(1024, 0, 800, 600);  // a second screen to the right
    // The bounds move with the area: x must exceed 15 x 1024 + 300 = 15660 twips. 4500 is refused,
    // though it would do on the first screen; 16000 is taken.
    store(kKeyLeft, QStringLiteral("4500"));
    BaseModule::FormPlaceLoad(&form, 0, 0);
    EXPECT_EQ(form.x(), 100);
    store(kKeyLeft, QStringLiteral("16000"));
    BaseModule::FormPlaceLoad(&form, 0, 0);
    EXPECT_EQ(form.x(), 16000 / 15);
}

TEST_F(FormPlaceTest, SizeOnlyWithSizeOne) {
    store(kKeyWidth, QStringLiteral("6000"));
    store(kKeyHeight, QStringLiteral("4500"));
    // Only exactly 1 asks for the size; -1 does not count as true here.
    for (int withSize : {0, -1, 2}) {
        BaseModule::FormPlaceLoad(&form, withSize, 0);
        EXPECT_EQ(form.size(), QSize(200, 150)) << withSize;
    }
    BaseModule::FormPlaceLoad(&form, 1, 0);
    EXPECT_EQ(form.size(), QSize(400, 300));
}

TEST_F(FormPlaceTest, SaveWritesTwipsOfANormalWindow) {
    form.setGeometry(40, 30, 320, 240);
    BaseModule::FormPlaceSave(&form);
    EXPECT_EQ(stored(kKeyWindowState), QStringLiteral("0"));
    // 40 pixels x 15; the other three numbers are converted in the same way.
    EXPECT_EQ(stored(kKeyLeft), QStringLiteral("600"));
    EXPECT_EQ(stored(kKeyTop), QStringLiteral("450"));
    EXPECT_EQ(stored(kKeyWidth), QStringLiteral("4800"));
    EXPECT_EQ(stored(kKeyHeight), QStringLiteral("3600"));
}

TEST_F(FormPlaceTest, MaximisedAndMinimisedKeepTheNormalPlace) {
    struct Case {
        Qt::WindowState state;
        const char* stored;
    } cases[] = {{Qt::WindowMaximized, "2"}, {Qt::WindowMinimized, "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        QFile::remove(SettingsStore::SettingsFilePath(kAppOstrel));
        QWidget closing;
        closing.setObjectName(kForm);
        closing.setGeometry(300, 200, 200, 150);
        BaseModule::FormPlaceSave(&closing);  // closed normal once
        closing.setWindowState(c.state);
        // Replaces the state but not the place: left stays at the 300 x 15 = 4500 of the first
        // save, so the window can later return to its normal place.
        BaseModule::FormPlaceSave(&closing);  // then closed in the other state
        EXPECT_EQ(stored(kKeyWindowState), QString::fromLatin1(c.stored));
        EXPECT_EQ(stored(kKeyLeft), QStringLiteral("4500"));

        QWidget opening;
        opening.setObjectName(kForm);
        // Differs from the saved place, so the position checked below must come from the store.
        opening.setGeometry(100, 100, 200, 150);
        BaseModule::FormPlaceLoad(&opening, 0, 0);
        EXPECT_EQ(opening.windowState(), Qt::WindowStates(c.state));
        EXPECT_EQ(opening.pos(), QPoint(300, 200));
    }
}

TEST_F(FormPlaceTest, StateOutsideTheKnownOnesIsNormal) {
    store(kKeyWindowState, QStringLiteral("5"));
    BaseModule::FormPlaceLoad(&form, 0, 0);
    EXPECT_EQ(form.windowState(), Qt::WindowNoState);
}

// Beside the window that opened it: right, else left, else below, else
// above, wholly on the work area; centred without an opener or room.
TEST(FormPlaceBeside, TheFirstSideWithRoom) {
    const QRect work(0, 0, 1280, 800);
    const QSize frame(416, 340);
    struct Case {
        const char* name;
        QRect opener;
        QPoint expected;
    };
    // Where no side has room, the window is pushed back onto the screen and the side hiding least
    // of the opener wins. On the right x = 1280 - 416 = 864 covers 236 x 340 pixels, less than the
    // 316 x 340 on the left or the 416 x 240 above or below.
    const Case cases[] = {
        {"room on the right", QRect(0, 0, 496, 400), {496, 0}},
        {"the right edge taken: left", QRect(800, 100, 480, 400), {384, 100}},
        {"wide opener: below", QRect(100, 50, 1000, 300), {100, 350}},
        {"wide and low opener: above", QRect(100, 460, 1000, 340), {100, 120}},
        {"no room anywhere: the side covering least of it", QRect(100, 100, 1000, 600), {864, 100}},
        {"no opener: centred", QRect(), {432, 230}},
        {"slides along the edge to stay on the screen", QRect(0, 600, 496, 150), {496, 460}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint at = BaseModule::PlaceBeside(frame, c.opener, work);
        EXPECT_EQ(at, c.expected);
        EXPECT_TRUE(work.contains(QRect(at, frame)));
    }
}

TEST(FormPlaceBeside, PlaceInsideKeepsTheTopLeftOnTheScreen) {
    // Starts 30 pixels down, so the limits must come from the area's own edges: the lowest top for
    // a height of 100 is 30 + 738 - 100 = 668.
    const QRect work(0, 30, 1024, 738);
    EXPECT_EQ(BaseModule::PlaceInside({-50, -40}, {200, 100}, work), QPoint(0, 30));
    EXPECT_EQ(BaseModule::PlaceInside({900, 700}, {200, 100}, work), QPoint(824, 668));
    EXPECT_EQ(BaseModule::PlaceInside({100, 100}, {2000, 1000}, work), QPoint(0, 30)) << "larger: top left wins";
    EXPECT_EQ(BaseModule::PlaceInside({100, 100}, {200, 100}, work), QPoint(100, 100));
}

// A window asked for: a stored place stands (kept on the screen), none puts
// it beside its opener, and it never opens minimised.
TEST_F(FormPlaceTest, AWindowAskedForOpensBesideItsOpenerAndShown) {
    const QRect opener(0, 0, 300, 200);
    form.resize(200, 150);
    BaseModule::FormPlaceLoadBeside(&form, 0, 0, opener);
    EXPECT_EQ(form.pos(), QPoint(300, 0)) << "right of the opener";

    // Two steps counted from the place beside the opener, not from the designed one.
    BaseModule::FormPlaceLoadBeside(&form, 0, 2, opener);
    EXPECT_EQ(form.pos(), QPoint(300 + 800 / 15, 600 / 15)) << "a further window cascades from there";

    store(kKeyLeft, QStringLiteral("4500"));
    store(kKeyTop, QStringLiteral("3000"));
    store(kKeyWindowState, QStringLiteral("1"));
    BaseModule::FormPlaceLoadBeside(&form, 0, 0, opener);
    EXPECT_EQ(form.pos(), QPoint(300, 200)) << "its own place";
    EXPECT_FALSE(form.windowState() & Qt::WindowMinimized) << "minimised when it last closed, shown now";

    store(kKeyLeft, QStringLiteral("14700"));  // its right edge beyond the screen
    BaseModule::FormPlaceLoadBeside(&form, 1, 0, opener);
    // form.size() leaves out the window's frame, so the frame's measures are added: the whole
    // window has to fit. The stored left is 980 pixels, and 980 + 200 would reach past 1024.
    EXPECT_TRUE(area.contains(QRect(form.pos(), form.size() + QSize(BaseModule::kFrameWidth, BaseModule::kFrameHeight))));
}

}  // namespace
