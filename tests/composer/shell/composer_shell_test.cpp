/*
 * Runs a ComposerShell against a test-side main program and checks what passes between them over
 * the channel. Lines sent with fromMain reach the shell, which opens windows from a recording
 * factory and answers; main_ counts the answers. Lines travel through the event loop, so a test
 * waits with EventWait::until for what must happen and pumps for a fixed time before it claims
 * that something did not.
 */
#include "companion/companion_link.h"
#include "composer/shell/composer_shell.h"
#include "composer/shell/composer_texts.h"
#include "foundation/channel/channel_words.h"
#include "foundation/channel/line_chunks.h"
#include "foundation/channel/qor_module.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/table_registry.h"
#include "foundation/text/mail_address.h"
#include "platform/cp932.h"
#include "platform/event_wait.h"
#include "tests/composer/shell/recording_windows.h"
#include "tests/maillib/companions/main_side.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

using kivotest::MainSide;
using kivotest::RecordingWindows;

// shell_ is built from link_ and windows_, so both must be declared before it; destruction then
// runs the other way round.
class ComposerShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(main_.holdsSlot());
        // Connected before start(), so that an early end cannot go unseen. The wait for the Active
        // line below keeps a test from sending before the shell has reported itself.
        QObject::connect(&shell_, &ComposerShell::finished, [this] { finished_ = true; });
        ASSERT_TRUE(shell_.start());
        ASSERT_TRUE(EventWait::until([this] { return count(QStringLiteral("Active\t0002")) == 1; }, 5000));
    }

    void fromMain(const QString& line) { ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, line, SlotMailS)); }
    // Counts the composer's lines equal to this one over the whole test, so a check for one more
    // answer needs the number from before.
    int count(const QString& line) const { return main_.count(SlotMailS, line); }
    bool waitWindows(size_t n) {
        return EventWait::until([&] { return windows_.windows.size() >= n; }, 5000);
    }

    MainSide main_;
    RecordingWindows windows_;
    CompanionLink link_{SlotMailS};
    ComposerShell shell_{link_, windows_.factory()};
    bool finished_ = false;
};

const QString kSendLine = QStringLiteral("Send\t\t0\tme@example.jp\t0\tsubject\tyou@example.jp\t\t\t0");

TEST_F(ComposerShellTest, SelectorsAreTrimmedAndFoldedOnlyTheComposersLettersAct) {
    struct Case {
        const char* line;
        bool opensWindow;
    };
    const Case cases[] = {
        {"Send\t\t0\ta@b.jp\t0\t\t\t\t\t0", true},
        {"  send\t\t0\ta@b.jp\t0\t\t\t\t\t0  ", true},
        {"xyz\tsomething", false},
        {"  ", false},
        {"All\tReFlesh", false},
    };
    // Running totals, because one shell lives through all the cases and its windows and answers
    // add up.
    size_t windows = 0;
    int acks = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        fromMain(QString::fromUtf8(c.line));
        if (c.opensWindow) {
            ++windows;
            ++acks;
            ASSERT_TRUE(waitWindows(windows));
            EXPECT_EQ(windows_.windows.back()->startLine, QString::fromUtf8(c.line)) << "the line untrimmed";
        }
        EventWait::pumpFor(100);
        EXPECT_EQ(windows_.windows.size(), windows);
        EXPECT_EQ(count(ChannelWord::Ack), acks);
    }
}

TEST_F(ComposerShellTest, TheSendersDomainBecomesTheDefaultDomain) {
    fromMain(kSendLine);
    ASSERT_TRUE(waitWindows(1));
    EXPECT_EQ(AllDEF::DefaultDomain, QStringLiteral("example.jp"));
}

TEST_F(ComposerShellTest, LinesOfOtherSendersAreNotObeyed) {
    // From SlotMain both lines would act, one opening a window and the other ending the shell;
    // here only the sending slot differs.
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMailH, kSendLine, SlotMailS));
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotSock, QStringLiteral("Q"), SlotMailS));
    EventWait::pumpFor(300);
    EXPECT_TRUE(windows_.windows.empty());
    EXPECT_FALSE(finished_);
    EXPECT_FALSE(shell_.QuitOrdered());
}

TEST_F(ComposerShellTest, ARecordLongerThanAPieceArrivesWhole) {
    const QString subject(1500, QChar(u'件'));
    const QString line = QStringLiteral("Send\t\t0\ta@b.jp\t0\t") + subject + QStringLiteral("\tto@b.jp\t\t\t0");
    const QStringList pieces = LineChunks::Cut(line);
    ASSERT_GT(pieces.size(), 1);
    for (const QString& piece : pieces) {
        // The number of answers is read before sending. Each piece is answered, and the next one
        // goes out only after that.
        const int acks = count(ChannelWord::Ack);
        fromMain(piece);
        ASSERT_TRUE(EventWait::until([&] { return count(ChannelWord::Ack) > acks; }, 5000));
    }
    ASSERT_TRUE(waitWindows(1));
    EXPECT_EQ(windows_.windows[0]->startLine, line);
}

TEST_F(ComposerShellTest, StaysUpWithoutAWindowUntilTheFirstRecord) {
    EventWait::pumpFor(3 * ComposerShell::kTickMs);
    EXPECT_FALSE(finished_);
}

TEST_F(ComposerShellTest, EndsOnceAfterItsLastWindowWithOneQuitLine) {
    fromMain(kSendLine);
    fromMain(kSendLine);
    ASSERT_TRUE(waitWindows(2));
    windows_.windows[0]->close();
    // Several ticks go by, so that an end decided on the shell's timer would have happened.
    EventWait::pumpFor(3 * ComposerShell::kTickMs);
    EXPECT_FALSE(finished_) << "one window is still open";
    // Set before the last window closes, because the shell saves it when it ends. The read below
    // has 1 as its default, so a 0 can only be the saved value.
    shell_.state().HtmlComposeMode = 0;
    windows_.windows[1]->close();
    ASSERT_TRUE(EventWait::until([this] { return finished_; }, 2000));
    ASSERT_TRUE(EventWait::until([this] { return count(QStringLiteral("Quit\t0002")) == 1; }, 2000));
    EXPECT_FALSE(link_.registered());
    EXPECT_EQ(SettingsStore::GetNumberSetting(ComposerTexts::kApp, ComposerTexts::kShellSection,
                                              ComposerTexts::kKeyHtmlComposeMode, 1),
              0);
}

TEST_F(ComposerShellTest, QuitClosesEveryWindowForQuitWithoutAnswerOrSettings) {
    fromMain(kSendLine);
    fromMain(kSendLine);
    ASSERT_TRUE(waitWindows(2));
    // The stored 1 and the 0 in memory differ, so the last check would read 0 if this way of
    // ending saved the settings.
    ASSERT_TRUE(SettingsStore::SaveNumberSetting(ComposerTexts::kApp, ComposerTexts::kShellSection,
                                                 ComposerTexts::kKeyHtmlComposeMode, 1));
    shell_.state().HtmlComposeMode = 0;
    fromMain(QStringLiteral("Quit"));
    ASSERT_TRUE(EventWait::until([this] { return finished_; }, 5000));
    for (const auto& window : windows_.windows) {
        EXPECT_TRUE(window->quitClosed);
        EXPECT_FALSE(window->askedToClose) << "no question on the main program's end";
    }
    EXPECT_TRUE(shell_.QuitOrdered());
    EventWait::pumpFor(200);
    // An end ordered by the main program sends no Quit line back; the two answers counted next
    // belong to the Send lines.
    EXPECT_EQ(count(QStringLiteral("Quit\t0002")), 0);
    EXPECT_EQ(count(ChannelWord::Ack), 2) << "the quit is not answered";
    EXPECT_FALSE(link_.registered());
    EXPECT_EQ(SettingsStore::GetNumberSetting(ComposerTexts::kApp, ComposerTexts::kShellSection,
                                              ComposerTexts::kKeyHtmlComposeMode, 1),
              1)
        << "the earlier value is kept";
}

TEST_F(ComposerShellTest, NoRecordIsTakenAfterQuitWhileTheWindowsKeepTheirMail) {
    fromMain(kSendLine);
    ASSERT_TRUE(waitWindows(1));
    // Keeps the shell from ending at once, so the second record arrives while it is still up but
    // already under orders to quit. The single letter Q is enough for that.
    windows_.windows[0]->keepingMailMs = 500;
    fromMain(QStringLiteral("Q"));
    fromMain(kSendLine);
    ASSERT_TRUE(EventWait::until([this] { return finished_; }, 5000));
    EXPECT_EQ(windows_.windows.size(), 1u);
    EXPECT_EQ(count(ChannelWord::Ack), 1);
}

TEST_F(ComposerShellTest, TheAllLineReloadsThePickerOnlyWhileItIsLoadedAndUnconfirmed) {
    int reloads = 0;
    shell_.setReFleshHook([&] { ++reloads; });
    // The values the picker reports: 0 not loaded, 1 loaded, 2 confirmed. Only 1 calls the hook,
    // so three lines give one reload, and none is answered.
    for (int state : {0, 1, 2}) {
        shell_.state().SendListState = state;
        fromMain(QStringLiteral("All\tReFlesh"));
        EventWait::pumpFor(100);
    }
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(count(ChannelWord::Ack), 0);
}

TEST_F(ComposerShellTest, AWrittenMailAndTheFaceRequestGoToTheMainProgram) {
    CompanionRecord record;
    record.Kind = ChannelWord::SendMail;
    record.BoxNo = 2;
    record.BodyText = QStringLiteral("/data/送信/abc");
    EXPECT_EQ(shell_.NotifyMailWritten(SlotMailS, record), QString());
    shell_.FaceExecReq(SlotMailS);
    // The wait is for the line sent second, so the check of the first relies on lines arriving in
    // the order sent. Without a Message-Id the body text goes into the line as it is.
    ASSERT_TRUE(EventWait::until([this] { return count(QStringLiteral("Command\tFace")) == 1; }, 5000));
    EXPECT_EQ(count(QStringLiteral("SendMail\t2\t/data/送信/abc")), 1);
}

// A body handed over with its Message-Id is written to the box first; a
// write that fails hands nothing over and says why, so the window keeps the
// mail instead of closing on a mail that never reached the box.
TEST_F(ComposerShellTest, ABodyThatCannotBeWrittenIsNotHandedOver) {
    const struct {
        const char* name;
        const char* id;
        bool blocked;  // a folder stands where the file goes
    } cases[] = {
        {"written", "20240101120000123", false},
        {"a folder in the way", "20240101120000456", true},
    };
    ASSERT_TRUE(QDir().mkpath(MailBoxPath(2)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MailBoxPath(2) + QString::fromLatin1(c.id);
        if (c.blocked) {
            // A folder of the same name makes the write fail whatever rights the user running the
            // test has.
            ASSERT_TRUE(QDir().mkpath(path));
        }
        CompanionRecord record;
        record.Kind = ChannelWord::SendMail;
        record.BoxNo = 2;
        record.MessageIdText = QString::fromLatin1(c.id);
        record.BodyText = QStringLiteral("件名です\r\n");
        const QString failure = shell_.NotifyMailWritten(SlotMailS, record);
        // With a Message-Id the line carries the path of the written file instead of the text.
        const QString line = QStringLiteral("SendMail\t2\t") + path;
        if (c.blocked) {
            EXPECT_TRUE(failure.contains(path)) << failure.toStdString();
            EXPECT_TRUE(failure.contains(QStringLiteral("同じ名前のフォルダがあります"))) << failure.toStdString();
            EventWait::pumpFor(200);
            EXPECT_EQ(count(line), 0);
        } else {
            EXPECT_EQ(failure, QString());
            QFile written(path);
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            EXPECT_EQ(written.readAll(), Cp932::encode(record.BodyText));
            EXPECT_TRUE(EventWait::until([&] { return count(line) == 1; }, 5000));
        }
    }
}

}  // namespace
