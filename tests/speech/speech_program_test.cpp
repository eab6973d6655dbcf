// The reader program itself, started as the main program starts it.
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/files/program_folder.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "speech/settings/speech_ini.h"
#include "speech/speech_texts.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/support/station_process.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>

namespace {

using kivotest::MainSide;

const QString kActive = QStringLiteral("Active\t0004");

TEST(SpeechProgram, StartsWithItsDefaultsAnswersASecondStartAndEndsOnQuit) {
    MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    kivotest::StationProcess first;
    ASSERT_TRUE(first.start(QStringLiteral("QOR_Speak")));
    ASSERT_TRUE(EventWait::until([&] { return main.count(SlotSpeak, kActive) == 1; }, 15000));
    QFile ini(ProgramFolder() + SpeechTexts::kIniFile);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), SpeechIni::DefaultFile());
    ini.close();

    EXPECT_EQ(kivotest::runStationProgram(QStringLiteral("QOR_Speak"), {}, 15000), 0);
    ASSERT_TRUE(EventWait::until([&] { return main.count(SlotSpeak, kActive) == 2; }, 5000));
    EXPECT_TRUE(first.running());

    CompanionRecord record;
    record.FilePath = QStringLiteral("メールが届きました。");
    record.Mode = 1;
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, QOR_Module::CompanionRecordMake(ChannelWord::Speak, record),
                                           SlotSpeak));
    ASSERT_TRUE(EventWait::until([&] { return main.count(SlotSpeak, ChannelWord::Ack) == 1; }, 10000));

    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, ChannelWord::Quit, SlotSpeak));
    ASSERT_TRUE(first.waitForExit(15000));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(main.count(SlotSpeak, QStringLiteral("Quit\t0004")), 1);
    EXPECT_EQ(main.count(SlotSpeak, ChannelWord::Ack), 1) << "Q is not answered";
    EXPECT_EQ(KivoMapActiveChk(SlotSpeak), 0);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_EQ(ini.readAll(), SpeechIni::DefaultFile()) << "written back as it was read";
}

// A "Speak" record naming a named pipe: the reader does not wait in its open,
// says it has no data, and takes the next record.
TEST(SpeechProgram, AMailPathThatIsAPipeDoesNotHoldTheReader) {
    MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    const QString pipe = ProgramFolder() + QStringLiteral("pipe.eml");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    kivotest::StationProcess reader;
    ASSERT_TRUE(reader.start(QStringLiteral("QOR_Speak")));
    ASSERT_TRUE(EventWait::until([&] { return main.count(SlotSpeak, kActive) == 1; }, 15000));

    CompanionRecord mail;
    mail.FilePath = pipe;
    mail.Mode = 0;
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, QOR_Module::CompanionRecordMake(ChannelWord::Speak, mail), SlotSpeak));
    CompanionRecord text;
    text.FilePath = QStringLiteral("次のお知らせです。");
    text.Mode = 1;
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, QOR_Module::CompanionRecordMake(ChannelWord::Speak, text), SlotSpeak));
    EXPECT_TRUE(EventWait::until([&] { return main.count(SlotSpeak, ChannelWord::Ack) == 2; }, 15000))
        << "the second record is taken";

    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, ChannelWord::Quit, SlotSpeak));
    EXPECT_TRUE(reader.waitForExit(15000)) << "Q is obeyed";
    EXPECT_EQ(reader.exitCode(), 0);
}

}  // namespace
