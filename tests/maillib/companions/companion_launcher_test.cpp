// The companion launcher against real stand-in programs: starting on demand,
// the wait for "Active", long lines in answered chunks, broadcasts. The cases
// that need a stand-in's answers (late, silent, handing back what it got)
// start the stand-in in the pop-up's place.
#include "maillib/companions/companion_launcher.h"

#include "tests/maillib/companions/main_side.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace {

using kivotest::MainSide;
using kivotest::StandInSetting;

// Builds a line of exactly the given length, counting the six characters of "Speak" and its tab,
// so length must be at least 6 for the size to come out right. The filler runs through 40
// successive kana chosen by position: the first one appended, at size 6, is ア plus 6. The text is
// therefore not one repeated character.
QString lineOf(qsizetype length) {
    QString text = QStringLiteral("Speak\t");
    while (text.size() < length) text.append(QChar(u'ア' + int(text.size() % 40)));
    return text;
}

TEST(CompanionLauncherTest, StartsTheCompanionOnDemandAndLogsTheLine) {
    MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    main.standInFor(SlotPopUp);
    const QString line = QStringLiteral("PopUp\tくま\t1");
    Companions::TaskDataSend(SlotPopUp, line);
    // Read straight after the send, with no pumping in between: TaskDataSend has to start the
    // program and see its "Active" before it returns. MainSide's keyDown handler updates the state
    // while that wait runs.
    EXPECT_EQ(Companions::SlotStates[SlotPopUp], SlotStateActive);
    ASSERT_TRUE(main.waitGot(SlotPopUp, 1));
    EXPECT_EQ(main.got(SlotPopUp), QStringList{line});
    EXPECT_EQ(main.lines[SlotPopUp].first(), QStringLiteral("Active\t0005"));
    EXPECT_EQ(main.logged, QStringList{line});
    // Running now: the next line goes without a second start.
    Companions::TaskDataSend(SlotPopUp, QStringLiteral("PopUp\tsecond"));
    ASSERT_TRUE(main.waitGot(SlotPopUp, 2));
    // MainSide keeps every line of the slot from the beginning, so a second process would have
    // added a second "Active". A count of 1 after two requests shows that the running one was used
    // again.
    EXPECT_EQ(main.count(SlotPopUp, QStringLiteral("Active\t0005")), 1);
}

TEST(CompanionLauncherTest, TheRealViewerIsStartedOnDemandAndTakesTheRecord) {
    MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    const QString line = QStringLiteral("Mail\t/data/受信/abc\t0\tnormal@local\t0\t\t\t\t\t0");
    Companions::TaskDataSend(SlotMailH, line);
    EXPECT_EQ(Companions::SlotStates[SlotMailH], SlotStateActive);
    // The real viewer hands no "Got" lines back. waitTook therefore takes the "Mail" lines from
    // the launcher's log and counts as many of them as the viewer has sent "Ack"s.
    ASSERT_TRUE(main.waitTook(SlotMailH, 1));
    EXPECT_EQ(main.took(SlotMailH), QStringList{line});
    EXPECT_EQ(main.lines[SlotMailH].first(), QStringLiteral("Active\t0001"));
}

struct ChunkCase {
    const char* name;
    qsizetype length;
    int chunkAnswers;  // "Ack"s of the receiving layer for held chunks
};

class LongLineTest : public ::testing::TestWithParam<ChunkCase> {};

TEST_P(LongLineTest, CompanionGetsTheWholeLineOnceAndEveryChunkIsAnswered) {
    MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    const QString text = lineOf(GetParam().length);
    Companions::TaskDataSend(SlotSpeak, text);
    // One more for the reader's own answer to the complete line. With 2000 characters that makes 3
    // + 1 = 4 "Ack"s, with 512 it is 0 + 1 = 1.
    const int answers = GetParam().chunkAnswers + 1;
    // The wait ends as soon as enough answers are in. The short pump after it gives a surplus
    // "Ack" time to arrive, so that the exact count below can fail on it.
    ASSERT_TRUE(EventWait::until([&] { return main.count(SlotSpeak, ChannelWord::Ack) >= answers; }, 15000));
    EventWait::pumpFor(100);
    // The held chunks are answered by the channel layer, the whole line once
    // by the reader: a piece taken as a line of its own would be answered too.
    EXPECT_EQ(main.count(SlotSpeak, ChannelWord::Ack), answers);
    EXPECT_EQ(main.readerTook(), QStringList{text});
}

// A chunk takes 512 characters. 513 leaves one character for a second chunk, and 2000 is 3 * 512 +
// 464, so three chunks are held and the fourth completes the line. The names become part of the
// test names, so they must stay unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lengths, LongLineTest,
                         ::testing::Values(ChunkCase{"exactly_512_is_one_chunk", 512, 0},
                                           ChunkCase{"513_is_two_chunks", 513, 1},
                                           ChunkCase{"2000_is_four_chunks", 2000, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CompanionLauncherTest, DuringStartUpASilentCompanionCountsAsStartedAfter2000Ms) {
    MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    main.standInFor(SlotPopUp);
    StandInSetting silent("KIVO_STANDIN_ACTIVE_DELAY_MS", QStringLiteral("-1"));
    MainRun::State().startupPhase = -1;
    QElapsedTimer clock;
    clock.start();
    Companions::TaskDataSend(SlotPopUp, QStringLiteral("PopUp\tlist"));
    const qint64 waited = clock.elapsed();
    // The lower bound leaves 100 ms for timer inaccuracy. The upper one allows for a slow machine
    // but stays below 5000, so the longer wait used after start-up cannot pass for this one.
    EXPECT_GE(waited, 1900);
    EXPECT_LT(waited, 4500) << "the start-up wait is 2000 ms, not 5000";
    ASSERT_TRUE(main.waitGot(SlotPopUp, 1));
    EXPECT_EQ(main.got(SlotPopUp), QStringList{QStringLiteral("PopUp\tlist")});
    EXPECT_TRUE(main.logged.isEmpty()) << "nothing is logged during start-up";
}

TEST(CompanionLauncherTest, AfterStartUpASilentCompanionIsNotStartedAndGetsNothing) {
    MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    main.standInFor(SlotPopUp);
    StandInSetting silent("KIVO_STANDIN_ACTIVE_DELAY_MS", QStringLiteral("-1"));
    QElapsedTimer clock;
    clock.start();
    // MainSide has set startupPhase to 0, so here the long wait applies and a missing "Active"
    // counts as failure. During start-up the same silence counts as started.
    EXPECT_FALSE(Companions::TaskActiveChkAndStart(SlotPopUp));
    EXPECT_GE(clock.elapsed(), 4900);
    MainRun::State().startupPhase = 0;
    EXPECT_TRUE(main.got(SlotPopUp).isEmpty());
}

TEST(CompanionLauncherTest, ALateActiveCountsAndTheRequestReachesTheProgram) {
    struct Case {
        const char* name;
        const char* setting;
        const char* ms;
    };
    const Case cases[] = {
        {"Active a second after the start", "KIVO_STANDIN_ACTIVE_DELAY_MS", "1000"},
        // A busy machine: the program is still starting when the usual wait is over.
        {"the slot taken seven seconds after the start", "KIVO_STANDIN_START_DELAY_MS", "7000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainSide main;
        ASSERT_TRUE(main.holdsSlot());
        main.standInFor(SlotPopUp);
        StandInSetting late(c.setting, QString::fromLatin1(c.ms));
        EXPECT_TRUE(Companions::TaskDataSend(SlotPopUp, QStringLiteral("PopUp\tlist")));
        EXPECT_EQ(Companions::SlotStates[SlotPopUp], SlotStateActive);
        ASSERT_TRUE(main.waitGot(SlotPopUp, 1)) << "the request did not reach the program";
        EXPECT_EQ(main.got(SlotPopUp), QStringList{QStringLiteral("PopUp\tlist")});
        EXPECT_TRUE(main.noticed.isEmpty()) << main.noticed.join(u'\n').toStdString();
    }
}

TEST(CompanionLauncherTest, NoProgramFileOrEndingMeansNoStart) {
    MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    QTemporaryDir empty;
    // The folder is given with its closing slash, in the same form as StandInFolder(), to which
    // file names are appended directly.
    Companions::SetCompanionFolderForTest(empty.path() + QLatin1Char('/'));
    EXPECT_FALSE(Companions::TaskActiveChkAndStart(SlotFace)) << "no program of that name";
    Companions::SetCompanionFolderForTest(kivotest::StandInFolder());
    MainRun::State().endingFlag = 1;
    EXPECT_FALSE(Companions::TaskActiveChkAndStart(SlotPopUp));
    // Reset here because MainSide's destructor restores startupPhase but not endingFlag.
    MainRun::State().endingFlag = 0;
    // A program started by mistake needs a moment to take its slot. Without the pause the check
    // below would pass before it could show up.
    EventWait::pumpFor(300);
    EXPECT_EQ(KivoMapActiveChk(SlotPopUp), 0);
}

TEST(CompanionLauncherTest, TheFaceRequestStartsTheRealPicker) {
    MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    EXPECT_TRUE(Companions::TaskActiveChkAndStart(SlotFace));
    EXPECT_EQ(Companions::SlotStates[SlotFace], SlotStateActive);
    EXPECT_EQ(main.lines[SlotFace].first(), QStringLiteral("Active\t0006"));
    EXPECT_TRUE(main.noticed.isEmpty());
}

TEST(CompanionLauncherTest, ACompanionThatCannotStartIsNamedWithWhatItWasAsked) {
    // Never reported as done: nothing is logged as sent, the notice names
    // the program and the request.
    struct Case {
        const char* name;
        int slot;
        const char* line;
        const char* delay;  // the stand-in's answer delay, null for the default
        QString said;
    };
    const Case cases[] = {
        {"no program file", SlotFace, "Face\tshow", nullptr,
         QStringLiteral("顔文字の表示ができません。プログラム「QOR_Face」が見つからないため起動できません（")},
        // The speech reader is told once a run: no other case of this program
        // asks it. A stand-in takes its place here, as the real one answers.
        {"a program that never answers", SlotSpeak, "Speak\tこんにちは", "-1",
         QStringLiteral("メールの読み上げができません。プログラム「QOR_Speak」を起動しましたが応答がありません。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MainSide main;
        ASSERT_TRUE(main.holdsSlot());
        // Only a case with a delay may set the variable. The optional ends with the loop pass, so
        // the setting does not reach into the next case.
        std::optional<StandInSetting> delay;
        QTemporaryDir silentFolder;
        // A folder without the program, or with a stand-in that answers late.
        if (c.delay) {
            delay.emplace("KIVO_STANDIN_ACTIVE_DELAY_MS", QString::fromLatin1(c.delay));
            // The copy bears the file name the launcher looks for in this slot, so it is started
            // as if it were the real program. In the other case the folder stays empty and the
            // lookup itself fails.
            const QString program = silentFolder.filePath(Companions::ProgramFileName(c.slot));
            ASSERT_TRUE(QFile::copy(kivotest::StandInFolder() + QStringLiteral("companion_stand_in"), program));
        }
        Companions::SetCompanionFolderForTest(silentFolder.path() + QLatin1Char('/'));
        EXPECT_FALSE(Companions::TaskDataSend(c.slot, QString::fromUtf8(c.line)));
        // An ASSERT, since first() below must not be called on an empty list.
        ASSERT_EQ(main.noticed.size(), 1);
        // Only the beginning is compared: the first text breaks off at an open bracket, and what
        // follows it is left out of the check.
        EXPECT_TRUE(main.noticed.first().startsWith(c.said)) << main.noticed.first().toStdString();
        EXPECT_EQ(main.logged, main.noticed) << "the log holds the notice, not the request";
        EXPECT_TRUE(main.got(c.slot).isEmpty());
    }
}

TEST(CompanionLauncherTest, UnansweredCompanionThatStillHoldsItsSlotIsNotStartedTwice) {
    MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    main.standInFor(SlotPopUp);
    StandInSetting noAck("KIVO_STANDIN_NO_ACK", QStringLiteral("1"));
    Companions::TaskDataSend(SlotPopUp, QStringLiteral("PopUp\tfirst"));
    ASSERT_TRUE(main.waitGot(SlotPopUp, 1));
    EXPECT_EQ(Companions::SlotStates[SlotPopUp], SlotStateWait);
    Companions::TaskDataSend(SlotPopUp, QStringLiteral("PopUp\tsecond"));
    ASSERT_TRUE(main.waitGot(SlotPopUp, 2));
    EXPECT_EQ(main.count(SlotPopUp, QStringLiteral("Active\t0005")), 1);
}

TEST(CompanionLauncherTest, BroadcastReachesOnlyARunningCompanion) {
    MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    Companions::AllComSend(SlotPopUp, {QStringLiteral("RS")});
    EventWait::pumpFor(500);
    EXPECT_EQ(KivoMapActiveChk(SlotPopUp), 0) << "a broadcast never starts a program";
    EXPECT_EQ(Companions::SlotStates[SlotPopUp], SlotStateNone);

    // The real pop-up takes it and answers.
    ASSERT_TRUE(Companions::TaskActiveChkAndStart(SlotPopUp));
    // The parts are joined by tabs behind the word "All", which gives the line expected below.
    Companions::AllComSend(SlotPopUp, {QStringLiteral("Set"), QStringLiteral("abc"), QStringLiteral("Date"),
                                        QStringLiteral("2026/12/14 10:00:00")});
    ASSERT_TRUE(main.waitTook(SlotPopUp, 1));
    // took() returns the oldest logged lines, one for each "Ack". Had the earlier "RS" broadcast
    // been logged as sent, it would stand here in place of this one.
    EXPECT_EQ(main.took(SlotPopUp), QStringList{QStringLiteral("All\tSet\tabc\tDate\t2026/12/14 10:00:00")});
}

}  // namespace
