// The reader program itself, started as the main program starts it.
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/files/program_folder.h"
#include "foundation/text/base_module_texts.h"
#include "maillib/mime/display_files.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "speech/settings/speech_ini.h"
#include "speech/speech_texts.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/support/sound_server.h"
#include "tests/support/peak_memory.h"
#include "tests/support/small_disk.h"
#include "tests/support/station_process.h"
#include "tests/support/station_waits.h"

#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>

#include <algorithm>

namespace {

using kivotest::MainSide;

const QString kActive = QStringLiteral("Active\t0004");

TEST(SpeechProgram, StartsWithItsDefaultsAnswersASecondStartAndEndsOnQuit) {
    MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    kivotest::StationProcess first;
    ASSERT_TRUE(first.start(QStringLiteral("QOR_Speak")));
    ASSERT_TRUE(EventWait::until([&] { return main.count(SlotSpeak, kActive) == 1; }, kivotest::kRoadWaitMs));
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

// The settings file cannot be written back at the end (bound read-only):
// the reader says so with the cause (a box; here, without a display, on
// standard error) and still ends as asked; the file keeps what it held.
TEST(SpeechProgram, SettingsNotWrittenAtTheEndAreToldWithTheCause) {
    MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    kivotest::StationProcess reader;
    reader.keepStandardError();
    ASSERT_TRUE(reader.start(QStringLiteral("QOR_Speak")));
    ASSERT_TRUE(EventWait::until([&] { return main.count(SlotSpeak, kActive) == 1; }, kivotest::kRoadWaitMs))
        << reader.standardError().toStdString();
    const QString ini = ProgramFolder() + SpeechTexts::kIniFile;
    kivotest::ReadOnlyFile readOnly(ini);
    if (!readOnly.skip().isEmpty()) {
        ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, ChannelWord::Quit, SlotSpeak));
        ASSERT_TRUE(reader.waitForExit(15000));
        GTEST_SKIP() << readOnly.skip().toStdString();
    }

    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, ChannelWord::Quit, SlotSpeak));
    ASSERT_TRUE(reader.waitForExit(15000)) << reader.standardError().toStdString();
    EXPECT_EQ(reader.exitCode(), 0);
    // The box (answering itself here) names the file and the cause.
    const QString told = QStringLiteral("確認: ") + QString::fromUtf16(BaseModule::Texts::kSettingsNotSaved) + ini +
                         QStringLiteral("（ファイルが使用中です）");
    EXPECT_TRUE(reader.standardError().contains(told)) << reader.standardError().toStdString();
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), SpeechIni::DefaultFile());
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
    ASSERT_TRUE(EventWait::until([&] { return main.count(SlotSpeak, kActive) == 1; }, kivotest::kRoadWaitMs));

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

// A plain text mail of about `bytes` bytes: lines of English words and not one
// sentence end the reader knows.
QByteArray longTextMail(qint64 bytes) {
    QByteArray mail = "From: list@example.jp\r\nSubject: log\r\nContent-Type: text/plain; charset=us-ascii\r\n\r\n";
    const QByteArray line = "the quick brown fox jumps over the lazy dog and keeps on running along\r\n";
    mail.reserve(bytes + line.size());
    while (mail.size() < bytes) mail += line;
    return mail;
}

// Sends a "Speak" record to the reader.
void speak(const QString& pathOrText, int mode) {
    CompanionRecord record;
    record.FilePath = pathOrText;
    record.Mode = qint16(mode);
    ASSERT_TRUE(
        QOR_Module::ChannelDataSet(SlotMain, QOR_Module::CompanionRecordMake(ChannelWord::Speak, record), SlotSpeak));
}

// A long mail without sentence ends is read in pieces while the window goes
// on answering: the main program's "Q" ends the reader while it speaks (or
// still opens the mail), and its memory stays far below what a whole mail
// spoken as one sentence takes.
TEST(SpeechProgram, ALongMailWithoutSentenceEndsLeavesTheReaderAnswering) {
    if (!kivotest::SoundServer::Installed()) GTEST_SKIP() << "pulseaudio is not installed";
    struct Case {
        const char* name;
        qint64 bytes;
        bool waitForSound;  // Q while the reader speaks, else at once
    };
    const Case cases[] = {
        {"1 MB of English lines", 1 << 20, true},
        {"a 50 MB text mail", 50 << 20, true},
        {"a 50 MB text mail still being opened", 50 << 20, false},
    };
    // Generous: the sanitizer's own keeping of freed memory is counted too.
    constexpr qint64 kMemoryBoundMiB = 1500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kivotest::SoundServer sound;
        ASSERT_TRUE(sound.ready()) << sound.log().toStdString();
        MainSide main;
        ASSERT_TRUE(main.holdsSlot());
        const QString path = ProgramFolder() + QStringLiteral("long.eml");
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_GT(file.write(longTextMail(c.bytes)), 0);
        }
        kivotest::StationProcess reader;
        ASSERT_TRUE(reader.start(QStringLiteral("QOR_Speak")));
        ASSERT_TRUE(EventWait::until([&] { return main.count(SlotSpeak, kActive) == 1; }, kivotest::kRoadWaitMs));

        speak(path, 0);
        ASSERT_TRUE(EventWait::until([&] { return main.count(SlotSpeak, ChannelWord::Ack) == 1; }, 15000));
        qint64 peak = 0;
        const auto watch = [&] { peak = std::max(peak, kivotest::ProcessResidentMiB(reader.processId())); };
        if (c.waitForSound) {
            EXPECT_TRUE(EventWait::until(
                [&] {
                    watch();
                    return sound.playing() > 0;
                },
                60000))
                << "the reader speaks";
            // A few pieces later.
            EventWait::until(
                [&] {
                    watch();
                    return false;
                },
                2000);
        }

        ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, ChannelWord::Quit, SlotSpeak));
        EXPECT_TRUE(EventWait::until([&] { return main.count(SlotSpeak, QStringLiteral("Quit\t0004")) == 1; }, 20000))
            << "Q is obeyed";
        const bool ended = EventWait::until(
            [&] {
                watch();
                return !reader.running();
            },
            30000);
        ASSERT_TRUE(ended) << "the reader ends";
        EXPECT_EQ(reader.exitCode(), 0);
        EXPECT_FALSE(reader.crashed());
        EXPECT_LT(peak, kMemoryBoundMiB);
    }
}

// A mail longer than the companions open, from just over the bound to a
// sparse gigabyte: the reader reads none of it, tells the family in
// Japanese which mail and why, says it has no data and takes the next
// record; its memory stays far below the mail's length and "Q" ends it.
TEST(SpeechProgram, AMailLongerThanTheBoundIsToldAndNotRead) {
    struct Case {
        const char* name;
        QString file;
        qint64 length;
    };
    const Case cases[] = {
        {"a byte over the bound", QStringLiteral("over.eml"), MailEasyOutModule::kMostCompanionMailBytes + 1},
        {"a sparse gigabyte", QStringLiteral("sparse.eml"), qint64(1) << 30},
        {"packed mail beyond the bound", QStringLiteral("packed.lzh"), MailEasyOutModule::kMostCompanionMailBytes + 1},
    };
    constexpr qint64 kMemoryBoundMiB = 600;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainSide main;
        ASSERT_TRUE(main.holdsSlot());
        const QString path = ProgramFolder() + c.file;
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_TRUE(file.resize(c.length));
        }
        kivotest::StationProcess reader;
        reader.keepStandardError();
        ASSERT_TRUE(reader.start(QStringLiteral("QOR_Speak")));
        ASSERT_TRUE(EventWait::until([&] { return main.count(SlotSpeak, kActive) == 1; }, kivotest::kRoadWaitMs));

        speak(path, 0);
        qint64 peak = 0;
        const auto watch = [&] { peak = std::max(peak, kivotest::ProcessResidentMiB(reader.processId())); };
        EXPECT_TRUE(EventWait::until(
            [&] {
                watch();
                return reader.standardError().contains(QStringLiteral("メールが大きすぎるため開けません"));
            },
            60000))
            << reader.standardError().toStdString();
        EXPECT_TRUE(reader.standardError().contains(path));
        speak(QStringLiteral("次のお知らせです。"), 1);
        EXPECT_TRUE(EventWait::until([&] { return main.count(SlotSpeak, ChannelWord::Ack) == 2; }, 15000))
            << "the next record is taken";

        ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, ChannelWord::Quit, SlotSpeak));
        EXPECT_TRUE(EventWait::until(
            [&] {
                watch();
                return !reader.running();
            },
            30000))
            << "Q is obeyed";
        EXPECT_EQ(reader.exitCode(), 0);
        EXPECT_FALSE(reader.crashed());
        EXPECT_LT(peak, kMemoryBoundMiB);
        QFile::remove(path);
    }
}

// Without a sound server nothing can be heard: the reader says so once, not
// at every text, and does not race through the mail in silence.
TEST(SpeechProgram, WithoutASoundServerTheReaderSaysSoOnce) {
    kivotest::NoSoundServer noSound;
    MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    kivotest::StationProcess reader;
    reader.keepStandardError();
    ASSERT_TRUE(reader.start(QStringLiteral("QOR_Speak")));
    ASSERT_TRUE(EventWait::until([&] { return main.count(SlotSpeak, kActive) == 1; }, kivotest::kRoadWaitMs));
    const QString firstLine = SpeechTexts::kNoSoundOutput.section(QStringLiteral("\r\n"), 0, 0);
    speak(QStringLiteral("一つ目のお知らせです。二つ目です。"), 1);
    ASSERT_TRUE(EventWait::until([&] { return reader.standardError().contains(firstLine); }, 15000))
        << reader.standardError().toStdString();
    speak(QStringLiteral("次のお知らせです。"), 1);
    ASSERT_TRUE(EventWait::until([&] { return main.count(SlotSpeak, ChannelWord::Ack) == 2; }, 15000));
    EventWait::pumpFor(1000);
    EXPECT_EQ(reader.standardError().count(firstLine), 1);

    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, ChannelWord::Quit, SlotSpeak));
    ASSERT_TRUE(reader.waitForExit(15000));
    EXPECT_EQ(reader.exitCode(), 0);
}

}  // namespace
