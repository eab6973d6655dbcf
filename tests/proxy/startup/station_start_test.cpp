// The start-up without its window: where each kind of refused start ends and
// what it says, and a second start in one process that begins from the same
// clean state as the first.
#include "proxy/startup/station_start.h"

#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/table_busy.h"
#include "maillib/companions/main_options.h"
#include "platform/kivo_map.h"
#include "proxy/core/main_state.h"
#include "proxy/core/proxy_settings_names.h"
#include "proxy/core/work_lock.h"
#include "proxy/intake/station_companion_services.h"
#include "proxy/local_servers/local_server_handlers.h"
#include "proxy/notice/new_mail_notify.h"
#include "proxy/receive/receive_line_handlers.h"
#include "proxy/schedule/minute_work.h"
#include "proxy/startup/shared_data.h"
#include "proxy/startup/start_texts.h"
#include "settings/windows/settings_windows.h"
#include "tests/proxy/kivomail_station.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <optional>

#include <sys/stat.h>

namespace {

namespace S = ProxySettings;

// The hidden main window as the start-up sees it: what it was asked, and
// every message, with no display to show them on.
class RecordingView : public StartView {
public:
    void WindowStateReset() override { asked << "WindowStateReset"; }
    bool ShiftHeld() const override { return false; }
    bool NoDisplayActive() const override { return true; }
    void Tell(const QString& text, int, int, int) override { told << text; }
    void Beep() override { asked << "Beep"; }
    void AskRunningForward() override { asked << "AskRunningForward"; }
    void SplashShow() override { asked << "SplashShow"; }
    quint64 WindowHandle() override { return 0; }
    void ToolbarSetUp() override { asked << "ToolbarSetUp"; }
    void PopUpButtonEnable(bool) override { asked << "PopUpButtonEnable"; }
    void LogFormLoad() override { asked << "LogFormLoad"; }
    void WindowEnable(bool) override { asked << "WindowEnable"; }
    void TrayShow() override { asked << "TrayShow"; }
    void WindowPark() override { asked << "WindowPark"; }
    void ButtonPress(const QString& key, int) override { asked << "ButtonPress " + key; }
    void FrontRequestListen() override { asked << "FrontRequestListen"; }
    void PopUpButtonRelease() override { asked << "PopUpButtonRelease"; }

    QStringList asked;
    QStringList told;
};

class StationStartTest : public kivotest::KivoMailStation {
protected:
    void TearDown() override {
        QOR_Module::ChannelClose(SlotMain);
        SharedData::Unload();
    }

    RecordingView view;
    LocalServerHandlers localServers;
    ReceiveLineHandlers engine{localServers};
    StationCompanionServices services;
    // What a case keeps alive while its start runs.
    std::optional<QTemporaryDir> runtime;
    std::optional<kivotest::ScopedEnvironment> runtimeDir;
    SingleInstance running;
};

// Each refused start ends at its step, says why, and sets nothing going: no
// window is loaded and slot 0 stays free.
TEST_F(StationStartTest, ARefusedStartEndsAtItsStepAndSaysWhy) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        StartOutcome outcome;
        StartStep last;
        int exitCode;
        QString said;  // the start of the one message, "" none
        QStringList asked;  // asked after the run state's reset, in order
    };
    const Case cases[] = {
        {"channel folder open to others",
         [this] {
             runtime.emplace();
             runtimeDir.emplace("XDG_RUNTIME_DIR");
             runtimeDir->set(runtime->path());
             const QByteArray channel = QFile::encodeName(runtime->path() + QStringLiteral("/kivomail"));
             ASSERT_EQ(::mkdir(channel.constData(), 0755), 0);
             ASSERT_EQ(::chmod(channel.constData(), 0755), 0);
         },
         StartOutcome::Refused, StartStep::InstanceClaim, StationStart::kChannelFolderRefused,
         QStringLiteral("通信フォルダ「"), {}},
        {"another instance runs",
         [this] { ASSERT_EQ(running.acquire(), SingleInstance::Outcome::First); },
         StartOutcome::AlreadyRunning, StartStep::InstanceClaim, 0, StartTexts::kAlreadyRunning,
         {"Beep", "AskRunningForward"}},
        {"no account",
         [this] { QFile::remove(folder.file(QStringLiteral("acount.ini"))); },
         StartOutcome::NoAccount, StartStep::AccountsCheck, 0, StartTexts::kNoAccount,
         {"SplashShow", "ToolbarSetUp", "PopUpButtonEnable"}},
        {"no master account has the standard id",
         [] { Save(S::kStandardAccount, QStringLiteral("9999")); },
         StartOutcome::NoAccount, StartStep::AccountsCheck, 0, QStringLiteral("標準アカウントが見つかりません！"),
         {"SplashShow", "ToolbarSetUp", "PopUpButtonEnable"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        view = {};
        c.prepare();
        {
            StationStart start(view, engine, services);
            EXPECT_FALSE(start.Run(QString()));
            EXPECT_EQ(start.outcome(), c.outcome);
            EXPECT_EQ(start.lastStep(), c.last);
            EXPECT_EQ(start.ExitCode(), c.exitCode);
            EXPECT_FALSE(start.finished());
            EXPECT_EQ(start.intake(), nullptr);
        }
        ASSERT_EQ(view.told.size(), 1) << view.told.join('\n').toStdString();
        EXPECT_TRUE(view.told[0].startsWith(c.said)) << view.told[0].toStdString();
        ASSERT_FALSE(view.asked.isEmpty());
        EXPECT_EQ(view.asked.mid(1), c.asked) << view.asked.join(',').toStdString();
        EXPECT_EQ(KivoMapActiveChk(SlotMain), 0);
        EXPECT_EQ(MainRun::State().endingFlag, c.outcome == StartOutcome::NoAccount ? 1 : 0);
        running = SingleInstance();
        runtimeDir.reset();
        runtime.reset();
        TearDown();
    }
}

// The tests' second start in one process needs no hand reset: whatever the
// last run left in the modules' run state, each start begins clean, holds
// slot 0 and finds the unclean-end mark the run before it left.
TEST_F(StationStartTest, EachStartInOneProcessBeginsFromACleanRunState) {
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        view = {};
        MainRun::State().endingFlag = 1;
        CheckSchedule::MinuteWork().delayJobBits = CheckSchedule::kDelayEnd;
        NewMailNotice::State().blinkPhase = -1;
        TableBusyFlag = -1;
        SettingsWindows::PetSetFormOpen = -1;
        ProxyModule::WorkLockTake(7);
        {
            StationStart start(view, engine, services);
            EXPECT_FALSE(start.Run(QString(), StartStep::RunMark));
            EXPECT_EQ(start.outcome(), StartOutcome::Stopped);
            EXPECT_EQ(start.lastStep(), StartStep::RunMark);
            EXPECT_TRUE(view.told.isEmpty()) << view.told.join('\n').toStdString();
            EXPECT_EQ(MainRun::State().endingFlag, 0);
            EXPECT_EQ(MainRun::State().startupPhase, 0);
            EXPECT_EQ(CheckSchedule::MinuteWork().delayJobBits, 0);
            EXPECT_EQ(NewMailNotice::State().blinkPhase, 0);
            EXPECT_EQ(TableBusyFlag, 0);
            EXPECT_EQ(SettingsWindows::PetSetFormOpen, 0);
            EXPECT_EQ(ProxyModule::WorkLockState().holder, 0);
            EXPECT_NE(start.intake(), nullptr);
            EXPECT_NE(KivoMapActiveChk(SlotMain), 0);
            EXPECT_EQ(MainState::PreviousRunState, run == 0 ? 0 : 1);
            EXPECT_EQ(Setting(S::kProgramState), QStringLiteral("1"));
            EXPECT_FALSE(view.asked.contains("LogFormLoad")) << "the windows load after the run is marked";
            TearDown();
        }
    }
}

}  // namespace
