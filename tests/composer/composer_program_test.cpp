// The composer program itself, started as the main program starts it.
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/support/build_paths.h"
#include "tests/support/station_process.h"
#include "tests/support/station_waits.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using kivotest::MainSide;

const QString kActive = QStringLiteral("Active\t0002");

TEST(ComposerProgram, ASecondStartOnlyAnnouncesAndTheFirstGoesOnUntilQuit) {
    MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    kivotest::StationProcess first;
    ASSERT_TRUE(first.start(QStringLiteral("QOR_MailS")));
    ASSERT_TRUE(EventWait::until([&] { return main.count(SlotMailS, kActive) == 1; }, kivotest::kRoadWaitMs));

    EXPECT_EQ(kivotest::runStationProgram(QStringLiteral("QOR_MailS"), {}, 15000), 0);
    ASSERT_TRUE(EventWait::until([&] { return main.count(SlotMailS, kActive) == 2; }, 5000));
    EventWait::pumpFor(300);
    EXPECT_TRUE(first.running());
    EXPECT_NE(KivoMapActiveChk(SlotMailS), 0);

    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, ChannelWord::Quit, SlotMailS));
    ASSERT_TRUE(first.waitForExit(10000));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(KivoMapActiveChk(SlotMailS), 0);
    EXPECT_TRUE(main.lines[SlotMailS].filter(QStringLiteral("Quit")).isEmpty()) << "no Quit after the main program's";
}

// The composer, the viewer and the pop-up carry the version their mails,
// menus and captions name (4.1.0); the version tool reads it from the file.
TEST(ComposerProgram, TheComposerViewerAndPopUpCarryTheirOwnVersion) {
    for (const char* program : {"QOR_MailS", "QOR_MailH", "QOR_POPUP"}) {
        QFile file(kivotest::StationFolder() + QLatin1String(program));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << program;
        EXPECT_TRUE(file.readAll().contains("KivoFileVersion=4.1.0.")) << program;
    }
}

}  // namespace
