// The reader's rules on a recording engine: reading order, stop and resume,
// a new text replacing a reading, the sentence list and its slider, the
// settings going to the engine and the file, and reading a stored mail.
#include "speech/reader/zint_form.h"

#include "foundation/channel/qor_module.h"
#include "foundation/files/file_notice_hook.h"
#include "foundation/text/base_module_texts.h"
#include "platform/cp932.h"
#include "platform/event_wait.h"
#include "speech/settings/speech_ini.h"
#include "speech/speech_texts.h"
#include "tests/speech/reader/recording_engine.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

using kivotest::RecordingEngine;

using kivotest::S;

// Drives a ZintForm by calling its click, slider and message handlers directly, with a recording
// engine in place of a voice. The engine notes what it is given in spoken, and a test plays the
// end of a sentence with finish(), upon which the form hands over the next one, so the place of
// the finish() calls decides where a reading stands. TalkPos, the two Talk flags and the labels
// show the form's own view of that place. A stored mail is opened a little later than it is asked
// for, so those tests wait before they look at List1.
const QString kFour = S(u"一つ目。二つ目。三つ目。四つ目。");

class ZintFormTest : public ::testing::Test {
protected:
    // The port is filled before the form is built because the form gets the ports in its
    // constructor. The lambda reads clipboard_ at the moment of the call, so a test can change the
    // clipboard text later without building a new form.
    ZintFormTest() {
        ports_.clipboardText = [this] { return clipboard_; };
        form_ = std::make_unique<ZintForm>(nullptr, engine_, ports_);
    }
    QStringList spoken() const { return engine_.spoken; }

    // The order of the members matters: they are destroyed from the last to the first, so the form
    // goes while the engine, the clipboard text and the program folder it works with still exist.
    kivotest::TempProgramFolder folder_;
    RecordingEngine engine_;
    QString clipboard_;
    ZintForm::Ports ports_;
    std::unique_ptr<ZintForm> form_;
};

TEST_F(ZintFormTest, ReadsOneSentenceAtATimeEachAfterTheEndOfTheOneBefore) {
    form_->Speakstart(S(u"今日は晴れ。明日は雨。"));
    EXPECT_EQ(spoken(), QStringList{S(u"今日は晴れ。")});
    EXPECT_EQ(form_->Label1, S(u"今日は晴れ。"));
    EXPECT_EQ(form_->Label3, QStringLiteral("001/002"));
    // TalkEndFlag is 0 while the engine has a sentence to speak and -1 once the end of the last
    // one was told. It is not the same as reading(), which is already false below while the last
    // sentence is still being spoken.
    EXPECT_EQ(form_->TalkEndFlag, 0);
    engine_.finish();
    EXPECT_EQ(spoken(), (QStringList{S(u"今日は晴れ。"), S(u"明日は雨。")}));
    EXPECT_EQ(form_->Label3, QStringLiteral("002/002"));
    EXPECT_EQ(form_->TalkPos, 2) << "the last sentence is handed over: the reading is done";
    EXPECT_FALSE(form_->reading());
    // The end of the last sentence hands over nothing more; it only turns TalkEndFlag to -1.
    engine_.finish();
    EXPECT_EQ(spoken().size(), 2);
    EXPECT_EQ(form_->TalkEndFlag, -1);
}

TEST_F(ZintFormTest, SentencesAreSpokenAfterTheExclusionsWhileTheLabelShowsThemWhole) {
    // The folder has no settings file yet, so load() takes the defaults, whose exclusions are
    // http*html, http* and ●. In the second sentence the address up to html becomes one comma
    // because text follows it, while the ● of the first goes without a trace.
    form_->load();
    form_->Speakstart(S(u"●大事なお知らせ。詳しくはhttp://a.jp/i.htmlを見て。"));
    EXPECT_EQ(form_->Label1, S(u"●大事なお知らせ。"));
    engine_.finish();
    EXPECT_EQ(form_->Label1, S(u"詳しくはhttp://a.jp/i.htmlを見て。"));
    EXPECT_EQ(spoken(), (QStringList{S(u"大事なお知らせ。"), S(u"詳しくは,を見て。")}));
}

TEST_F(ZintFormTest, StopDuringTheThirdSentenceThenStartSpeaksItAgainAndGoesOn) {
    form_->Speakstart(kFour);
    engine_.finish();
    engine_.finish();
    ASSERT_EQ(spoken().last(), S(u"三つ目。"));
    // Button 1 stops, button 0 starts from TalkPos, and button 2 (used further down) takes the
    // clipboard into the list. After the stop TalkPos is 2, the index from 0 of the interrupted
    // third sentence, so a start repeats that sentence from its beginning instead of skipping to
    // the fourth.
    form_->Command1Click(1);
    EXPECT_EQ(engine_.stops, 1);
    EXPECT_EQ(form_->TalkPos, 2);
    EXPECT_EQ(form_->TalkStopFlag, -1);
    EXPECT_EQ(spoken().size(), 3);
    form_->Command1Click(0);
    EXPECT_EQ(spoken().last(), S(u"三つ目。"));
    engine_.finish();
    EXPECT_EQ(spoken().last(), S(u"四つ目。"));
    // Five, not four: the third sentence was handed over twice, before the stop and after the
    // start.
    EXPECT_EQ(spoken().size(), 5);
}

TEST_F(ZintFormTest, AfterTheLastSentenceStartSpeaksNothingUntilTheSliderMoves) {
    form_->Speakstart(S(u"一つ目。二つ目。三つ目。"));
    engine_.finish();
    engine_.finish();
    engine_.finish();
    // The position is behind the last sentence now, and a start there must neither repeat the last
    // sentence nor begin again at the first.
    form_->Command1Click(0);
    EXPECT_EQ(spoken().size(), 3);
    // The slider counts from 0 and the label from 1: value 1 is the second sentence, shown as
    // 002/003. Moving it sets TalkPos and the labels but speaks nothing until the start.
    form_->HScroll2Change(1);
    EXPECT_EQ(form_->Label1, S(u"二つ目。"));
    EXPECT_EQ(form_->Label3, QStringLiteral("002/003"));
    EXPECT_EQ(form_->TalkPos, 1);
    form_->Command1Click(0);
    EXPECT_EQ(spoken().last(), S(u"二つ目。"));
    engine_.finish();
    EXPECT_EQ(spoken().last(), S(u"三つ目。"));
}

TEST_F(ZintFormTest, StartWhileReadingDoesNotStartASecondReading) {
    form_->Speakstart(kFour);
    // A start during a sentence must leave the engine alone. If it began a second reading, one
    // finish() would bring two sentences or the first would come again, which the full list at the
    // end would show.
    form_->Command1Click(0);
    form_->Command1Click(0);
    EXPECT_EQ(spoken(), QStringList{S(u"一つ目。")});
    engine_.finish();
    engine_.finish();
    engine_.finish();
    engine_.finish();
    EXPECT_EQ(spoken(), (QStringList{S(u"一つ目。"), S(u"二つ目。"), S(u"三つ目。"), S(u"四つ目。")}));
}

TEST_F(ZintFormTest, ANewTextDuringASentenceFollowsItsEndAndTheOldTextIsNotReadOn) {
    form_->Speakstart(kFour);
    engine_.finish();
    engine_.finish();
    // The new text waits for the end of the sentence being spoken: the third is not cut off, and
    // the fourth is dropped.
    form_->Speakstart(S(u"新しい文。次の文。"));
    EXPECT_EQ(spoken().size(), 3) << "the third sentence is finished first";
    EXPECT_EQ(engine_.stops, 0);
    // A line added meanwhile belongs to the new text.
    form_->SpeakChk2(QStringLiteral("C\t") + S(u"足した文。"));
    engine_.finish();
    EXPECT_EQ(spoken().last(), S(u"新しい文。"));
    EXPECT_EQ(form_->List1, (QStringList{S(u"新しい文。"), S(u"次の文。"), S(u"足した文。")}));
    // Three ends for three sentences: the first two bring the next sentence and the third must
    // bring nothing. With the three old sentences before them spoken holds six, hence mid(3).
    engine_.finish();
    engine_.finish();
    engine_.finish();
    EXPECT_EQ(spoken().mid(3), (QStringList{S(u"新しい文。"), S(u"次の文。"), S(u"足した文。")}));
    EXPECT_FALSE(spoken().contains(S(u"四つ目。")));
}

TEST_F(ZintFormTest, ANewTextWhileIdleStartsAtOnce) {
    form_->Speakstart(S(u"最初。"));
    engine_.finish();
    form_->Speakstart(S(u"次。"));
    EXPECT_EQ(spoken(), (QStringList{S(u"最初。"), S(u"次。")}));
}

TEST_F(ZintFormTest, AStopWhileANewTextWaitsStartsTheNewText) {
    form_->Speakstart(kFour);
    form_->Speakstart(S(u"割り込み。"));
    // The stop ends the old sentence, which is what the waiting text was waiting for. So it starts
    // without a finish(), and the stop does not leave the reader silent as it does when no text
    // waits.
    form_->Command1Click(1);
    EXPECT_EQ(spoken().last(), S(u"割り込み。"));
}

TEST_F(ZintFormTest, AutomaticGoingOffStopsOnlyWhileASentenceIsSpoken) {
    form_->Check1Click(2, true);
    // Nothing is being spoken here, so switching off must not reach the engine. The same click
    // during the first sentence below counts one stop and leaves TalkPos at 0, that sentence.
    form_->Check1Click(2, false);
    EXPECT_EQ(engine_.stops, 0);
    form_->Check1Click(2, true);
    form_->Speakstart(kFour);
    form_->Check1Click(2, false);
    EXPECT_EQ(engine_.stops, 1);
    EXPECT_EQ(form_->TalkPos, 0);
    // The buttons turn it off first.
    form_->Check1Click(2, true);
    // A start by hand clears the automatic box and then reads from TalkPos, here the sentence that
    // was interrupted.
    form_->Command1Click(0);
    EXPECT_FALSE(form_->Check1[2]);
    EXPECT_EQ(spoken().last(), S(u"一つ目。"));
}

TEST_F(ZintFormTest, EmptyTextsAndListsSayThereIsNoData) {
    form_->Command1Click(0);
    EXPECT_EQ(spoken(), QStringList{SpeechTexts::kNoData});
    EXPECT_EQ(form_->Label3, QStringLiteral("000/000"));

    form_->Speakstart(S(u"古い文。"));
    engine_.finish();
    clipboard_.clear();
    // An empty clipboard is announced but does not replace the list, so the old text can still be
    // read.
    form_->Command1Click(2);
    EXPECT_EQ(spoken().last(), SpeechTexts::kNoData);
    EXPECT_EQ(form_->List1, QStringList{S(u"古い文。")}) << "the old list stays";

    clipboard_ = S(u"写した一。写した二。");
    form_->Command1Click(2);
    EXPECT_EQ(form_->List1, (QStringList{S(u"写した一。"), S(u"写した二。")}));
    EXPECT_EQ(spoken().last(), SpeechTexts::kNoData) << "taking the clipboard does not read it";
    // The announcement is itself being spoken, so the start is kept until its end; the finish()
    // below then brings the first sentence of the clipboard.
    form_->Command1Click(0);
    EXPECT_EQ(spoken().last(), SpeechTexts::kNoData) << "the reading waits for the engine";
    engine_.finish();
    EXPECT_EQ(spoken().last(), S(u"写した一。"));
}

TEST_F(ZintFormTest, AnEmptyNewTextIsNotFollowedByTheRestOfTheOldOne) {
    form_->Speakstart(kFour);
    form_->Command1Click(1);
    // The stop left a position inside the old list. The end of the announcement must not be taken
    // for the end of an old sentence, or the reading would go on with the rest of kFour.
    form_->Speakstart(QString());
    EXPECT_EQ(spoken(), (QStringList{S(u"一つ目。"), SpeechTexts::kNoData}));
    engine_.finish();
    EXPECT_EQ(spoken().size(), 2);
}

TEST_F(ZintFormTest, SentencesAddedDuringAReadingAreReadByTheNextStart) {
    form_->Speakstart(S(u"一。二。"));
    // Where a reading ends is settled when it starts: two sentences here. The third is appended
    // but left for the next start, which finds TalkPos at 2, its index. A line added while a new
    // text still waits is different: it is in the list before that reading begins and is read with
    // it.
    form_->SpeakChk2(QStringLiteral("Continue\t") + S(u"三。"));
    engine_.finish();
    engine_.finish();
    EXPECT_EQ(spoken(), (QStringList{S(u"一。"), S(u"二。")}));
    EXPECT_EQ(form_->TalkPos, 2);
    form_->Command1Click(0);
    EXPECT_EQ(spoken().last(), S(u"三。"));
}

TEST_F(ZintFormTest, TheListAndItsSliderFollowTheText) {
    const struct {
        const char* name;
        QString first, added;
        // The maximum is the last index, so one sentence gives 0 and three plus two give 4. The
        // slider is enabled only where there is a place to move to. Without a sentence the last
        // index would be -1; the slider then shows 10 and is disabled.
        int maximum, value;
        bool enabled;
        QString label3;
    } cases[] = {
        {"one sentence", S(u"一。"), {}, 0, 0, false, QStringLiteral("001/001")},
        {"three, two added", S(u"一。二。三。"), S(u"四。五。"), 4, 0, true, QStringLiteral("001/005")},
        {"blanks only", S(u"  "), {}, 10, 0, false, QStringLiteral("000/000")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a form of its own, so no list or slider is left from the case before. The
        // call with true sets the text and the one with false appends to it, leaving the slider's
        // value at the first sentence.
        ZintForm form(nullptr, engine_, ports_);
        form.ChgString(true, c.first);
        if (!c.added.isEmpty()) form.ChgString(false, c.added);
        EXPECT_EQ(form.HScroll2.maximum, c.maximum);
        EXPECT_EQ(form.HScroll2.value, c.value);
        EXPECT_EQ(form.HScroll2.enabled, c.enabled);
        EXPECT_EQ(form.Label3, c.label3);
    }
}

// Without a sound output nothing can be heard: the reading stops where it
// is and the family is told once, not at every text.
TEST_F(ZintFormTest, WithoutSoundOutputTheReadingStopsAndSaysSoOnce) {
    int told = 0;
    ports_.noSoundNotice = [&] { ++told; };
    // The notice port was set after the fixture built its form, so a new form is needed to get it.
    // The reset comes first because the assignment alone would build the new form while the old
    // one still exists on the same engine.
    form_.reset();
    form_ = std::make_unique<ZintForm>(nullptr, engine_, ports_);
    form_->Speakstart(kFour);
    engine_.finish();
    // The engine reports that the second sentence could not be heard. The form then stands as
    // after a stop, with TalkPos at 1, and hands over no third sentence.
    engine_.unheard();
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(form_->reading());
    EXPECT_EQ(form_->TalkStopFlag, -1);
    EXPECT_EQ(form_->TalkPos, 1) << "開始 resumes at the sentence not heard";
    EXPECT_EQ(spoken().size(), 2);

    // The new text is still taken and shown, and its first sentence is tried, but the second
    // failure is not told again.
    form_->Speakstart(S(u"次の文。"));
    engine_.unheard();
    EXPECT_EQ(told, 1);
    EXPECT_EQ(form_->Label1, S(u"次の文。"));
    EXPECT_FALSE(form_->reading());
}

// The list keeps at most as many sentences as its 16-bit positions count;
// what a text holds beyond them is not read.
TEST_F(ZintFormTest, TheSentenceListHoldsAtMostItsLimit) {
    QString text;
    // The sentences are numbered from 0, so the last one kept carries kMaxSentences - 1, which
    // shows that the ten too many are cut from the end and not from the front.
    for (int i = 0; i < ZintForm::kMaxSentences + 10; ++i) text += QString::number(i) + QStringLiteral("。");
    form_->Speakstart(text);
    ASSERT_EQ(form_->List1.size(), ZintForm::kMaxSentences);
    EXPECT_EQ(form_->List1.last(), QString::number(ZintForm::kMaxSentences - 1) + QStringLiteral("。"));
    // Appending to a full list changes neither the list nor the slider, whose maximum stays the
    // last index.
    form_->SpeakChk2(QStringLiteral("Continue\t") + S(u"もう一つ。"));
    EXPECT_EQ(form_->List1.size(), ZintForm::kMaxSentences);
    EXPECT_EQ(form_->HScroll2.maximum, ZintForm::kMaxSentences - 1);
}

TEST_F(ZintFormTest, AnEngineThatNeverTellsTheEndIsWaitedForOnlySoLong) {
    // 50 ms replaces the form's usual wait so that the test is short. finish() is not called here,
    // so the second sentence can come only from the form's own waiting; the 3000 ms below are just
    // the limit at which the test gives up.
    form_->setEndWaitMs(50);
    form_->Speakstart(S(u"一。二。"));
    engine_.speaking = false;  // fell silent without a word
    EXPECT_TRUE(EventWait::until([&] { return spoken().size() == 2; }, 3000));
    // The same for the last sentence: without a word from the engine the form still comes to the
    // end state, TalkEndFlag -1.
    engine_.speaking = false;
    EXPECT_TRUE(EventWait::until([&] { return form_->TalkEndFlag == -1; }, 3000));
}

TEST_F(ZintFormTest, FirstStartWritesTheDefaultFileAndFoldsTheWindow) {
    form_->load();
    QFile file(folder_.file(SpeechTexts::kIniFile));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), SpeechIni::DefaultFile());
    EXPECT_FALSE(form_->Check2);
    // The controls start where the defaults are: only the fold changed.
    EXPECT_TRUE(engine_.settings.empty());
    // The sliders are volume, speed and tone in this order, matching 7, 5 and 3 in the default
    // file.
    EXPECT_EQ(form_->HScroll1[0], 7);
    EXPECT_EQ(form_->HScroll1[1], 5);
    EXPECT_EQ(form_->HScroll1[2], 3);
}

TEST_F(ZintFormTest, SettingsGoToTheEngineAndBackIntoTheFileKeepingItsComments) {
    QFile file(folder_.file(SpeechTexts::kIniFile));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file holds a volume out of range (12), no tone key, and speed and high tone at the
    // form's starting values, so that each way a value can take shows in what the engine gets.
    file.write(Cp932::encode(S(u"# 家族の設定\r\n[設定]\r\n音声=1\r\n# 大きめ\r\nﾎﾞﾘｭｰﾑ=12\r\nｽﾋﾟｰﾄﾞ=5\r\n"
                               u"ｴｺｰ=1\r\nﾊｲﾄｰﾝ=0\r\n自動=0\r\n詳細設定=1\r\n[除外]\r\n:●\r\n")));
    // Closing puts the bytes on the disk before load() reads them, and lets the same QFile be
    // opened again below.
    file.close();
    form_->load();
    // Only values that differ from the starting ones are sent: voice 1, volume 12 held to 9, tone
    // 0 because the missing key reads as 0, and echo 1. Speed 5 and high tone 0 change nothing and
    // are not sent.
    EXPECT_EQ(engine_.settings, (std::vector<std::pair<QString, int>>{
                                    {QStringLiteral("voice"), 1},
                                    {QStringLiteral("volume"), 9},
                                    {QStringLiteral("tone"), 0},
                                    {QStringLiteral("echo"), 1},
                                }));
    EXPECT_TRUE(form_->Check2);
    form_->HScroll1Change(1, 8);
    form_->Option1Click(3);
    EXPECT_EQ(engine_.settings.back(), std::make_pair(QStringLiteral("voice"), 3));
    form_->unload();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Changed values are written in place under their comments: voice 3, speed 8, and the volume
    // as the 9 it was held to. The missing tone key comes after the last key of its section,
    // before the exclusions.
    EXPECT_EQ(Cp932::decode(file.readAll()),
              S(u"# 家族の設定\r\n[設定]\r\n音声=3\r\n# 大きめ\r\nﾎﾞﾘｭｰﾑ=9\r\nｽﾋﾟｰﾄﾞ=8\r\nｴｺｰ=1\r\nﾊｲﾄｰﾝ=0\r\n"
                u"自動=0\r\n詳細設定=1\r\n音色=0\r\n[除外]\r\n:●\r\n"));
}

// The teller installed below is a lambda without captures and cannot reach a test's locals, so the
// lines go into this static list. It lives as long as the program, so each case has to clear it.
QStringList& toldFailures() {
    static QStringList lines;
    return lines;
}

// The settings file on a disk that fills up or turns read-only: the write at
// the start (the defaults of a missing file) or at the end is told with its
// cause, once, and the file on the disk stays as it was.
TEST_F(ZintFormTest, SettingsThatCannotBeWrittenAreToldWithTheirCause) {
    struct Case {
        const char* what;
        bool fileFirst;  // the file is there before the trouble
        bool full;       // else read-only
        const char16_t* cause;
    };
    const Case cases[] = {
        {"a full disk at the end", true, true, u"ディスクがいっぱいです"},
        {"a read-only disk at the start", false, false, u"読み取り専用のディスクです"},
    };
    // A trial disk shows whether this machine can give one at all. It is asked before the teller
    // is installed, so a skip leaves nothing to undo.
    if (const QString why = kivotest::SmallDisk(16).skip(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    InstallFileFailureTeller([](const QString& text) { toldFailures() << text; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kivotest::SmallDisk disk(64);
        ASSERT_TRUE(disk.skip().isEmpty());
        kivotest::ScopedEnvironment program("KIVO_PROGRAM_FOLDER");
        program.set(disk.path());
        const QString path = disk.file(SpeechTexts::kIniFile);
        const QByteArray before = Cp932::encode(S(u"[設定]\r\nｽﾋﾟｰﾄﾞ=5\r\n"));
        // The file has to be written before the disk is filled or made read-only. The inner QFile
        // closes at the end of this block, so its bytes are on the disk by then.
        if (c.fileFirst) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(before);
        }
        ASSERT_TRUE(c.full ? disk.fill() : disk.readOnly());
        toldFailures().clear();
        ZintForm form(nullptr, engine_, ports_);
        form.load();
        // The speed changes from 5 to 8 so that unload() has something new to write.
        form.HScroll1Change(1, 8);
        form.unload();
        // The whole list is compared, so a second message would fail the test, although load() and
        // unload() both ran on the troubled disk.
        EXPECT_EQ(toldFailures(), QStringList{QString::fromUtf16(BaseModule::Texts::kSettingsNotSaved) + path + u'（' +
                                              QString::fromUtf16(c.cause) + u'）'});
        QFile file(path);
        // A file that cannot be opened reads as <missing>. An empty file left behind by a failed
        // write would therefore differ and be noticed.
        EXPECT_EQ(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>"),
                  c.fileFirst ? before : QByteArray("<missing>"));
    }
    // The teller is shared by the whole program; left in place, it would go on collecting the
    // messages of later tests.
    InstallFileFailureTeller(nullptr);
}

// Mails in the receive folder of the test's program folder.
class ReadMailTest : public ZintFormTest {
protected:
    // Uses EXPECT because gtest's ASSERT macros can stand only in functions that return void. The
    // file closes on return, so the mail is complete before its path is used.
    QString storeMail(const QString& name, const QByteArray& bytes) {
        const QString path = folder_.file(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // FilePath carries the path of a mail with mode 0 and the text to be spoken with mode 1.
    QString record(const QString& path, int mode) {
        CompanionRecord r;
        r.FilePath = path;
        r.Mode = qint16(mode);
        return QOR_Module::CompanionRecordMake(QStringLiteral("Speak"), r);
    }
    // A mail is opened away from the window: its text comes a little later.
    void speakMail(const QString& path) {
        form_->SpeakChk(record(path, 0));
        EXPECT_TRUE(form_->opening());
        EXPECT_TRUE(EventWait::until([&] { return !form_->opening(); }, 10000));
    }
};

TEST_F(ReadMailTest, AMailIsReadWithoutItsHeaderAndAMissingOneSaysThereIsNoData) {
    form_->load();
    const QString mail = storeMail(QStringLiteral("m1"),
                                   "From: a@example.jp\r\nSubject: hello\r\nContent-Type: text/plain; charset=UTF-8\r\n\r\n" +
                                       S(u"こんにちは。\r\n元気ですか。\r\n").toUtf8());
    speakMail(mail);
    EXPECT_EQ(form_->List1, (QStringList{S(u"こんにちは。"), S(u"元気ですか。")}));
    // Both sentences are ended first; otherwise the answer for the missing mail would wait behind
    // them.
    engine_.finish();
    engine_.finish();
    speakMail(folder_.file(QStringLiteral("gone")));
    EXPECT_EQ(spoken(), (QStringList{S(u"こんにちは。"), S(u"元気ですか。"), SpeechTexts::kNoData}));
}

TEST_F(ReadMailTest, ATextPartWithAFileNameIsReadAndStaysListedAsTheLibraryWritesIt) {
    form_->load();
    const QString mail = storeMail(
        QStringLiteral("m2"),
        "From: a@example.jp\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\n"
        "Content-Type: text/plain; charset=UTF-8\r\n\r\n" + S(u"本文です。").toUtf8() +
            "\r\n--b\r\nContent-Type: text/plain; charset=UTF-8\r\n"
            "Content-Disposition: attachment; filename=\"note.txt\"\r\n\r\n" + S(u"添付のメモ。").toUtf8() +
            "\r\n--b--\r\n");
    speakMail(mail);
    EXPECT_EQ(form_->List1, (QStringList{S(u"本文です。"), S(u"添付のメモ。")}));
    // Two parts are read but one row is listed: the body has none, and being read aloud does not
    // take the named part out of the list.
    EXPECT_EQ(form_->parts().rowCount(), 1) << "the part keeps its row";
}

// Lines that come while a mail is opened follow its text; a new text
// replaces a mail not yet opened.
TEST_F(ReadMailTest, LinesDuringTheOpeningFollowTheMailAndANewTextReplacesIt) {
    form_->load();
    const QString mail = storeMail(QStringLiteral("m3"),
                                   "From: a@example.jp\r\nContent-Type: text/plain; charset=UTF-8\r\n\r\n" +
                                       S(u"本文。\r\n").toUtf8());
    form_->SpeakChk(record(mail, 0));
    // The mail's text is not there yet, so the line has to be held back; put into the list now, it
    // would stand before the mail or be replaced by it.
    form_->SpeakChk2(QStringLiteral("Continue\t") + S(u"追記。"));
    ASSERT_TRUE(EventWait::until([&] { return !form_->opening(); }, 10000));
    EXPECT_EQ(form_->List1, (QStringList{S(u"本文。"), S(u"追記。")}));
    engine_.finish();
    engine_.finish();

    form_->SpeakChk(record(mail, 0));
    form_->SpeakChk(record(S(u"別の知らせ。"), 1));
    // The newer text ends the opening at once, without waiting for the mail to be read through.
    EXPECT_FALSE(form_->opening());
    // Gives a late result of the dropped opening time to arrive; without this the check below
    // could pass before there was anything to ignore.
    EventWait::pumpFor(300);
    EXPECT_EQ(form_->List1, QStringList{S(u"別の知らせ。")}) << "the mail asked for before is not read";
}

TEST_F(ReadMailTest, ModeOneReadsTheTextItselfAndOtherModesOnlyAnswer) {
    form_->SpeakChk(record(S(u"メールが来ました。"), 1));
    EXPECT_EQ(spoken(), QStringList{S(u"メールが来ました。")});
    engine_.finish();
    // Mode 2 speaks nothing, not even that there is no data, while the empty text with mode 1
    // after it does say so. That makes two entries in all.
    form_->SpeakChk(record(S(u"読まない。"), 2));
    form_->SpeakChk(record(QString(), 1));
    EXPECT_EQ(spoken(), (QStringList{S(u"メールが来ました。"), SpeechTexts::kNoData}));
}

}  // namespace
