// The real KivoMail starting the real desktop pet on a family's desktop
// (Xvfb with openbox), the pet in use as a new station keeps it: a pet it
// cannot show is said in a box, whether its motion files are missing or
// give no picture.
#include "foundation/channel/channel_words.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "tests/proxy/kivomail_station.h"
#include "tests/support/companion_screen.h"
#include "tests/support/station_process.h"

#include <X11/keysym.h>

#include <QDir>
#include <QFile>
#include <QScopeGuard>

namespace {

namespace S = ProxySettings;

class PetFromTheStation : public kivotest::KivoMailStation {
protected:
    void SetUp() override {
        // Asked before the station's PATH, which holds no desktop tools.
        if (!kivotest::XvfbDisplay::Installed() || !kivotest::XvfbDisplay::WindowManagerInstalled())
            GTEST_SKIP() << "Xvfb or openbox is not installed";
        KivoMailStation::SetUp();
    }
};

TEST_F(PetFromTheStation, APetThatCannotBeShownIsSaidWhenTheStationStartsIt) {
    struct Case {
        const char* name;
        // A motion file of the bear's that gives no picture; else none.
        bool files;
    };
    const Case cases[] = {{"no motion files of its kind", false}, {"motion files without a picture", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kivotest::CompanionScreen desk;
        ASSERT_TRUE(desk.ready());
        // The plug-in folder is there, so the station offers the pet.
        const QString plugIns = folder.file(QStringLiteral("プラグインフォルダ"));
        QDir(plugIns).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(plugIns));
        if (c.files) {
            QFile file(plugIns + QStringLiteral("/lpf001.pmo"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("no bitmaps") > 0);
        }
        Save(S::kMailboxShown, QStringLiteral("1"));

        kivotest::StationProcess station;
        const auto ending = qScopeGuard([&] { kivotest::EndStationAndEngine(station); });
        station.keepStandardError();
        ASSERT_TRUE(station.start(QStringLiteral("KivoMail")));
        const xcb_window_t box = desk.waitFor(QStringLiteral("確認"), 60000);
        ASSERT_NE(box, 0u) << "nothing said; the screen has: " << desk.titles() << "\n"
                           << station.standardError().toStdString();
        EXPECT_NE(KivoMapActiveChk(SlotWandrel), 0) << "the pet that says it runs";
        const QRect place = desk.screen().shownPlace(box);
        ASSERT_FALSE(place.isEmpty()) << "the box is not drawn";
        desk.shot(0, QStringLiteral("station-pet-cannot-show-%1.png").arg(&c - cases));
        EXPECT_TRUE(desk.screen().whole().contains(place)) << "the box fits the screen";

        // Read: the pet ends and lets its slot go.
        ASSERT_TRUE(desk.screen().activate(box));
        ASSERT_TRUE(desk.screen().key(XK_Return));
        EXPECT_TRUE(EventWait::until([] { return KivoMapActiveChk(SlotWandrel) == 0; }, 30000))
            << "the pet stays; the screen has: " << desk.titles();
    }
}

}  // namespace
