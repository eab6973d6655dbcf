// Where the message board's window opens, and when its place is kept.
#include "foundation/settings/settings_names.h"
#include "foundation/settings/settings_store.h"
#include "mailbox/board/board_place.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// A settings store of the test's own.
struct BoardSettings {
    BoardSettings() { env.set(dir.path() + u'/'); }
    QTemporaryDir dir;
    kivotest::ScopedEnvironment env{"KIVO_SETTINGS_DIR"};
};

const QRect kBoardWork(0, 0, 1024, 738);
const QRect kBoardBrowser(40, 30, 640, 480);

void SaveBoardPlace(const QString& left, const QString& top, const QString& width, const QString& height) {
    const QString section = QStringLiteral("ieobject");
    SettingsStore::SaveSetting(SettingsNames::kAppOstrel, section, QStringLiteral("left"), left);
    SettingsStore::SaveSetting(SettingsNames::kAppOstrel, section, QStringLiteral("top"), top);
    SettingsStore::SaveSetting(SettingsNames::kAppOstrel, section, QStringLiteral("width"), width);
    SettingsStore::SaveSetting(SettingsNames::kAppOstrel, section, QStringLiteral("height"), height);
}

TEST(BoardPlace, SavedPlacesApplyOnlyOnTheWorkAreaAndNeverBelowTheLeastSize) {
    struct Case {
        const char *left, *top, *width, *height;
        QRect expected;
    };
    const Case cases[] = {
        {"100", "50", "800", "600", QRect(100, 50, 800, 600)},
        {"-32000", "-32000", "160", "120", QRect(40, 30, 200, 150)},  // minimized: the browser's own place
        {"1000", "720", "640", "480", QRect(40, 30, 640, 480)},       // within 30 pixels of the far edges
        {"0", "0", "150", "151", QRect(0, 0, 200, 151)},
        {"x", "", "y", "z", QRect(40, 30, 640, 480)},  // unreadable numbers keep the browser's
    };
    for (const Case& c : cases) {
        BoardSettings settings;
        SaveBoardPlace(QString::fromLatin1(c.left), QString::fromLatin1(c.top), QString::fromLatin1(c.width),
                       QString::fromLatin1(c.height));
        EXPECT_EQ(BoardPlace::BoardPlaceLoad(kBoardWork, kBoardBrowser), c.expected) << c.left << "," << c.top;
    }
    BoardSettings empty;
    EXPECT_EQ(BoardPlace::BoardPlaceLoad(kBoardWork, kBoardBrowser), kBoardBrowser);
}

TEST(BoardPlace, AMinimizedWindowsPlaceIsNotKept) {
    BoardSettings settings;
    BoardPlace::BoardPlaceSave(kBoardWork, QRect(-32000, -32000, 160, 30));
    EXPECT_EQ(SettingsStore::GetSetting(SettingsNames::kAppOstrel, QStringLiteral("ieobject"), QStringLiteral("left")),
              QString());
    BoardPlace::BoardPlaceSave(kBoardWork, QRect(120, 60, 700, 500));
    EXPECT_EQ(BoardPlace::BoardPlaceLoad(kBoardWork, kBoardBrowser), QRect(120, 60, 700, 500));
    // A window right of the work area's left edge and above its top is kept
    // too: its left lies on the work area.
    BoardPlace::BoardPlaceSave(kBoardWork, QRect(300, -20, 700, 500));
    EXPECT_EQ(SettingsStore::GetSetting(SettingsNames::kAppOstrel, QStringLiteral("ieobject"), QStringLiteral("left")),
              QStringLiteral("300"));
}

}  // namespace
