/*
 * Holds the main window together from load to end: Form_Load hands the start-up to start_, while
 * the tray, the timers and second starts call back into this form. Once start-up is over, a close
 * only hides the window unless endingFlag is set, which END_Com_Click does before it closes.
 * Form_Unload then runs once, in a fixed order: it stops what can still trigger work, saves the
 * options, tells the companions to quit, waits for the composer, closes the channel, saves the
 * tables, unloads the windows and emits ended.
 */
#include "proxy/ui/proxy_form.h"

#include "foundation/channel/qor_module.h"
#include "foundation/files/base_files.h"
#include "foundation/files/file_notice_hook.h"
#include "foundation/files/program_folder.h"
#include "foundation/files/write_cause.h"
#include "foundation/tables/box_check_record.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_texts.h"
#include "foundation/ui/base_events.h"
#include "foundation/ui/form_place.h"
#include "foundation/ui/msg_out_module.h"
#include "foundation/ui/no_display.h"
#include "maillib/companions/mailbox_options.h"
#include "platform/event_wait.h"
#include "proxy/core/proxy_log.h"
#include "proxy/core/work_lock.h"
#include "proxy/engine_link/engine_watch.h"
#include "proxy/engine_link/kivo_sock_com_chk.h"
#include "proxy/intake/channel_intake.h"
#include "proxy/local_servers/held_ports.h"
#include "proxy/notice/new_mail_notify.h"
#include "proxy/ports.h"
#include "proxy/schedule/minute_work.h"
#include "proxy/startup/shared_data.h"
#include "proxy/ui/front_request.h"
#include "proxy/ui/log_form.h"
#include "proxy/ui/prog_form.h"
#include "proxy/ui/proxy_toolbar.h"
#include "proxy/ui/splash_form.h"
#include "proxy/ui/tray_icon.h"
#include "proxy/ui/tray_menu.h"
#include "settings/windows/settings_windows.h"
#include "store/sound/event_sound.h"

#include <QApplication>
#include <QCloseEvent>
#include <QStyle>

namespace {

inline const QString kCaption = QStringLiteral("Kivo Ｍａｉｌ");
inline const QString kTrayTip = QStringLiteral("Kivo Mail");
constexpr int kVkShift = 16;
// How long the end waits for the composer to hand over its windows' memos.
constexpr int kComposerMemoWaitMs = 10000;
constexpr int kLateLineWaitMs = 200;

}  // namespace

ProxyForm::ProxyForm(TrayIcon& tray, EngineLineHandlers& engineHandlers, CompanionServices& services)
    : QWidget(nullptr),
      tray_(tray),
      services_(services),
      intervalTimer_([] { CheckSchedule::IntervalTimerTick(); }),
      flashTimer_([] { NewMailNotice::FlashTimerTick(); }),
      delayTimer_([] { CheckSchedule::DelayTimerTick(); }),
      start_(*this, engineHandlers, services) {
    setObjectName(QStringLiteral("ProxyForm"));
    setWindowTitle(kCaption);
    BuildControls();
    connect(&tray_, &TrayIcon::mouseMessage, this, [this](int m) { TrayMouseMessage(m); });
    // The desktop reports no pointer moves over the icon: the tip follows
    // the caption (and with it the schedule's status) as it changes.
    connect(this, &QWidget::windowTitleChanged, this, [this] { TrayTipRefresh(); });
}

ProxyForm::~ProxyForm() {
    // Cleared only while it still points here, so a form that has since taken the port keeps it.
    if (ProxyModule::MainForm() == this) ProxyModule::MainFormPortSet(nullptr);
}

LogForm* ProxyForm::logForm() const { return logForm_.data(); }

void ProxyForm::LogFormLoad() {
    if (logForm_) return;
    // The account option is read afresh each time the log window rebuilds its menu, so a later
    // change shows without loading the window again.
    logForm_ = new LogForm(
        ProxyLog::List(), [this] { return options.checkAccounts; }, [this] { LogButtonsRelease(); });
}

void ProxyForm::WindowStateReset() { ProgressWindows::CancelFlag = 0; }

bool ProxyForm::ShiftHeld() const { return BaseModule::KeyPressChk(kVkShift) != 0; }

bool ProxyForm::NoDisplayActive() const { return NoDisplay::Active(); }

void ProxyForm::Tell(const QString& text, int icon, int timeOutSeconds, int mode) {
    MsgOutModule::MsgOk(text, icon, timeOutSeconds, mode);
}

void ProxyForm::Beep() { QApplication::beep(); }

void ProxyForm::AskRunningForward() { FrontRequest::Send(); }

void ProxyForm::SplashShow() {
    // Set only while Form_Load runs; at other times there is nothing to show.
    if (!splash_) return;
    splash_->show();
    QCoreApplication::processEvents();
}

void ProxyForm::PopUpButtonEnable(bool enabled) {
    Toolbar->button(QStringLiteral("PopUpMail"))->setEnabled(enabled);
}

void ProxyForm::TrayShow() {
    trayKey_ = QStringLiteral("MAIL0RECV");
    trayIcon_ = TrayPicture(trayKey_);
    trayTip_ = kTrayTip;
    tray_.Add(trayIcon_, trayTip_);
    flashTimer_.setInterval(0);
    flashTimer_.setEnabled(true);
}

void ProxyForm::FrontRequestListen() {
    frontRequest_ = std::make_unique<FrontRequest>();
    frontRequest_->Listen([this] { BringForward(); });
}

bool ProxyForm::Form_Load(const QString& commandLine, frmSplash* splash) {
    // Set before start_ runs, so that start-up code going through the port finds this window.
    ProxyModule::MainFormPortSet(this);
    splash_ = splash;
    const bool running = start_.Run(commandLine);
    splash_ = nullptr;
    return running;
}

// True lets the window close, false means it was hidden instead. During start-up, or for a reason
// that is neither user nor program, it closes without the sound; otherwise endingFlag decides.
bool ProxyForm::QueryUnload(int reason) {
    if (MainRun::State().startupPhase != 0) return true;
    if (reason != kReasonUser && reason != kReasonProgram) return true;
    if (MainRun::State().endingFlag == 0) {
        hide();
        return false;
    }
    TreeModule::PlayEventSound(4);
    return true;
}

void ProxyForm::closeEvent(QCloseEvent* event) {
    // A reason counts for one close only: it is set back to user at once, so a later close does
    // not inherit the program's reason.
    const int reason = closeReason_;
    closeReason_ = kReasonUser;
    if (!QueryUnload(reason)) {
        event->ignore();
        return;
    }
    event->accept();
    Form_Unload();
}

void ProxyForm::END_Com_Click() {
    // Flag and reason must both be set before close(), which runs closeEvent at once; with the
    // flag at 0 QueryUnload would just hide the window.
    MainRun::State().endingFlag = 1;
    closeReason_ = kReasonProgram;
    close();
}

void ProxyForm::OptionsSave() {
    // Works on a copy, so saving during the run leaves the two shown flags in options as they
    // were.
    ProxyOptions now = options;
    now.mailboxShown = Toolbar->value(QStringLiteral("DetailMail"));
    now.logShown = Toolbar->value(QStringLiteral("MailLog"));
    ProxyOptionStore::SaveFirst(now);
    ProxyOptionStore::SaveSecond(now);
    ProxyOptionStore::SaveThird(now);
    MailboxOptionStore::Write(now);
}

void ProxyForm::Form_Unload() {
    // A second call ends here, so nothing is unloaded twice and ended is emitted once.
    if (unloaded_) return;
    unloaded_ = true;
    // When start-up has not finished, or its phase is -1, only the ports are let go: no options or
    // tables are saved from a half-loaded state.
    if (MainRun::State().startupPhase == -1 || !start_.finished()) {
        HeldPorts::LetGo();
        emit ended();
        return;
    }
    ProxyModule::EndOkChk();
    // Needed here too, since QueryUnload lets some closes through with the flag at 0, and the log
    // window's closeEvent would then refuse to close further down.
    MainRun::State().endingFlag = 1;
    if (EngineWatch* watch = start_.engineWatch()) watch->stop();
    frontRequest_.reset();
    for (TickTimer* timer : {static_cast<TickTimer*>(&intervalTimer_), static_cast<TickTimer*>(&flashTimer_)}) {
        timer->setEnabled(false);
        timer->setInterval(0);
    }
    tray_.Delete();

    // Read before the windows are unloaded below, because closing the mailbox window can release
    // its button.
    options.mailboxShown = Toolbar->value(QStringLiteral("DetailMail"));
    options.logShown = Toolbar->value(QStringLiteral("MailLog"));
    ProxyOptionStore::SaveFirst(options);
    DefaultMailer::AtShutdown(options.kivoMailerMode, options.defaultMailerMode, start_.previousMailers());
    ProxyOptionStore::SaveSecond(options);
    BaseModule::FormPlaceSave(this);
    ProxyOptionStore::SaveThird(options);

    // Noted before the quit words go out, as the slot's state may change once the composer starts
    // to end.
    const bool composerRuns = Companions::SlotStates[SlotMailS] != SlotStateNone;
    for (int slot = SlotMailH; slot <= SlotWandrel; ++slot) {
        if (slot == SlotFace || slot == SlotMopsel) continue;
        if (Companions::SlotStates[slot] != SlotStateNone)
            QOR_Module::ChannelDataSet(SlotMain, ChannelWord::Quit, slot);
    }
    if (composerRuns && start_.intake()) {
        // The composer keeps what was typed in its open windows as memos and
        // hands each over before it lets its slot go: those are filed first.
        IntakeRing& requests = start_.intake()->companionRing();
        // Both must hold: a memo can still be waiting in the ring after the composer has let its
        // slot go.
        EventWait::until([&] { return KivoMapActiveChk(SlotMailS) == 0 && requests.empty(); }, kComposerMemoWaitMs);
        // Gives a late request time to arrive before the ring is waited on again. With both waits
        // at their limit the end is held for 10000 + 200 + 10000 ms, about 20 seconds.
        EventWait::pumpFor(kLateLineWaitMs);
        EventWait::until([&] { return requests.empty(); }, kComposerMemoWaitMs);
    }
    QOR_Module::ChannelClose(SlotMain);
    HeldPorts::LetGo();
    // The engine was told to quit: what it put in place is filed, the rest
    // taken back, before the tables are saved.
    start_.engineHandlers().EngineGone();
    LVModule::SaveDirtyTables(-1);
    // After the last saves: the boxes found whole, for the next start's check.
    if (const WriteResult written = BoxCheckRecord::Write(); !written)
        LogFileFailure(WriteCause::Told(QString::fromUtf16(TableTexts::kCheckRecordNotSaved) + BoxCheckRecord::FileName(),
                                        written.error()));
    // Written only after the tables are saved, so an end that breaks off earlier leaves the stored
    // state as it was.
    ProxyOptionStore::WriteProgramState(0);

    ProxyCall::MailboxWindowUnload();
    SettingsWindows::UnloadLoaded();
    SharedData::Unload();
    if (logForm_) {
        // With endingFlag at 1 the close is accepted, not turned into a hide. The window was made
        // without a parent, so it has to be deleted here.
        logForm_->close();
        delete logForm_.data();
    }
    BaseModule::FolderTreeDelete(ProgramFolder() + QStringLiteral("WORK/"), 0);
    ProxyModule::SecondsWait(2.0);
    // Comes last, so a listener finds the tables saved and the windows unloaded.
    emit ended();
}
