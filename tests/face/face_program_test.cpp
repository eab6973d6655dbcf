// The real picker QOR_Face: its channel, offscreen, and on an X display with
// a window manager the paste of a face into another program's text field.
#include "face/face_texts.h"
#include "face/starter_faces.h"
#include "companion/companion_link.h"
#include "face/ui/face_window.h"
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/files/program_folder.h"
#include "foundation/settings/settings_names.h"
#include "foundation/settings/settings_store.h"
#include "foundation/ui/no_display.h"
#include "platform/cp932.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "tests/support/build_paths.h"
#include "tests/support/companion_main_slot.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/screen_test.h"
#include "tests/support/small_disk.h"
#include "tests/support/x_screen.h"
#include "tests/support/xvfb_display.h"

#include <X11/keysym.h>

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

const QString kActive = QStringLiteral("Active\t0006");
// The lower toolbar from the window's lower left corner: the reading box
// past the face box (200 px), 登録 past the reading box (66 px).
constexpr int kReadingBoxX = 238;
constexpr int kRegisterButtonX = 284;
constexpr int kLowerToolbarUp = 14;


// The face file in the data folder, which the picker reads as its default.
bool writeFaceFile(const QString& text) {
    SettingsStore::DeleteSetting(FaceTexts::kSettingsApp, FaceTexts::kSettingsSection, FaceTexts::kFileNameKey);
    QFile file(ProgramFolder() + FaceTexts::kFaceFile);
    const QByteArray bytes = Cp932::encode(text);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

TEST(FaceProgram, ASecondStartOnlyAnnouncesAndAQEndsItWithoutAWord) {
    kivotest::TempProgramFolder data;
    ASSERT_TRUE(writeFaceFile(QStringLiteral("にこ\t(^_^)\t顔文字\r\n")));
    kivotest::CompanionMainSlot main(SlotFace);
    ASSERT_TRUE(main.held());
    QProcess first;
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(kivotest::StationFolder() + "QOR_Face", {});
    ASSERT_TRUE(main.waitFor(kActive, 1)) << main.lines.join("|").toStdString();
    EXPECT_EQ(QProcess::execute(kivotest::StationFolder() + "QOR_Face", {}), 0);
    ASSERT_TRUE(main.waitFor(kActive, 2));
    EXPECT_EQ(first.state(), QProcess::Running);

    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, "Ack", SlotFace));
    EventWait::pumpFor(300);
    EXPECT_EQ(first.state(), QProcess::Running) << "other lines are dropped";
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, "Q", SlotFace));
    ASSERT_TRUE(first.waitForFinished(15000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(main.lines, QStringList({kActive, kActive}));
    EXPECT_EQ(KivoMapActiveChk(SlotFace), 0);
    EXPECT_EQ(SettingsStore::GetSetting(FaceTexts::kSettingsApp, FaceTexts::kSettingsSection, FaceTexts::kFileNameKey),
              ProgramFolder() + FaceTexts::kFaceFile);
}

// A new family's first start: the picker makes the default face file with
// the station's starter faces before it announces itself.
TEST(FaceProgram, TheFirstStartMakesTheStarterFaceFile) {
    kivotest::TempProgramFolder data;
    SettingsStore::DeleteSetting(FaceTexts::kSettingsApp, FaceTexts::kSettingsSection, FaceTexts::kFileNameKey);
    kivotest::CompanionMainSlot main(SlotFace);
    ASSERT_TRUE(main.held());
    QProcess picker;
    picker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    picker.start(kivotest::StationFolder() + "QOR_Face", {});
    ASSERT_TRUE(main.waitFor(kActive, 1)) << main.lines.join("|").toStdString();
    QFile file(ProgramFolder() + FaceTexts::kFaceFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), Cp932::encode(StarterFaces::Text()));
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, "Q", SlotFace));
    ASSERT_TRUE(picker.waitForFinished(15000));
    EXPECT_EQ(picker.exitCode(), 0);
}

TEST(FaceProgram, WithoutAnXDisplayAPasteLeavesTheFaceOnTheClipboardAndSaysSo) {
    kivotest::ScopedEnvironment display("DISPLAY");
    display.unset();
    kivotest::TempProgramFolder data;
    ASSERT_TRUE(writeFaceFile(QStringLiteral("にこ\t(^_^)\t顔文字\r\n")));
    NoDisplay::SetActive(true);
    CompanionLink link(SlotFace);
    FaceWindow window(link, ProgramFolder());
    window.load();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    window.FacePasteExe(true);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "(^_^)");
    NoDisplay::SetActive(false);
}

// The picker's stored place: 320 by 200 pixels at 100 from the left.
void placePicker(int top) {
    const auto place = [](const QString& key, int pixels) {
        SettingsStore::SaveNumberSetting(SettingsNames::kAppOstrel, "FaceForm", key, pixels * 15);
    };
    place(SettingsNames::kKeyLeft, 100);
    place(SettingsNames::kKeyTop, top);
    place(SettingsNames::kKeyWidth, 320);
    place(SettingsNames::kKeyHeight, 200);
}

// The pixels of an area dark enough to be text.
int darkPixels(const QImage& image) {
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
    return dark;
}

// A line of the field program: what its field (question "field") or the
// clipboard ("clip") holds.
QString ask(QProcess& field, const char* question) {
    field.write(QByteArray(question) + "\n");
    if (!EventWait::until([&] { return field.canReadLine(); }, 5000)) return QStringLiteral("(no answer)");
    return QString::fromUtf8(field.readLine()).trimmed();
}

// Starts the picker on the display and waits for its paste target.
::testing::AssertionResult startPicker(kivotest::XvfbDisplay& display, kivotest::XScreen& screen,
                                       kivotest::CompanionMainSlot& main, QProcess& picker) {
    picker.setProcessEnvironment(display.environment());
    picker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    picker.start(kivotest::StationFolder() + "QOR_Face", {});
    if (!main.waitFor(kActive, 1)) return ::testing::AssertionFailure() << "no Active";
    if (!EventWait::until([&] { return screen.find(FaceTexts::kTargetTitle) != 0; }, 10000))
        return ::testing::AssertionFailure() << "no target: " << screen.titles().join("|").toStdString();
    // Both where they stay: the target is placed from the picker's place.
    if (screen.shownPlace(screen.find("顔文字[ﾊﾞｰｼﾞｮﾝ")).isEmpty() ||
        screen.shownPlace(screen.find(FaceTexts::kTargetTitle)).isEmpty())
        return ::testing::AssertionFailure() << "the picker or its target is not drawn";
    return ::testing::AssertionSuccess();
}

class FaceOnADisplay : public kivotest::ScreenTest {};

TEST_F(FaceOnADisplay, ADoubleClickOnTheTargetPastesIntoAnotherProgramsFieldAndGivesTheClipboardBack) {
    kivotest::XvfbDisplay& display = this->display();
    kivotest::XScreen& screen = this->screen();
    kivotest::TempProgramFolder data;

    ASSERT_TRUE(writeFaceFile(QStringLiteral("にこ\t(^_^)v\t顔文字\r\nえがお\t(＾▽＾)\t顔文字\r\nねこ\t(=^・^=)\t顔文字\r\n")));
    // The picker low on the screen, so that its target sits above it.
    placePicker(220);
    SettingsStore::SaveSetting(FaceTexts::kSettingsApp, FaceTexts::kSettingsSection, FaceTexts::kViewModeKey, "3");
    SettingsStore::SaveSetting(FaceTexts::kSettingsApp, FaceTexts::kSettingsSection, FaceTexts::kFontSizeKey, "10");

    kivotest::CompanionMainSlot main(SlotFace);
    ASSERT_TRUE(main.held());
    QProcess picker;
    ASSERT_TRUE(startPicker(display, screen, main, picker));
    const QRect target = screen.place(screen.find(FaceTexts::kTargetTitle));
    const QRect pickerPlace = screen.place(screen.find("顔文字[ﾊﾞｰｼﾞｮﾝ"));
    EXPECT_EQ(target.size(), QSize(24, 24));
    EXPECT_LE(target.bottom(), pickerPlace.top()) << "the target stands above the picker";

    // Another program's field, lying under the target.
    QProcess field;
    field.setProcessEnvironment(display.environment());
    field.start(kivotest::TestProgram("paste_field"),
                {QString::number(target.left() - 60), QString::number(target.top() - 70), "300", "80"});
    ASSERT_TRUE(EventWait::until([&] { return screen.find("PasteField") != 0; }, 10000));
    ASSERT_TRUE(screen.place(screen.find("PasteField")).intersects(target))
        << "the field lies under the target";
    ASSERT_EQ(ask(field, "field"), "field=");
    ASSERT_EQ(ask(field, "clip"), "clip=BEFORE");

    // The first row, えがお, is chosen at start; a double-click on the target pastes it.
    const QPoint centre = target.center();
    screen.click(centre);
    screen.click(centre);
    ASSERT_TRUE(EventWait::until([&] { return ask(field, "field") == "field=(＾▽＾)"; }, 10000))
        << ask(field, "field").toStdString();
    // Once the picker is done with the paste, the clipboard holds its old text.
    ASSERT_TRUE(EventWait::until([&] { return ask(field, "clip") == "clip=BEFORE"; }, 10000))
        << ask(field, "clip").toStdString();

    EventWait::pumpFor(300);
    const QImage shot = screen.pixels(screen.whole());
    kivotest::KeepShot(shot, "face_picker_and_target.png");
    EXPECT_GT(kivotest::ShotColours(shot), 8);

    // Closed by the family: "Quit" goes to the main program.
    ASSERT_TRUE(screen.activate(screen.find("顔文字[ﾊﾞｰｼﾞｮﾝ")));
    ASSERT_TRUE(screen.key(XK_F4, {XK_Alt_L}));
    EXPECT_TRUE(main.waitFor(QStringLiteral("Quit\t0006"), 1)) << main.lines.join("|").toStdString();
    ASSERT_TRUE(picker.waitForFinished(15000));
    EXPECT_EQ(KivoMapActiveChk(SlotFace), 0);
    field.closeWriteChannel();
    field.waitForFinished(5000);
}

// The paste target stays on the screen: at the picker's first start (no
// place of its own yet) and with the picker at the top of the screen, where
// there is no room above it, it goes below the picker.
TEST_F(FaceOnADisplay, ThePasteTargetStaysOnTheScreen) {
    kivotest::XvfbDisplay& display = this->display();
    kivotest::XScreen& screen = this->screen();
    kivotest::TempProgramFolder data;
    ASSERT_TRUE(writeFaceFile(QStringLiteral("にこ\t(^_^)v\t顔文字\r\n")));
    struct Case {
        const char* name;
        int top;  // the picker's stored top, -1 for none
    };
    for (const Case& c : {Case{"first start", -1}, Case{"at the top of the screen", 8}}) {
        SCOPED_TRACE(c.name);
        QFile::remove(SettingsStore::SettingsFilePath(SettingsNames::kAppOstrel));
        if (c.top >= 0) placePicker(c.top);
        kivotest::CompanionMainSlot main(SlotFace);
        ASSERT_TRUE(main.held());
        QProcess picker;
        ASSERT_TRUE(startPicker(display, screen, main, picker));
        const QRect target = screen.place(screen.find(FaceTexts::kTargetTitle));
        const QRect pickerPlace = screen.place(screen.find("顔文字[ﾊﾞｰｼﾞｮﾝ"));
        kivotest::KeepShot(screen.pixels(screen.whole()),
                           QStringLiteral("face-target-%1.png").arg(c.top < 0 ? QStringLiteral("first") : QStringLiteral("top")));
        EXPECT_TRUE(screen.whole().contains(target)) << target.x() << "," << target.y();
        EXPECT_TRUE(screen.whole().contains(pickerPlace)) << pickerPlace.x() << "," << pickerPlace.y();
        EXPECT_FALSE(target.intersects(pickerPlace)) << "the target covers the picker";
        picker.kill();
        picker.waitForFinished(5000);
    }
}

// The family registers a face while the face file lies on a full disk: the
// face shows in the list, and a box says it is not in the file and why.
TEST_F(FaceOnADisplay, ARegisteredFaceThatCannotBeSavedIsToldWithItsCause) {
    kivotest::XvfbDisplay& display = this->display();
    kivotest::XScreen& screen = this->screen();
    kivotest::TempProgramFolder data;
    kivotest::SmallDisk disk;
    if (!disk.skip().isEmpty()) GTEST_SKIP() << disk.skip().toStdString();
    // The face file on its own disk (a stick the family opened it from),
    // a page long, so that the next line needs room the disk no longer has.
    const QString path = disk.file(QStringLiteral("5554.txt"));
    QByteArray bytes = Cp932::encode(QStringLiteral("にこ\t(^_^)\t顔文字\r\n"));
    bytes += QByteArray(4096 - bytes.size() - 2, 'x') + "\r\n";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    ASSERT_TRUE(disk.fill());
    SettingsStore::SaveSetting(FaceTexts::kSettingsApp, FaceTexts::kSettingsSection, FaceTexts::kFileNameKey, path);
    placePicker(120);

    kivotest::CompanionMainSlot main(SlotFace);
    ASSERT_TRUE(main.held());
    QProcess picker;
    picker.setProcessEnvironment(display.environment());
    picker.start(kivotest::StationFolder() + "QOR_Face", {});
    ASSERT_TRUE(main.waitFor(kActive, 1));
    xcb_window_t window = 0;
    ASSERT_TRUE(EventWait::until([&] { return (window = screen.find("顔文字[ﾊﾞｰｼﾞｮﾝ")) != 0; }, 10000))
        << screen.titles().join("|").toStdString();
    ASSERT_TRUE(screen.activate(window));
    QRect inside;
    ASSERT_TRUE(EventWait::until(
        [&] {
            inside = screen.place(window);
            return kivotest::ShotColours(screen.pixels(inside)) > 8;
        },
        20000))
        << "the picker is not drawn";

    // More letters to the reading of the face shown (a pair not yet in the
    // list), then 登録 once the box shows them.
    const QPoint reading = inside.bottomLeft() + QPoint(kReadingBoxX, -kLowerToolbarUp);
    const QRect readingBox(reading - QPoint(30, 8), QSize(60, 16));
    const QImage before = screen.pixels(readingBox);
    screen.click(reading);
    // Typed once the box has the focus (its frame changes); the letters
    // darken it by more than the blinking cursor does.
    ASSERT_TRUE(EventWait::until([&] { return screen.pixels(readingBox) != before; }, 20000))
        << "the reading box did not take the focus";
    const int blank = darkPixels(screen.pixels(readingBox));
    for (const quint32 key : {XK_e, XK_g, XK_a, XK_o}) ASSERT_TRUE(screen.key(key));
    ASSERT_TRUE(EventWait::until([&] { return darkPixels(screen.pixels(readingBox)) > blank + 40; }, 20000))
        << "the reading box did not take the letters";
    screen.click(inside.bottomLeft() + QPoint(kRegisterButtonX, -kLowerToolbarUp));
    xcb_window_t box = 0;
    ASSERT_TRUE(EventWait::until([&] { return (box = screen.find("確認")) != 0; }, 20000))
        << screen.titles().join("|").toStdString() << QString::fromUtf8(picker.readAllStandardError()).toStdString();
    const QString told = FaceTexts::kFaceFileNotSaved + path + QStringLiteral("（ディスクがいっぱいです）");
    QByteArray errors;
    ASSERT_TRUE(EventWait::until([&] { return (errors += picker.readAllStandardError()).contains(told.toUtf8()); }, 10000))
        << errors.toStdString();
    const QRect boxShown = screen.place(box) & screen.whole();
    EXPECT_TRUE(EventWait::until([&] { return kivotest::ShotColours(screen.pixels(boxShown)) > 2; }, 20000))
        << "the box is not drawn";
    kivotest::KeepShot(screen.pixels(screen.whole()), "face_not_saved.png");

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes) << "the file is as it was";
    file.close();
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, "Q", SlotFace));
    ASSERT_TRUE(picker.waitForFinished(15000));
    EXPECT_EQ(picker.exitCode(), 0);
}

}  // namespace
