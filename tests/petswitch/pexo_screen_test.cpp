// The real Mopsel on an X display with a window manager, asked by the main
// program's channel to wake two pets in turn around the fake PostPet client.
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/settings/settings_store.h"
#include "platform/cp932.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "platform/x11_windows.h"
#include "tests/petswitch/pet_test_files.h"
#include "tests/support/build_paths.h"
#include "tests/support/companion_main_slot.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/screen_test.h"
#include "tests/support/x_screen.h"
#include "tests/support/xvfb_display.h"

#include <X11/keysym.h>

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using pettest::get;
using pettest::put;

// Needs no X display, since only channel lines and exit states are checked. The first process
// keeps running while the second ends by itself. The lines then go out in the fixed order Q,
// PostPet, Q, because the same Q must do nothing the first time and end the program the second
// time.
TEST(MopselProgram, ASecondStartOnlyAnnouncesAndOnlyAQAfterAPostPetLineEnds) {
    QTemporaryDir dir;
    ASSERT_TRUE(put(dir.path() + "/pp/PostPet20.exe", "program"));
    // The path has to name an existing file before the start; a start that does not find it opens
    // a file dialog, as the last test shows.
    SettingsStore::SaveSetting("Mopsel", "PexoForm", "ペット実行", dir.path() + "/pp/PostPet20.exe");
    // Taken before the program starts, so that its first announcement already has a receiver.
    kivotest::CompanionMainSlot main(SlotMopsel);
    ASSERT_TRUE(main.held());
    QProcess first;
    first.start(kivotest::StationFolder() + "Mopsel", {});
    ASSERT_TRUE(main.waitFor("Active\t0007", 1));
    // execute blocks until the second process has ended, so 0 here means that it left by itself.
    // Its announcement raises the awaited count from 1 to 2.
    EXPECT_EQ(QProcess::execute(kivotest::StationFolder() + "Mopsel", {}), 0);
    ASSERT_TRUE(main.waitFor("Active\t0007", 2));

    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, "Q", SlotMopsel));
    // That nothing happens cannot be waited for, so a wrongly obeyed Q gets 300 ms to show itself.
    // Running events meanwhile also keeps first.state() current.
    EventWait::pumpFor(300);
    EXPECT_EQ(first.state(), QProcess::Running) << "a Q before any PostPet line is ignored";
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, "PostPet\tCAT\tぽすぺ\tx", SlotMopsel));
    ASSERT_TRUE(main.waitFor("Ack", 1));
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, "Q", SlotMopsel));
    ASSERT_TRUE(first.waitForFinished(15000));
    // A crash counts as finished too, and the exit code has a meaning only after a normal exit, so
    // both are checked.
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(main.lines.filter("Quit").size(), 0);
    EXPECT_EQ(KivoMapActiveChk(SlotMopsel), 0);
}

class PetSwitchOnADisplay : public kivotest::ScreenTest {};

TEST_F(PetSwitchOnADisplay, TheMainProgramsRequestsWakeEachPetAroundPostPet) {
    kivotest::XvfbDisplay& display = this->display();
    kivotest::XScreen& screen = this->screen();

    QTemporaryDir dir;
    const QString root = dir.path() + "/So-net/";
    const QString room = root + "ペットの部屋/";
    ASSERT_TRUE(QDir().mkpath(root));
    // copy makes no folders, so root has to exist first. The fake client gets the file name that
    // the setting and the requests use.
    ASSERT_TRUE(QFile::copy(kivotest::TestProgram("fake_postpet"), root + "PostPet20.exe"));
    // setPermissions replaces the whole set of permissions; without ExeOwner the copy could not be
    // started.
    QFile(root + "PostPet20.exe").setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Both pets get the same file names, but contents that carry their own name, so a later read
    // tells whose files lie in root.
    for (const char* pet : {"Mimi", "Kuma"}) {
        ASSERT_TRUE(put(room + pet + "/PostPet設定.ppc", pet));
        ASSERT_TRUE(put(room + pet + "/おともだち帳", QByteArray(pet) + "'s friends"));
        ASSERT_TRUE(put(room + pet + "/受信フォルダ/1.txt", QByteArray(pet) + "'s mail"));
        ASSERT_TRUE(QDir().mkpath(room + pet + "/送信フォルダ"));
    }
    // One line per pet, ended by CR LF: its name, the kind that the requests use, its folder with
    // a final slash, and an empty field. The folder path holds Japanese characters, so the
    // encoding decides its bytes.
    ASSERT_TRUE(put(room + "Pexo.ini", Cp932::encode("\"Mimi\",\"CAT\",\"" + room + "Mimi/\",\"\"\r\n\"Kuma\",\"BEAR\",\"" +
                                                     room + "Kuma/\",\"\"\r\n")));
    SettingsStore::SaveSetting("Mopsel", "PexoForm", "ペット実行", root + "PostPet20.exe");
    // With this and the next setting at "0", the friends book and the mail folder still have to
    // move with the pet, as the checks below expect.
    SettingsStore::SaveSetting("Mopsel", "PexoForm", "おともだち帳管理", "0");
    SettingsStore::SaveSetting("Mopsel", "PexoForm", "メールホルダー管理", "0");
    SettingsStore::SaveSetting("Mopsel", "PexoForm", "活動ペット", "1");
    // A Mopsel that the main program minimized and ended opens minimized.
    SettingsStore::DeleteSetting("Mopsel", "PexoForm", "WindowState");

    kivotest::CompanionMainSlot main(SlotMopsel);
    ASSERT_TRUE(main.held());
    QProcess mopsel;
    // Only the child process gets the virtual display this way; the test's own DISPLAY is a
    // separate matter, handled where a window is closed below.
    mopsel.setProcessEnvironment(display.environment());
    mopsel.start(kivotest::StationFolder() + "Mopsel", {});
    ASSERT_TRUE(mopsel.waitForStarted(10000));
    ASSERT_TRUE(main.waitFor("Active\t0007", 1));

    // The window as the family sees it.
    ASSERT_TRUE(EventWait::until([&] { return screen.find("Pexo") != 0; }, 10000)) << screen.titles().join("|").toStdString();
    const QImage shot = screen.pixels(screen.shownPlace(screen.find("Pexo")));
    kivotest::KeepShot(shot, "mopsel_window.png");
    // A window that was mapped but not painted would show hardly any colours, so more than 4 is
    // taken as drawn content.
    EXPECT_GT(kivotest::ShotColours(shot), 4);

    // ﾍﾟｯﾄ操作 › ﾍﾟｯﾄ情報編集 opens the selected pet's edit dialog.
    const xcb_window_t menu = screen.openMenu(screen.find("Pexo"), XK_p, {XK_Alt_L});
    ASSERT_NE(menu, 0u) << "the pet menu did not open";
    ASSERT_TRUE(screen.menuKey(menu, XK_e));
    ASSERT_TRUE(EventWait::until([&] { return screen.find("編集") != 0; }, 10000)) << screen.titles().join("|").toStdString();
    const QImage edit = screen.pixels(screen.shownPlace(screen.find("編集")));
    kivotest::KeepShot(edit, "mopsel_edit.png");
    EXPECT_GT(kivotest::ShotColours(edit), 4);
    ASSERT_TRUE(screen.key(XK_Escape));
    // The requests below start only once the dialog has gone.
    ASSERT_TRUE(EventWait::until([&] { return screen.find("編集") == 0; }, 10000));

    // Waits in two stages: the Ack tells that the line was taken, the window title that the pet's
    // PostPet is up. acks is a running total, 1 for Mimi and 2 for Kuma. A failed ASSERT in here
    // leaves only the lambda, so the test body still goes on to its own checks.
    const auto wake = [&](const QString& line, const QString& pet, int acks) {
        ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, line, SlotMopsel));
        ASSERT_TRUE(main.waitFor("Ack", acks));
        ASSERT_TRUE(EventWait::until([&] { return screen.find("PostPet（" + pet + "）") != 0; }, 30000))
            << screen.titles().join("|").toStdString();
    };
    wake("PostPet\tCAT\tぽすぺ（Mimi）\t" + root + "PostPet20.exe", "Mimi", 1);
    // None of the pet files was laid out in root itself, so finding Mimi's there shows that waking
    // her brought them over.
    EXPECT_EQ(get(root + "PostPet設定.ppc"), "Mimi");
    EXPECT_EQ(get(root + "受信フォルダ/1.txt"), "Mimi's mail");

    // bear and kuma are in lower case here but BEAR and Kuma in Pexo.ini, so the match has to
    // ignore case. Mimi's files must also leave root before Kuma's can take the same names.
    wake("PostPet\tbear\tぽすぺ（kuma）\t" + root + "PostPet20.exe", "Kuma", 2);
    EXPECT_EQ(screen.find("PostPet（Mimi）"), 0u) << "Mimi's PostPet was closed first";
    EXPECT_EQ(get(root + "PostPet設定.ppc"), "Kuma");
    EXPECT_EQ(get(root + "おともだち帳"), "Kuma's friends");
    EXPECT_EQ(get(room + "Mimi/PostPet設定.ppc"), "Mimi");
    EXPECT_EQ(get(room + "Mimi/受信フォルダ/1.txt"), "Mimi's mail");
    // closed.txt is not among the files laid out above, so the move back has to take along new
    // files as well as those brought out.
    EXPECT_TRUE(get(room + "Mimi/受信フォルダ/closed.txt").contains("PostPet（Mimi）"))
        << "what PostPet wrote for Mimi went to sleep with her";

    // PostPet closed by the family, then the main program ends Mopsel: the
    // awake pet goes back to its folder.
    {
        // CloseWindow runs in the test process and is given no display, so DISPLAY has to name the
        // virtual screen during this call; the braces limit the change to it.
        kivotest::ScopedEnvironment onDisplay("DISPLAY");
        onDisplay.set(display.name());
        ASSERT_TRUE(X11Windows::CloseWindow(screen.find("PostPet（Kuma）")));
    }
    ASSERT_TRUE(EventWait::until([&] { return screen.find("PostPet（Kuma）") == 0; }, 10000));
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, "Q", SlotMopsel));
    ASSERT_TRUE(mopsel.waitForFinished(20000));
    EXPECT_EQ(mopsel.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(mopsel.exitCode(), 0);
    EXPECT_EQ(main.lines.filter("Quit").size(), 0);
    EXPECT_EQ(KivoMapActiveChk(SlotMopsel), 0);
    // A copy left behind in root would pass the checks on Kuma's folder, so its absence is checked
    // on its own.
    EXPECT_FALSE(QFile::exists(root + "PostPet設定.ppc"));
    EXPECT_EQ(get(room + "Kuma/PostPet設定.ppc"), "Kuma");
    EXPECT_EQ(get(room + "Kuma/おともだち帳"), "Kuma's friends");
    EXPECT_FALSE(QFile::exists(room + "PetExec.inf"));
}

// A first start that does not find PostPet holds its slot before it asks
// the family where PostPet is: the main program's lines reach it while the
// open-file dialog is shown ("PostPet" is answered at once), and its "Q"
// closes the dialog and ends the program with status 0, with no other box
// and no "Quit".
TEST_F(PetSwitchOnADisplay, AFirstStartJoinsBeforeItAsksForPostPetAndQEndsIt) {
    kivotest::XvfbDisplay& display = this->display();
    kivotest::XScreen& screen = this->screen();
    QTemporaryDir dir;
    // Nothing is put at this path, so the start cannot find the program there.
    SettingsStore::SaveSetting("Mopsel", "PexoForm", "ペット実行", dir.path() + "/So-net/PostPet20.exe");

    kivotest::CompanionMainSlot main(SlotMopsel);
    ASSERT_TRUE(main.held());
    QProcess mopsel;
    // A Japanese desktop: the dialog's own texts are Japanese.
    QProcessEnvironment environment = display.environment();
    environment.insert("LANG", "ja_JP.UTF-8");
    // LC_ALL and LC_MESSAGES take precedence over LANG; one inherited from the caller would undo
    // the line above, and the title 開く might never appear.
    environment.remove("LC_ALL");
    environment.remove("LC_MESSAGES");
    mopsel.setProcessEnvironment(environment);
    mopsel.start(kivotest::StationFolder() + "Mopsel", {});
    ASSERT_TRUE(mopsel.waitForStarted(10000));
    ASSERT_TRUE(main.waitFor("Active\t0007", 1)) << "the slot is held before the family is asked";
    ASSERT_TRUE(EventWait::until([&] { return screen.find("開く") != 0; }, 30000)) << screen.titles().join("|").toStdString();
    const xcb_window_t dialog = screen.find("開く");
    const QRect place = screen.shownPlace(dialog);
    ASSERT_FALSE(place.isEmpty()) << "the dialog is not drawn";
    kivotest::KeepShot(screen.pixels(place), "mopsel_first_start.png");
    EXPECT_EQ(screen.find("Pexo"), 0u) << "the window comes once PostPet is found";

    // The path field is just x, and the line has to be acknowledged all the same. It also goes
    // before the Q, since the first test shows that a Q ahead of any PostPet line is ignored.
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, "PostPet\tCAT\tぽすぺ（Mimi）\tx", SlotMopsel));
    ASSERT_TRUE(main.waitFor("Ack", 1)) << "a line reaches the start";
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, "Q", SlotMopsel));
    ASSERT_TRUE(mopsel.waitForFinished(30000)) << "it waits; the screen has: " << screen.titles().join("|").toStdString();
    EXPECT_EQ(mopsel.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(mopsel.exitCode(), 0);
    EXPECT_EQ(main.lines.filter("Quit").size(), 0);
    EXPECT_EQ(KivoMapActiveChk(SlotMopsel), 0);
}
