// A family member logs out and the display goes away under the companions:
// each real program ends by itself, without a fault, with status 0 or the
// status of a lost display, and the composer keeps what was typed as a memo,
// as at the main program's end order.
#include "foundation/channel/channel_words.h"
#include "foundation/channel/companion_record.h"
#include "foundation/channel/qor_module.h"
#include "foundation/settings/settings_store.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/support/companion_screen.h"
#include "tests/support/station_process.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <X11/keysym.h>

#include <functional>

namespace {

// 家族のお知らせ / 明日は晴れです。, in ISO-2022-JP.
const QByteArray kStoredMail = "From: mother@example.org\r\nTo: taro@example.jp\r\n"
                               "Subject: =?ISO-2022-JP?B?GyRCMkhCMiROJCpDTiRpJDsbKEI=?=\r\n"
                               "Date: Mon, 14 Dec 2026 09:00:00 +0900\r\nMessage-ID: <loss@example.org>\r\n"
                               "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=ISO-2022-JP\r\n\r\n"
                               "\x1b$BL@F|$O@2$l$G$9!#\x1b(B\r\n";

struct LossCase {
    const char* name;
    int slot;  // -1: holds none
    // What the family has on the screen when the display goes; the window's
    // title to wait for ("" when the program shows nothing of its own).
    std::function<void(kivotest::MainSide&)> open;
    QString title;
};

class CompanionDisplayLoss : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString missing = kivotest::CompanionScreen::Missing(); !missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        // The pet switcher stays only where it finds the family's PostPet.
        QFile exe(postPet.filePath(QStringLiteral("PostPet20.exe")));
        ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
        exe.write("program");
        exe.close();
        SettingsStore::SaveSetting(QStringLiteral("Mopsel"), QStringLiteral("PexoForm"), QStringLiteral("ペット実行"),
                                   exe.fileName());
        folder.put(QStringLiteral("受信/loss0001"), kStoredMail);
    }

    // Runs the program on a display of its own until it shows, then ends the
    // display: the program must end by itself, cleanly.
    void LoseTheDisplayUnder(const LossCase& p, const std::function<void(kivotest::XScreen&, xcb_window_t)>& type = {}) {
        kivotest::CompanionScreen display;
        ASSERT_TRUE(display.ready());
        kivotest::StationProcess process;
        if (p.slot >= 0) {
            ASSERT_TRUE(kivotest::CompanionScreen::Start(main, process, QString::fromLatin1(p.name), p.slot));
        } else {
            process.keepStandardError();
            ASSERT_TRUE(process.start(QString::fromLatin1(p.name)));
        }
        if (p.open) p.open(main);
        xcb_window_t window = 0;
        if (!p.title.isEmpty()) {
            // The speech reader starts minimised: its window is there, not shown.
            EventWait::until([&] { return (window = display.screen().find(p.title, false)) != 0; }, 60000);
            ASSERT_NE(window, 0u) << "nothing shown; the screen has: " << display.titles()
                                  << process.standardError().toStdString();
            if (type) type(display.screen(), window);
        }
        EventWait::pumpFor(500);

        // The pointer crosses the window right before the display goes.
        if (window != 0) display.screen().crossPointer(window);
        display.display().end();
        ASSERT_TRUE(process.waitForExit(90000)) << "it does not end";
        const std::string errors = process.standardError().toStdString();
        said = errors;
        EXPECT_FALSE(process.crashed()) << errors;
        EXPECT_TRUE(process.exitCode() == 0 || process.exitCode() == 1) << process.exitCode() << "\n" << errors;
        EXPECT_EQ(errors.find("AddressSanitizer"), std::string::npos) << errors;
        EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
        if (p.slot >= 0) {
            EXPECT_EQ(KivoMapActiveChk(p.slot), 0) << "its slot is still held";
        }
    }

    kivotest::TempProgramFolder folder;
    QTemporaryDir postPet;
    const QString storedMail = folder.file(QStringLiteral("受信/loss0001"));
    kivotest::MainSide main;
    std::string said;  // the standard error of the last program run
};

TEST_F(CompanionDisplayLoss, EveryProgramWithWindowsEndsCleanly) {
    const auto send = [](int slot, const QString& line) {
        return [slot, line](kivotest::MainSide&) { ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, line, slot)); };
    };
    const LossCase programs[] = {
        {"QOR_MailH", SlotMailH,
         send(SlotMailH, QStringLiteral("Mail\t%1\t0\tme@example.jp\t0\t\t\t\t\t0").arg(storedMail)),
         QStringLiteral("家族のお知らせ")},
        {"QOR_POPUP", SlotPopUp, {}, {}},
        {"QOR_Speak", SlotSpeak, {}, QStringLiteral("データ読み上げ")},
        {"QOR_Face", SlotFace, {}, QStringLiteral("顔文字")},
        {"Mopsel", SlotMopsel, {}, QStringLiteral("Pexo")},
        {"Wandrel", SlotWandrel, {}, {}},
        {"KivoVersion", -1, {}, QStringLiteral("KivoMail全バージョン情報")},
    };
    for (const LossCase& p : programs) {
        SCOPED_TRACE(p.name);
        LoseTheDisplayUnder(p);
    }
}

// What the family typed into a compose window reaches the main program as a
// memo before the composer ends.
TEST_F(CompanionDisplayLoss, TheComposerKeepsWhatWasTypedAsAMemo) {
    CompanionRecord record;
    record.ToText = QStringLiteral("hanako@example.jp");
    record.SenderAddress = QStringLiteral("taro@example.jp");
    const LossCase composer{"QOR_MailS", SlotMailS,
                           [&record](kivotest::MainSide&) {
                               ASSERT_TRUE(QOR_Module::ChannelDataSet(
                                   SlotMain, QOR_Module::CompanionRecordMake(ChannelWord::Send, record), SlotMailS));
                           },
                           QStringLiteral("新規作成")};
    LoseTheDisplayUnder(composer, [](kivotest::XScreen& screen, xcb_window_t window) {
        ASSERT_TRUE(screen.activate(window));
        QRect caret;
        ASSERT_TRUE(screen.waitForCaret(window, 120000, &caret)) << "the compose window takes no keys";
        // What is typed shows on the caret's line.
        const QRect line = QRect(caret.topLeft(), QSize(200, caret.height())) & screen.whole();
        const QImage before = screen.pixels(line);
        for (quint32 key : {XK_k, XK_y, XK_o, XK_u}) ASSERT_TRUE(screen.key(key));
        ASSERT_TRUE(screen.waitForTyped(line, before)) << "the keys do not show";
    });
    const auto memos = [&] {
        return main.lines[SlotMailS].filter(QRegularExpression(QStringLiteral("^SendMail\t6\t"))).size();
    };
    EXPECT_TRUE(EventWait::until([&] { return memos() > 0; }, 10000))
        << "no memo; the composer sent: " << main.lines[SlotMailS].join(" | ").toStdString() << "\nit said: " << said;
    EXPECT_EQ(memos(), 1);
}

}  // namespace
