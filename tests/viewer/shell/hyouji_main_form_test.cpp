/*
 * Drives the start window from the main program's side of the channel and checks its life from
 * Load to the finished signal. Lines sent to SlotMailH become mail windows, here plain recorders
 * that report their loading and unloading back to the start window. What the start window answers
 * is counted in the main side's slot. Both ends live in one process, so tests pump events: they
 * wait with a bound for what must come, and for a fixed time before checking that nothing came.
 */
#include "viewer/shell/hyouji_main_form.h"

#include "companion/companion_link.h"
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/settings/settings_store.h"
#include "foundation/text/mail_address.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "foundation/files/program_folder.h"
#include "tests/maillib/companions/main_side.h"
#include "tests/support/temp_program_folder.h"
#include "viewer/shell/viewer_texts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

using kivotest::MainSide;

// Mail windows that only record what the start window asks of them.
class RecordingForm : public MailFormPort {
public:
    explicit RecordingForm(HyoujiMainForm& main) : main_(main) { main_.windowLoaded(this); }
    void startCom(const QString& line) override { startLine = line; }
    void unload() override { close(); }
    // A test calls this as the user's closing, and unload comes the same way. The open flag lets a
    // second call pass without another report to the start window.
    void close() {
        if (open) main_.windowUnloaded(this);
        open = false;
    }
    QString startLine;
    bool open = true;

private:
    HyoujiMainForm& main_;
};

class HyoujiMainFormTest : public ::testing::Test {
protected:
    void start() {
        ASSERT_TRUE(main_.holdsSlot());
        // Connected before Load, because a refused Load emits finished before it returns, as the
        // last test shows.
        QObject::connect(&form_, &HyoujiMainForm::finished, [this] { finished_ = true; });
        ASSERT_TRUE(form_.Load());
        ASSERT_TRUE(EventWait::until([this] { return count(QStringLiteral("Active\t0001")) == 1; }, 5000));
    }
    void fromMain(const QString& line) { ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotMain, line, SlotMailH)); }
    int count(const QString& line) const { return main_.count(SlotMailH, line); }
    bool waitWindows(size_t n) {
        return EventWait::until([&] { return windows_.size() >= n; }, 5000);
    }
    // The start window gets a bare pointer and windows_ keeps the ownership. Each form sits on the
    // heap, so the pointer holds when the vector grows.
    MailFormFactory factory() {
        return [this](HyoujiMainForm& main) {
            windows_.push_back(std::make_unique<RecordingForm>(main));
            return windows_.back().get();
        };
    }

    // The order of declaration matters: form_ is built from link_ and from a factory that fills
    // windows_, so both stand before it and outlive it.
    MainSide main_;
    std::vector<std::unique_ptr<RecordingForm>> windows_;
    CompanionLink link_{SlotMailH};
    HyoujiMainForm form_{link_, factory()};
    bool finished_ = false;
};

// Ten fields parted by tabs. The recorders never open the path, so no such mail needs to exist;
// the address supplies the domain example.jp.
const QString kMailLine = QStringLiteral("Mail\t/x/abc\t0\tme@example.jp\t0\tCODE\t\t\t\t0");

TEST_F(HyoujiMainFormTest, OnlyAnExactCapitalMOpensAWindowAndIsAcknowledged) {
    start();
    struct Case {
        const char* line;
        bool opens;
    };
    const Case cases[] = {
        {"Mail\t/x/abc\t0\ta@b.jp\t0\t\t\t\t\t0", true},
        {"  Mail\t/x/abc\t0\ta@b.jp\t0\t\t\t\t\t0  ", true},
        {"mail\t/x/abc\t0\ta@b.jp\t0\t\t\t\t\t0", false},
        {"xyz\tsomething", false},
        {"  ", false},
        {"All\tReFlesh", false},
    };
    // The running total both counts are held against: 1 after the first case, 2 after the second,
    // and still 2 after the four lines that open nothing.
    size_t windows = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        fromMain(QString::fromUtf8(c.line));
        if (c.opens) {
            ++windows;
            ASSERT_TRUE(waitWindows(windows));
            EXPECT_EQ(windows_.back()->startLine, QString::fromUtf8(c.line)) << "the whole line, untrimmed";
        }
        // A line that opens nothing gives no event to wait for, so this pause lets a wrong window
        // or acknowledgement turn up before the counts are read.
        EventWait::pumpFor(100);
        EXPECT_EQ(windows_.size(), windows);
        EXPECT_EQ(count(ChannelWord::Ack), int(windows));
    }
    EXPECT_FALSE(finished_);
}

TEST_F(HyoujiMainFormTest, TwoRecordsOfOneMailOpenTwoWindowsAndTheSendersDomainIsKept) {
    start();
    fromMain(kMailLine);
    fromMain(kMailLine);
    ASSERT_TRUE(waitWindows(2));
    EXPECT_EQ(form_.MailWindowCount(), 2);
    EXPECT_EQ(AllDEF::DefaultDomain, QStringLiteral("example.jp"));
}

TEST_F(HyoujiMainFormTest, WithoutARecordTheProgramWaitsAndTheLastWindowEndsItWithQuit) {
    start();
    // Three tick lengths pass, so a timer that ran without a window would have had time to end the
    // program.
    EventWait::pumpFor(3 * HyoujiMainForm::kTickMs);
    EXPECT_FALSE(finished_) << "no window yet: it waits for the first record";
    EXPECT_FALSE(form_.timerActive());
    fromMain(kMailLine);
    ASSERT_TRUE(waitWindows(1));
    EXPECT_TRUE(form_.timerActive());
    windows_.back()->close();
    ASSERT_TRUE(EventWait::until([this] { return finished_; }, 4 * HyoujiMainForm::kTickMs));
    ASSERT_TRUE(EventWait::until([this] { return count(QStringLiteral("Quit\t0001")) == 1; }, 5000));
    EXPECT_FALSE(link_.registered());
}

TEST_F(HyoujiMainFormTest, QClosesEveryWindowWritesTheSettingsAndSendsNoQuit) {
    // Stored before start, since Load reads the settings. The 2 differs from the fallback 1 used
    // when it is read back below, so a missing entry cannot pass for a kept one.
    SettingsStore::SaveNumberSetting(ViewerTexts::kApp, ViewerTexts::kShellSection, ViewerTexts::kKeyHeaderPaneMode,
                                     2);
    SettingsStore::SaveSetting(ViewerTexts::kApp, ViewerTexts::kShellSection, ViewerTexts::kKeyAttachFolder,
                               QStringLiteral("/tmp/saved"));
    start();
    EXPECT_EQ(form_.state().HeaderPaneMode, 2);
    EXPECT_EQ(form_.state().AttachFolder, QStringLiteral("/tmp/saved/")) << "a slash is added";
    fromMain(kMailLine);
    fromMain(kMailLine);
    ASSERT_TRUE(waitWindows(2));
    fromMain(QStringLiteral("Q"));
    ASSERT_TRUE(EventWait::until([this] { return finished_; }, 5000));
    for (const auto& w : windows_) EXPECT_FALSE(w->open);
    EventWait::pumpFor(200);
    EXPECT_EQ(count(QStringLiteral("Quit\t0001")), 0);
    EXPECT_EQ(SettingsStore::GetNumberSetting(ViewerTexts::kApp, ViewerTexts::kShellSection,
                                              ViewerTexts::kKeyHeaderPaneMode, 1),
              2)
        << "kept as read when no window toggled the pane";
    // The entry was stored without its slash, so finding one shows that the start window's own
    // state was written back.
    EXPECT_EQ(SettingsStore::GetSetting(ViewerTexts::kApp, ViewerTexts::kShellSection, ViewerTexts::kKeyAttachFolder,
                                        QString()),
              QStringLiteral("/tmp/saved/"));
}

// Until the family chooses a folder, saves go to their Downloads folder, or
// their home without one; the station's data folder, the old first folder,
// counts as not chosen.
TEST(HyoujiMainFormSaves, GoToTheFamilysOwnFolderUntilTheyChooseOne) {
    QTemporaryDir home;
    kivotest::ScopedEnvironment homeVariable{"HOME"}, config{"XDG_CONFIG_HOME"};
    homeVariable.set(home.path());
    config.unset();
    struct Case {
        const char* name;
        bool downloads;
        bool storedDataFolder;  // the old first folder kept
        QString stored;         // else this, or none
        QString expected;
    };
    const Case cases[] = {
        {"a new station", true, false, QString(), home.path() + QStringLiteral("/Downloads/")},
        {"no Downloads folder", false, false, QString(), home.path() + QStringLiteral("/")},
        {"the data folder kept by an earlier version", true, true, QString(), home.path() + QStringLiteral("/Downloads/")},
        {"a folder the family chose", true, false, QStringLiteral("/srv/family/写真"), QStringLiteral("/srv/family/写真/")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round starts without the folder an earlier one made; the second case depends on it.
        QDir(home.path() + QStringLiteral("/Downloads")).removeRecursively();
        if (c.downloads) QDir().mkpath(home.path() + QStringLiteral("/Downloads"));
        MainSide main;
        ASSERT_TRUE(main.holdsSlot());
        QString dataFolder = ProgramFolder();
        // ProgramFolder ends in a slash. The setting is stored without it, so the data folder has
        // to be recognised in that form too.
        dataFolder.chop(1);
        SettingsStore::SaveSetting(ViewerTexts::kApp, ViewerTexts::kShellSection, ViewerTexts::kKeyAttachFolder,
                                   c.storedDataFolder ? dataFolder : c.stored);
        CompanionLink link(SlotMailH);
        HyoujiMainForm form(link, {});
        ASSERT_TRUE(form.Load());
        EXPECT_EQ(form.state().AttachFolder, c.expected);
    }
}

TEST(HyoujiMainFormRefused, ASlotTakenMeanwhileEndsWithoutQuit) {
    MainSide main;
    ASSERT_TRUE(main.holdsSlot());
    KivoMapWindow other;
    ASSERT_TRUE(QOR_Module::ChannelUseSet(SlotMailH, &other)) << "another viewer won the slot";
    CompanionLink link(SlotMailH);
    HyoujiMainForm form(link, {});
    bool finished = false;
    QObject::connect(&form, &HyoujiMainForm::finished, [&] { finished = true; });
    // The refusal is told twice, by the return value and by finished, which has already come when
    // Load returns.
    EXPECT_FALSE(form.Load());
    EXPECT_TRUE(finished);
    EventWait::pumpFor(200);
    EXPECT_EQ(main.count(SlotMailH, QStringLiteral("Quit\t0001")), 0);
    EXPECT_NE(KivoMapActiveChk(SlotMailH), 0) << "the other keeps its slot";
    // The slot was taken by hand for other, so it is given up by hand before other goes.
    QOR_Module::ChannelClose(SlotMailH);
}

}  // namespace
