// The main program's start-up without its window: named steps, run in the
// order of one list, each a function of its own. The hidden main window is its
// view (StartView): it shows what a step asks to be shown and is told every
// message, so tests run the start-up without a display. The first step resets
// the run state of the modules the start-up sets going, so a second start in
// one process begins as the first did.
#pragma once

#include "platform/kivo_map.h"
#include "proxy/default_mailer/default_mailer.h"
#include "proxy/startup/single_instance.h"

#include <QString>

#include <memory>

#include <sysexits.h>

class ChannelIntake;
class CompanionServices;
class EngineLineHandlers;
class EngineWatch;
struct ProxyOptions;

// What the start-up asks of the hidden main window.
class StartView {
public:
    virtual ~StartView() = default;
    // The windows' own run state starts clean.
    virtual void WindowStateReset() = 0;
    virtual bool ShiftHeld() const = 0;
    // No display could show a dialog: messages say what to write by hand.
    virtual bool NoDisplayActive() const = 0;
    // An OK message box (icon, time-out in seconds, display mode).
    virtual void Tell(const QString& text, int icon, int timeOutSeconds, int mode) = 0;
    virtual void Beep() = 0;
    // A second start without argument: the running one brings its window forward.
    virtual void AskRunningForward() = 0;
    virtual void SplashShow() = 0;
    virtual quint64 WindowHandle() = 0;
    virtual void ToolbarSetUp() = 0;
    virtual void PopUpButtonEnable(bool enabled) = 0;
    // The log window, loaded hidden (once).
    virtual void LogFormLoad() = 0;
    // The window takes no input until the start-up's windows are placed.
    virtual void WindowEnable(bool enabled) = 0;
    virtual void TrayShow() = 0;
    // Off the screen: the hidden main window's place for the run.
    virtual void WindowPark() = 0;
    // A toolbar button's value set and its handler run.
    virtual void ButtonPress(const QString& key, int value) = 0;
    // Second starts from now on ask this window forward.
    virtual void FrontRequestListen() = 0;
    // The pop-up notifier signed off.
    virtual void PopUpButtonRelease() = 0;
};

// The steps, in the order they run.
enum class StartStep {
    RunStateReset,
    InstanceClaim,
    SplashShow,
    ComputerRead,
    OptionsRead,
    SharedDataLoad,
    ToolbarSetUp,
    AccountsCheck,
    ChannelOpen,
    RunMark,
    WindowsLoad,
    MailPrepare,
    LocalServersStart,
    ArgumentHandOver,
    CountsTake,
    DefaultMailerTake,
    TimersStart,
    ButtonsRestore,
    WatchesStart,
};

// How a start ended.
enum class StartOutcome {
    Running,         // every step ran: the station runs
    Stopped,         // Run was told to stop after an earlier step
    Refused,         // the channel folder is not ours and private
    AlreadyRunning,  // another instance runs; it was asked forward
    HandedOver,      // another instance runs and took the argument
    NoAccount,       // no usable account (none, or no standard one)
};

class StationStart {
public:
    // Exit code of a start that found the channel folder refused.
    static constexpr int kChannelFolderRefused = EX_CONFIG;

    StationStart(StartView& view, EngineLineHandlers& engineHandlers, CompanionServices& services);
    ~StationStart();
    StationStart(const StationStart&) = delete;
    StationStart& operator=(const StationStart&) = delete;

    // Runs the steps in their order through `last`. False when the start
    // ended before it (outcome() says why) or stopped there.
    bool Run(const QString& commandLine, StartStep last = StartStep::WatchesStart);
    StartOutcome outcome() const { return outcome_; }
    // The step the start ran last.
    StartStep lastStep() const { return lastStep_; }
    // Every step ran.
    bool finished() const { return outcome_ == StartOutcome::Running; }
    // The process's exit code after a start that ended it.
    int ExitCode() const { return outcome_ == StartOutcome::Refused ? kChannelFolderRefused : 0; }

    // True when an account exists, after the new-account dialog where none did.
    bool AcountExistChk();
    // The engine's local servers on the ports in use now (the stored ones
    // read at the start, as the ports dialog changed them since): at the
    // start and again after each restart of the engine.
    void StartLocalServers();

    // The receiver of slot 0 and the channel intake behind it (after ChannelOpen).
    KivoMapWindow& receiver() { return receiver_; }
    ChannelIntake* intake() const { return intake_.get(); }
    // The engine's watch (after WatchesStart).
    EngineWatch* engineWatch() const { return engineWatch_.get(); }
    EngineLineHandlers& engineHandlers() { return engineHandlers_; }
    // The mail handlers found at the start, given back at the end.
    const DefaultMailer::Previous& previousMailers() const { return previousMailers_; }

private:
    using StepRun = bool (StationStart::*)();
    struct Step {
        StartStep step;
        StepRun run;
    };
    static const Step kSteps[];

    bool RunStateReset();
    bool InstanceClaim();
    bool SplashShow();
    bool ComputerRead();
    bool OptionsRead();
    bool SharedDataLoad();
    bool ToolbarSetUp();
    bool AccountsCheck();
    bool ChannelOpen();
    bool RunMark();
    bool WindowsLoad();
    bool MailPrepare();
    bool LocalServersStart();
    bool ArgumentHandOver();
    bool CountsTake();
    bool DefaultMailerTake();
    bool TimersStart();
    bool ButtonsRestore();
    bool WatchesStart();

    bool StandardAcountChk();
    // Tells the family of kept passwords their key did not open.
    void UnopenedPasswordChk();
    // Companions left from an earlier run are told to quit, and waited for.
    void AllTaskActiveChkAndClose();
    bool End(StartOutcome outcome);

    StartView& view_;
    EngineLineHandlers& engineHandlers_;
    CompanionServices& services_;
    ProxyOptions& options_;
    SingleInstance instance_;
    KivoMapWindow receiver_;
    std::unique_ptr<ChannelIntake> intake_;
    std::unique_ptr<EngineWatch> engineWatch_;
    DefaultMailer::Previous previousMailers_;
    QString argument_;
    int shiftAtStart_ = 0;
    StartOutcome outcome_ = StartOutcome::Stopped;
    StartStep lastStep_ = StartStep::RunStateReset;
};
