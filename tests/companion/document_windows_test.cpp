/*
 * Drives the life of a program that opens one window per record line, with recording windows in
 * place of real ones and the main program's side held by the test, which counts the lines that
 * reach it. A window registers when it is built and reports when it unloads, and the end of the
 * program hangs on the last of these reports. The tests end it in three ways: by closing the
 * windows, by a quit order, and by the program's own end, which a window may decline.
 */
#include "companion/document_windows.h"

#include "companion/companion_link.h"
#include "foundation/channel/channel_words.h"
#include "foundation/text/mail_address.h"
#include "platform/event_wait.h"
#include "tests/maillib/companions/main_side.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <memory>
#include <vector>

namespace {

// Windows that only record what the program's life asks of them.
class RecordingWindow : public DocumentWindowPort {
public:
    // The window reports itself before the factory has stored or returned it.
    explicit RecordingWindow(DocumentWindows& life) : life_(life) { life_.windowLoaded(this); }
    void startCom(const QString& line) override { startLine = line; }
    // Returns with the window still open; it unloads 300 ms later, so an end that did not wait
    // would show.
    void closeForQuit() override {
        closedForQuit = true;
        // Keeping a memo takes a while.
        QTimer::singleShot(300, [this] { close(); });
    }
    void closeAsking() override {
        asked = true;
        if (!declines) close();
    }
    // A second call finds open false and does nothing, so a window is reported unloaded only once.
    void close() {
        if (open) life_.windowUnloaded(this);
        open = false;
    }

    QString startLine;
    bool open = true;
    bool closedForQuit = false;
    bool asked = false;
    bool declines = false;

private:
    DocumentWindows& life_;
};

class DocumentWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(main_.holdsSlot());
        QObject::connect(&life_, &DocumentWindows::ended, [this] { ++ended_; });
        ASSERT_TRUE(life_.AnnounceActive());
    }
    int count(const QString& line) const { return main_.count(SlotMailH, line); }
    // Relies on openWindow having run the factory by the time it returns, which leaves the new
    // window last in windows_.
    RecordingWindow& open(const QString& line) {
        life_.openWindow(line);
        return *windows_.back();
    }

    kivotest::MainSide main_;
    CompanionLink link_{SlotMailH};
    // Stands before life_, whose factory fills it: members are destroyed in reverse order, so the
    // windows outlive life_.
    std::vector<std::unique_ptr<RecordingWindow>> windows_;
    DocumentWindows life_{link_, [this] {
                              windows_.push_back(std::make_unique<RecordingWindow>(life_));
                              return windows_.back().get();
                          }};
    int ended_ = 0;
};

const QString kLine = QStringLiteral("  Mail\t/x/abc\t0\tme@example.jp\t0\tCODE\t\t\t\t0 ");

TEST_F(DocumentWindowsTest, EachRecordOpensAWindowAndTheLastOneToGoEndsTheProgramWithOneQuit) {
    EventWait::pumpFor(3 * DocumentWindows::kTickMs);
    EXPECT_EQ(ended_, 0) << "no window yet: it waits for the first record";
    RecordingWindow& first = open(kLine);
    RecordingWindow& second = open(kLine);
    EXPECT_EQ(first.startLine, kLine) << "the whole line, untrimmed";
    EXPECT_EQ(AllDEF::DefaultDomain, QStringLiteral("example.jp"));
    ASSERT_TRUE(EventWait::until([this] { return count(ChannelWord::Ack) == 2; }, 5000));
    first.close();
    EventWait::pumpFor(3 * DocumentWindows::kTickMs);
    EXPECT_EQ(ended_, 0) << "one window is still open";
    second.close();
    ASSERT_TRUE(EventWait::until([this] { return ended_ == 1; }, 4 * DocumentWindows::kTickMs));
    EXPECT_FALSE(second.asked) << "no window left to ask";
    ASSERT_TRUE(EventWait::until([this] { return count(QStringLiteral("Quit\t0001")) == 1; }, 5000));
    EXPECT_FALSE(link_.registered());
    EventWait::pumpFor(3 * DocumentWindows::kTickMs);
    EXPECT_EQ(ended_, 1);
}

TEST_F(DocumentWindowsTest, QClosesEveryWindowWithoutAskingWaitsForThemAndLetsTheSlotGoSilently) {
    RecordingWindow& first = open(kLine);
    RecordingWindow& second = open(kLine);
    // Returns only after both delayed closes have run, so the checks below need no wait.
    life_.quit();
    EXPECT_FALSE(life_.takesLines());
    for (const RecordingWindow* window : {&first, &second}) {
        EXPECT_TRUE(window->closedForQuit);
        EXPECT_FALSE(window->asked);
        EXPECT_FALSE(window->open) << "the end waited for the window to keep its memo";
    }
    EXPECT_EQ(ended_, 1);
    EXPECT_FALSE(link_.registered());
    life_.quit();
    EventWait::pumpFor(200);
    EXPECT_EQ(ended_, 1);
    EXPECT_EQ(count(QStringLiteral("Quit\t0001")), 0);
}

TEST_F(DocumentWindowsTest, AWindowThatDeclinesTheProgramsOwnEndKeepsItWaiting) {
    RecordingWindow& window = open(kLine);
    window.declines = true;
    life_.end();
    EXPECT_TRUE(window.asked);
    EventWait::pumpFor(3 * DocumentWindows::kTickMs);
    EXPECT_EQ(ended_, 0);
    EXPECT_TRUE(life_.takesLines()) << "a record may still come while the family decides";
    // The late close completes the end that was declined, and ended_ rises within the call,
    // without waiting for a tick.
    window.close();
    EXPECT_EQ(ended_, 1);
    ASSERT_TRUE(EventWait::until([this] { return count(QStringLiteral("Quit\t0001")) == 1; }, 5000));
}

}  // namespace
