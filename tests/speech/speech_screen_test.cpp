// The real reader on an X display with a window manager and a sound server,
// reading a long mail without sentence ends: its window answers "停止",
// "開始" and "終了" while it speaks.
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/files/program_folder.h"
#include "platform/event_wait.h"
#include "speech/speech_texts.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/support/screen_test.h"
#include "tests/support/sound_server.h"
#include "tests/support/station_process.h"
#include "tests/support/station_waits.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// Runs the reader as a separate process on an X display and watches it from outside: through the
// lines that reach the main side's slot, through what the sound server reports as playing, and
// through the windows on the screen. Each test sets the display variables, takes the main slot,
// starts the reader and waits for its Active line before sending a Speak record. One test then
// clicks the window's buttons during a long mail; the other takes the sound away and expects a
// box.
class SpeechOnADisplay : public kivotest::ScreenTest {};

// The left column of buttons: 取り込み, 開始, 停止, 終了 from the top.
QPoint buttonCentre(const QRect& window, int row) { return window.topLeft() + QPoint(48, 8 + row * 34 + 15); }

TEST_F(SpeechOnADisplay, TheWindowAnswersItsButtonsWhileALongMailIsRead) {
    if (!kivotest::SoundServer::Installed()) GTEST_SKIP() << "pulseaudio is not installed";
    kivotest::SoundServer sound;
    ASSERT_TRUE(sound.ready()) << sound.log().toStdString();
    // A process takes its environment when it is launched, so both variables must be set before
    // the reader starts.
    kivotest::ScopedEnvironment x{"DISPLAY"}, platform{"QT_QPA_PLATFORM"};
    x.set(display().name());
    platform.set(QStringLiteral("xcb"));

    // Has to exist before the reader starts, because the waits below count the lines it has
    // received.
    kivotest::MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    // The empty line ends the headers. The loop then adds 72-byte lines up to 1 MiB, about 14,500
    // of them and none with a full stop.
    QByteArray mail = "From: list@example.jp\r\nContent-Type: text/plain; charset=us-ascii\r\n\r\n";
    while (mail.size() < (1 << 20)) mail += "the quick brown fox jumps over the lazy dog and keeps on running along\r\n";
    const QString path = ProgramFolder() + QStringLiteral("long.eml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_GT(file.write(mail), 0);
    // Closing writes out what is still buffered; the reader opens the file from another process.
    file.close();

    kivotest::StationProcess reader;
    reader.keepStandardError();
    ASSERT_TRUE(reader.start(QStringLiteral("QOR_Speak")));
    ASSERT_TRUE(EventWait::until([&] { return main.count(SlotSpeak, QStringLiteral("Active\t0004")) == 1; },
                                 kivotest::kRoadWaitMs));
    CompanionRecord record;
    record.FilePath = path;
    ASSERT_TRUE(
        QOR_Module::ChannelDataSet(SlotMain, QOR_Module::CompanionRecordMake(ChannelWord::Speak, record), SlotSpeak));
    // Proves that the voice has begun, without which the later wait for silence would pass at
    // once.
    ASSERT_TRUE(EventWait::until([&] { return sound.playing() > 0; }, 60000)) << "the reader speaks";

    // The window starts minimised: the family brings it up.
    xcb_window_t window = 0;
    // The assignment inside the condition keeps the window's id for the steps below.
    ASSERT_TRUE(EventWait::until([&] { return (window = screen().find(SpeechTexts::kTag, false)) != 0; }, 15000));
    ASSERT_TRUE(screen().activate(window, 15000));
    ASSERT_TRUE(EventWait::until([&] { return screen().find(SpeechTexts::kTag) != 0; }, 15000));
    const QRect place = screen().shownPlace(window);
    ASSERT_FALSE(place.isEmpty()) << "the window is not drawn";
    kivotest::KeepShot(screen().pixels(place), QStringLiteral("speech_reading_long_mail.png"));

    // Row 2 is the third button: 48 pixels right and 8 + 2 * 34 + 15 = 91 down from the window's
    // corner. The place was read once, so the window must not move between the clicks.
    screen().click(buttonCentre(place, 2));
    EXPECT_TRUE(EventWait::until([&] { return sound.playing() == 0; }, 15000)) << "停止 stops the voice";
    // Only after the silence above does a playing count over zero mean that reading has resumed.
    screen().click(buttonCentre(place, 1));
    EXPECT_TRUE(EventWait::until([&] { return sound.playing() > 0; }, 30000)) << "開始 reads on";
    screen().click(buttonCentre(place, 3));
    EXPECT_TRUE(EventWait::until([&] { return main.count(SlotSpeak, QStringLiteral("Quit\t0004")) == 1; }, 15000))
        << "終了 ends the reader";
    // The crash flag and the exit code tell something only once the process has ended.
    ASSERT_TRUE(reader.waitForExit(30000));
    EXPECT_FALSE(reader.crashed()) << reader.standardError().toStdString();
    EXPECT_EQ(reader.exitCode(), 0) << reader.standardError().toStdString();
}

// Without a sound server the family sees, once, why nothing is heard, in a
// box beside the reader that fits the screen.
TEST_F(SpeechOnADisplay, WithoutSoundTheReaderSaysWhyInABox) {
    // Stands before the reader starts and lasts until the test ends, so the reader meets no sound
    // server at any time.
    kivotest::NoSoundServer noSound;
    kivotest::ScopedEnvironment x{"DISPLAY"}, platform{"QT_QPA_PLATFORM"};
    x.set(display().name());
    platform.set(QStringLiteral("xcb"));
    kivotest::MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    kivotest::StationProcess reader;
    reader.keepStandardError();
    ASSERT_TRUE(reader.start(QStringLiteral("QOR_Speak")));
    ASSERT_TRUE(EventWait::until([&] { return main.count(SlotSpeak, QStringLiteral("Active\t0004")) == 1; },
                                 kivotest::kRoadWaitMs));
    CompanionRecord record;
    // Here the field carries a sentence to speak instead of a path, sent with Mode 1.
    record.FilePath = QStringLiteral("新しいメールが届きました。");
    record.Mode = 1;
    ASSERT_TRUE(
        QOR_Module::ChannelDataSet(SlotMain, QOR_Module::CompanionRecordMake(ChannelWord::Speak, record), SlotSpeak));
    xcb_window_t box = 0;
    ASSERT_TRUE(EventWait::until([&] { return (box = screen().find(QStringLiteral("確認"))) != 0; }, 15000))
        << screen().titles().join(" | ").toStdString();
    const QRect place = screen().shownPlace(box);
    ASSERT_FALSE(place.isEmpty()) << "the box is not drawn";
    const QImage shot = screen().pixels(place);
    kivotest::KeepShot(shot, QStringLiteral("speech_no_sound_notice.png"));
    EXPECT_TRUE(screen().whole().contains(place)) << "the box fits the screen";
    // A box whose contents were never painted would show a single flat colour.
    EXPECT_GT(kivotest::ShotColours(shot), 2);

    // The test never closes the box, so the reader has to obey Quit and exit with 0 while it may
    // still be open.
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, ChannelWord::Quit, SlotSpeak));
    ASSERT_TRUE(reader.waitForExit(30000));
    EXPECT_EQ(reader.exitCode(), 0) << reader.standardError().toStdString();
}

}  // namespace
