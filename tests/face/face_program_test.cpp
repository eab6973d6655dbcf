// The real picker QOR_Face: its channel, offscreen, and on an X display with
// a window manager the paste of a face into another program's text field.
#include "face/face_texts.h"
#include "composer/companion/companion_link.h"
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

// A line of the field program: what its field (question "field") or the
// clipboard ("clip") holds.
QString ask(QProcess& field, const char* question) {
    field.write(QByteArray(question) + "\n");
    if (!EventWait::until([&] { return field.canReadLine(); }, 5000)) return QStringLiteral("(no answer)");
    return QString::fromUtf8(field.readLine()).trimmed();
}

class FaceOnADisplay : public kivotest::ScreenTest {};

TEST_F(FaceOnADisplay, ADoubleClickOnTheTargetPastesIntoAnotherProgramsFieldAndGivesTheClipboardBack) {
    kivotest::XvfbDisplay& display = this->display();
    kivotest::XScreen& screen = this->screen();
    kivotest::TempProgramFolder data;

    ASSERT_TRUE(writeFaceFile(QStringLiteral("にこ\t(^_^)v\t顔文字\r\nえがお\t(＾▽＾)\t顔文字\r\nねこ\t(=^・^=)\t顔文字\r\n")));
    // The picker low on the screen, so that its target sits above it.
    const auto place = [](const QString& key, int pixels) {
        SettingsStore::SaveNumberSetting(SettingsNames::kAppOstrel, "FaceForm", key, pixels * 15);
    };
    place(SettingsNames::kKeyLeft, 100);
    place(SettingsNames::kKeyTop, 220);
    place(SettingsNames::kKeyWidth, 320);
    place(SettingsNames::kKeyHeight, 200);
    SettingsStore::SaveSetting(FaceTexts::kSettingsApp, FaceTexts::kSettingsSection, FaceTexts::kViewModeKey, "3");
    SettingsStore::SaveSetting(FaceTexts::kSettingsApp, FaceTexts::kSettingsSection, FaceTexts::kFontSizeKey, "10");

    kivotest::CompanionMainSlot main(SlotFace);
    ASSERT_TRUE(main.held());
    QProcess picker;
    picker.setProcessEnvironment(display.environment());
    picker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    picker.start(kivotest::StationFolder() + "QOR_Face", {});
    ASSERT_TRUE(main.waitFor(kActive, 1));
    ASSERT_TRUE(EventWait::until([&] { return screen.find(FaceTexts::kTargetTitle) != 0; }, 10000))
        << screen.titles().join("|").toStdString();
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

}  // namespace
