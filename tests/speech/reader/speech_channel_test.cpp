// The reader on the real channel as slot 4, the test playing the main
// program on slot 0: which lines it answers, what it reads, and its end.
#include "companion/companion_link.h"
#include "foundation/channel/channel_words.h"
#include "foundation/channel/line_chunks.h"
#include "foundation/channel/qor_module.h"
#include "platform/event_wait.h"
#include "speech/reader/zint_form.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/speech/reader/recording_engine.h"

#include <gtest/gtest.h>

namespace {

using kivotest::MainSide;

using kivotest::S;

// The text to read travels in the record's FilePath field; the mode decides whether the reader
// takes it.
QString speakRecord(const QString& text, int mode) {
    CompanionRecord r;
    r.FilePath = text;
    r.Mode = qint16(mode);
    return QOR_Module::CompanionRecordMake(ChannelWord::Speak, r);
}

class SpeechChannelTest : public ::testing::Test {
protected:
    // The main side must hold its slot before the reader announces itself, and the signal is
    // connected before loading so that no request is missed. Waiting for the Active line means
    // each test starts with the reader known to be on the channel.
    void SetUp() override {
        ASSERT_TRUE(main_.holdsSlot());
        QObject::connect(&form_, &ZintForm::unloadRequested, [this] { unloadAsked_ = true; });
        form_.load();
        ASSERT_TRUE(form_.announce());
        ASSERT_TRUE(EventWait::until([this] { return count(QStringLiteral("Active\t0004")) == 1; }, 5000));
    }
    void fromMain(const QString& line) { ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, line, SlotSpeak)); }
    int count(const QString& line) const { return main_.count(SlotSpeak, line); }
    // Waits for at least n answers in total, not n new ones; a test that needs the exact number
    // compares the count afterwards.
    bool waitAcks(int n) {
        return EventWait::until([&] { return count(ChannelWord::Ack) >= n; }, 5000);
    }

    // The form uses the link and the engine, so it is declared after them and destroyed before
    // them.
    MainSide main_;
    kivotest::RecordingEngine engine_;
    CompanionLink link_{SlotSpeak};
    ZintForm form_{&link_, engine_, {}};
    bool unloadAsked_ = false;
};

TEST_F(SpeechChannelTest, EachLetterIsAnsweredAndActedOnAsItsWordSays) {
    // The lines go to one form in turn, so the expected list grows: two sentences from the record,
    // a third from the C line, and no change after that.
    const struct {
        const char* name;
        QString line;
        int acks;
        QStringList list;  // the sentence list afterwards
    } cases[] = {
        {"a text to read", speakRecord(S(u"新着です。読みます。"), 1), 1, {S(u"新着です。"), S(u"読みます。")}},
        {"more sentences for the list", QStringLiteral("C\t") + S(u"続き。"), 1,
         {S(u"新着です。"), S(u"読みます。"), S(u"続き。")}},
        {"a mode it does not know is answered only", speakRecord(S(u"別。"), 2), 1,
         {S(u"新着です。"), S(u"読みます。"), S(u"続き。")}},
        {"a lower-case letter is not its word", QStringLiteral("speak\t") + S(u"小文字。") + QStringLiteral("\t0\t\t1"), 0,
         {S(u"新着です。"), S(u"読みます。"), S(u"続き。")}},
        {"an unknown letter", QStringLiteral("Xyz"), 0, {S(u"新着です。"), S(u"読みます。"), S(u"続き。")}},
    };
    int acks = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fromMain(c.line);
        acks += c.acks;
        ASSERT_TRUE(waitAcks(acks));
        // When no answer is due there is nothing to wait for, so 200 ms are allowed for a wrong
        // one to turn up.
        EventWait::pumpFor(c.acks == 0 ? 200 : 0);
        EXPECT_EQ(count(ChannelWord::Ack), acks);
        EXPECT_EQ(form_.List1, c.list);
    }
    // The engine stays busy until the test calls finish, so the other sentences wait in the list
    // and just the first has been spoken.
    EXPECT_EQ(engine_.spoken, QStringList{S(u"新着です。")});
    EXPECT_FALSE(unloadAsked_);
}

TEST_F(SpeechChannelTest, ALongRecordSentInPiecesIsReadAsOneText) {
    QString text;
    for (int i = 0; i < 60; ++i) text += S(u"これは長いお知らせの文です%1。").arg(i);
    const QStringList chunks = LineChunks::Cut(speakRecord(text, 1));
    // With a single piece the test would prove nothing about joining, so it stops here.
    ASSERT_GT(chunks.size(), 1);
    for (int i = 0; i < chunks.size(); ++i) {
        fromMain(chunks[i]);
        // Each piece is answered by itself, and the next is sent after that answer has come.
        ASSERT_TRUE(waitAcks(i + 1));
    }
    EXPECT_EQ(form_.List1.size(), 60) << "no sentence is cut where the pieces meet";
    EXPECT_EQ(form_.List1.last(), S(u"これは長いお知らせの文です59。"));
    EXPECT_EQ(engine_.spoken, QStringList{S(u"これは長いお知らせの文です0。")});
}

TEST_F(SpeechChannelTest, QuitIsNotAnsweredButTheEndSaysQuit) {
    fromMain(ChannelWord::Quit);
    // Quit from the main program merely raises the unload request. The test then calls unload
    // itself, as the owner of the form would, and that sends the Quit line.
    ASSERT_TRUE(EventWait::until([this] { return unloadAsked_; }, 5000));
    form_.unload();
    ASSERT_TRUE(EventWait::until([this] { return count(QStringLiteral("Quit\t0004")) == 1; }, 5000));
    EXPECT_EQ(count(ChannelWord::Ack), 0);
    // The reader's whole traffic is compared, so an extra line of any kind would fail the test.
    EXPECT_EQ(main_.lines[SlotSpeak], (QStringList{QStringLiteral("Active\t0004"), QStringLiteral("Quit\t0004")}));
}

}  // namespace
