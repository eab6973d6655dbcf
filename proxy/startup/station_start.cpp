#include "proxy/startup/station_start.h"

#include "entities/accounts/acount_form_texts.h"
#include "entities/accounts/acount_password.h"
#include "foundation/channel/qor_module.h"
#include "foundation/channel/sock_protocol.h"
#include "foundation/controls/msg_box_options.h"
#include "foundation/files/base_files.h"
#include "foundation/tables/box_check_record.h"
#include "foundation/files/program_folder.h"
#include "foundation/settings/dtalker_module.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/base_mail_bytes.h"
#include "foundation/text/mail_address.h"
#include "maillib/companions/companion_launcher.h"
#include "maillib/companions/main_options.h"
#include "store/boxes/box_leftovers.h"
#include "maillib/companions/tran_relay.h"
#include "platform/event_wait.h"
#include "proxy/core/main_state.h"
#include "proxy/core/proxy_log.h"
#include "proxy/core/proxy_options.h"
#include "proxy/core/proxy_settings_names.h"
#include "proxy/core/work_lock.h"
#include "proxy/engine_link/engine_commands.h"
#include "proxy/engine_link/engine_watch.h"
#include "proxy/engine_link/kivo_sock_com_chk.h"
#include "proxy/housekeeping/age_passes.h"
#include "proxy/intake/channel_intake.h"
#include "proxy/intake/companion_requests.h"
#include "proxy/local_servers/local_server_handlers.h"
#include "proxy/notice/new_mail_notify.h"
#include "proxy/ports.h"
#include "proxy/receive/receive_run.h"
#include "proxy/schedule/check_schedule.h"
#include "proxy/schedule/minute_work.h"
#include "proxy/send/send_run.h"
#include "proxy/send/sent_mark_filing.h"
#include "proxy/startup/hand_over.h"
#include "proxy/startup/shared_data.h"
#include "proxy/startup/start_texts.h"
#include "settings/windows/settings_windows.h"
#include "store/sound/event_sound.h"
#include "store/tree/mailchk_form_show.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

constexpr int kLeftoverQuitWaitMs = 5000;
constexpr int kQuitPumps = 10;
// The engine is started at most this often for the local servers at a time.
constexpr int kServerStartRounds = 3;
constexpr int kSoundStart = 1;

}  // namespace

// The order of the start-up, in one place.
const StationStart::Step StationStart::kSteps[] = {
    {StartStep::RunStateReset, &StationStart::RunStateReset},
    {StartStep::InstanceClaim, &StationStart::InstanceClaim},
    {StartStep::SplashShow, &StationStart::SplashShow},
    {StartStep::ComputerRead, &StationStart::ComputerRead},
    {StartStep::OptionsRead, &StationStart::OptionsRead},
    {StartStep::SharedDataLoad, &StationStart::SharedDataLoad},
    {StartStep::ToolbarSetUp, &StationStart::ToolbarSetUp},
    {StartStep::AccountsCheck, &StationStart::AccountsCheck},
    {StartStep::ChannelOpen, &StationStart::ChannelOpen},
    {StartStep::RunMark, &StationStart::RunMark},
    {StartStep::WindowsLoad, &StationStart::WindowsLoad},
    {StartStep::MailPrepare, &StationStart::MailPrepare},
    {StartStep::LocalServersStart, &StationStart::LocalServersStart},
    {StartStep::ArgumentHandOver, &StationStart::ArgumentHandOver},
    {StartStep::CountsTake, &StationStart::CountsTake},
    {StartStep::DefaultMailerTake, &StationStart::DefaultMailerTake},
    {StartStep::TimersStart, &StationStart::TimersStart},
    {StartStep::ButtonsRestore, &StationStart::ButtonsRestore},
    {StartStep::WatchesStart, &StationStart::WatchesStart},
};

StationStart::StationStart(StartView& view, EngineLineHandlers& engineHandlers, CompanionServices& services)
    : view_(view), engineHandlers_(engineHandlers), services_(services), options_(MainOptions::Current()) {}

StationStart::~StationStart() = default;

bool StationStart::Run(const QString& commandLine, StartStep last) {
    argument_ = HandOver::GetMailURL(commandLine);
    for (const Step& s : kSteps) {
        lastStep_ = s.step;
        if (!(this->*s.run)()) return false;
        if (s.step == last) break;
    }
    outcome_ = lastStep_ == StartStep::WatchesStart ? StartOutcome::Running : StartOutcome::Stopped;
    return finished();
}

bool StationStart::End(StartOutcome outcome) {
    outcome_ = outcome;
    return false;
}

// The run state of every module the start-up sets going starts clean.
bool StationStart::RunStateReset() {
    MainRun::State() = MainRun::RunState{.startupPhase = -1};
    TableRunFlagsClear();
    BoxCheckRecord::RunReset();
    view_.WindowStateReset();
    SettingsWindows::ClearFlags();
    ProxyModule::WorkLockReset();
    CheckSchedule::MinuteWorkReset();
    NewMailNotice::State() = {};
    shiftAtStart_ = view_.ShiftHeld() ? -1 : 0;
    return true;
}

// A second instance hands its argument over and ends. A channel folder that
// is not ours and private is refused: through it another user could stop the
// station or hear it.
bool StationStart::InstanceClaim() {
    const SingleInstance::Outcome instance = instance_.acquire();
    if (instance == SingleInstance::Outcome::Refused) {
        view_.Tell(SingleInstance::RefusalText(instance_.refusal()), MsgIcon::kStop, 0, MsgMode::kModal);
        return End(StartOutcome::Refused);
    }
    if (instance != SingleInstance::Outcome::Running) return true;
    if (argument_.isEmpty()) {
        view_.Beep();
        view_.Tell(StartTexts::kAlreadyRunning, MsgIcon::kCaution, 10, MsgMode::kModalKeepPlace);
        view_.AskRunningForward();
        return End(StartOutcome::AlreadyRunning);
    }
    MainState::ClearSlotStates();
    HandOver::Dispatch(argument_);
    return End(StartOutcome::HandedOver);
}

bool StationStart::SplashShow() {
    view_.SplashShow();
    BaseModule::CharCodeTableSet();
    MainRun::State().mainWindowHandle = view_.WindowHandle();
    return true;
}

// What the computer offers.
bool StationStart::ComputerRead() {
    DTalkerModule::RasApiChk();
    DTalkerModule::DTalkerChk();
    ProxyOptionStore::ReadSound(options_);
    EngineCommands::MailScanInstalledSet(DTalkerModule::MailScanChk() != 0);
    return true;
}

bool StationStart::OptionsRead() {
    ProxyOptionStore::ReadFolders(options_);
    ProxyModule::WorkLockFree(0);
    ProxyOptionStore::ReadMain(options_);
    ProxyOptionStore::ReadMailboxOptions(options_);
    return true;
}

bool StationStart::SharedDataLoad() {
    SharedData::Load();
    TreeModule::PlayEventSound(kSoundStart);
    return true;
}

bool StationStart::ToolbarSetUp() {
    view_.ToolbarSetUp();
    ProxyOptionStore::ReadPopUpMode(options_);
    view_.PopUpButtonEnable(options_.popUpMode != 0);
    ProxyOptionStore::ReadVirusScan(options_);
    return true;
}

// Without a usable account the program cannot work.
bool StationStart::AccountsCheck() {
    if (!AcountExistChk() || !StandardAcountChk()) {
        MainRun::State().endingFlag = 1;
        // The tables are saved and let go now, not by the program's exit,
        // when what they need on their way out is gone.
        SharedData::Unload();
        return End(StartOutcome::NoAccount);
    }
    UnopenedPasswordChk();
    return true;
}

bool StationStart::AcountExistChk() {
    const Table* accounts = TableList(MailBoxes::kAcounts);
    if (accounts && accounts->rowCount() > 0) return true;
    const QString howTo = view_.NoDisplayActive()
                              ? StartTexts::kNoAccountHowTo.arg(TableFileName(MailBoxes::kAcounts),
                                                                SettingsStore::SettingsFilePath(ProxySettings::kApp),
                                                                ProxySettings::kSection, ProxySettings::kCheckAccounts,
                                                                ProxySettings::kStandardAccount)
                              : QString();
    view_.Tell(StartTexts::kNoAccount + howTo, MsgIcon::kInformation, 0, MsgMode::kModalKeepPlace);
    if (ProxyCall::AccountFormNew() == 0) return false;
    // The saved first account became the standard and polled one.
    ProxyOptionStore::ReadMain(options_);
    return true;
}

bool StationStart::StandardAcountChk() {
    Table* accounts = TableList(MailBoxes::kAcounts);
    if (!accounts || accounts->rowCount() == 0) return true;
    const auto find = [&] {
        return LVBaseModule::FindRowMulti(*accounts, 1,
                                          {AcountRow::kAcountId, options_.standardAccount, AcountRow::kMaster,
                                           QStringLiteral("0000")});
    };
    int row = find();
    if (row == 0 && view_.NoDisplayActive()) {
        // Nobody could answer the settings dialog: say what to write and end.
        view_.Tell(StartTexts::kNoStandardAccount.arg(SettingsStore::SettingsFilePath(ProxySettings::kApp),
                                                      ProxySettings::kSection, ProxySettings::kStandardAccount,
                                                      options_.standardAccount, TableFileName(MailBoxes::kAcounts)),
                   MsgIcon::kStop, 0, MsgMode::kModal);
        return false;
    }
    if (row == 0) {
        TreeModule::MailchkFormShow(1);
        row = find();
    }
    if (row == 0) return false;
    for (int r = 1; r <= accounts->rowCount(); ++r) accounts->setSelected(r, r == row);
    AllDEF::DefaultDomain = accounts->cell(row, AcountRow::kDomain);
    return true;
}

void StationStart::UnopenedPasswordChk() {
    const Table* accounts = TableList(MailBoxes::kAcounts);
    const QStringList unopened = accounts ? AcountPassword::UnopenedAccounts(*accounts) : QStringList();
    if (unopened.isEmpty()) return;
    const QString mend = AcountPassword::KeyModeMend();
    const QString text = AcountFormTexts::kStartUnopened.arg(
        unopened.join(QStringLiteral("\r\n")), AcountPassword::KeyProblem(),
        mend.isEmpty() ? AcountFormTexts::kReenterAtStart : QStringLiteral("\r\n") + mend);
    ProxyLog::Add(text);
    view_.Tell(text, MsgIcon::kCaution, 0, MsgMode::kModalKeepPlace);
}

// Slot 0, and companions left from an earlier run quit.
bool StationStart::ChannelOpen() {
    MainState::ClearSlotStates();
    intake_ = std::make_unique<ChannelIntake>(
        receiver_,
        IntakeHandlers{
            [this](const QString& line) {
                ProxyCompanion::CompanionLineDispatch(line, options_.autoUser, services_);
            },
            [this](const QString& line) { ProxyEngineLines::KivoSockComChk(line, engineHandlers_); },
            [](const QString& line) { Companions::TranRelay(line); },
            [this](const QString& line) { ProxyCompanion::WandrelRequestExec(line, services_); },
            [] { ProxyCall::PostPetEditRefresh(); },
            [this] { view_.PopUpButtonRelease(); },
            [this] {
                if (engineWatch_) engineWatch_->answered();
            },
        });
    QOR_Module::ChannelCreate();
    QOR_Module::ChannelUseSet(SlotMain, &receiver_);
    AllTaskActiveChkAndClose();
    MainRun::State().startupPhase = 0;
    return true;
}

void StationStart::AllTaskActiveChkAndClose() {
    QList<int> told;
    for (int slot = SlotMailH; slot <= SlotWandrel; ++slot) {
        if (slot == SlotFace || slot == SlotMopsel) continue;
        if (Companions::SlotStates[slot] != SlotStateNone) continue;
        if (KivoMapActiveChk(slot) == 0) continue;
        QOR_Module::ChannelDataSet(SlotMain, ChannelWord::Quit, slot);
        for (int i = 0; i < kQuitPumps; ++i) EventWait::pumpOnce();
        told.append(slot);
    }
    // A program on its way out still holds its slot and would be taken for
    // running: the engine's start commands would go to it and be lost. So the
    // start goes on once they have gone (a deaf one is left to the watch).
    EventWait::until(
        [&told] {
            return std::none_of(told.cbegin(), told.cend(), [](int slot) { return KivoMapActiveChk(slot) != 0; });
        },
        kLeftoverQuitWaitMs);
    // Their last words (the engine's end reports) mark their slots active;
    // they are not.
    for (int slot : told)
        if (KivoMapActiveChk(slot) == 0) Companions::SlotStates[slot] = SlotStateNone;
}

// The unclean-end mark.
bool StationStart::RunMark() {
    MainState::PreviousRunState = qint16(ProxyOptionStore::ReadProgramState());
    ProxyOptionStore::WriteProgramState(1);
    return true;
}

// The windows, hidden, and the tray icon.
bool StationStart::WindowsLoad() {
    view_.LogFormLoad();
    ProxyCall::MailboxWindowLoad();
    view_.WindowEnable(false);
    view_.TrayShow();
    return true;
}

bool StationStart::MailPrepare() {
    // Mail a program killed while writing left behind: kept as drafts.
    const BoxLeftovers::Swept swept = BoxLeftovers::Sweep();
    if (swept.drafts > 0) {
        const QString text = StartTexts::kDraftsKept.arg(swept.drafts);
        ProxyLog::Add(text);
        view_.Tell(text, MsgIcon::kInformation, 0, MsgMode::kModeless);
    }
    Housekeeping::MailFuriwakeAll(0);
    // Mails a provider took while no program could file them: filed, never
    // sent again; a split mail cut partway is named, its rest waiting.
    SendRun::MarkedMailsFile();
    for (const QString& line : SendRun::PartlySentLines()) ProxyLog::Add(line);
    BaseModule::FolderTreeDelete(ProgramFolder() + SockProtocol::EngineWorkFolderName, 0);
    // Hand-ins a killed engine or main program cut short were never
    // answered 250: their clients hand them in again.
    LocalServers::HandInLeftoversRemove();
    return true;
}

bool StationStart::LocalServersStart() {
    for (const ProxyOptionStore::PortRefusal& r : ProxyOptionStore::ReadPorts(options_))
        view_.Tell(StartTexts::kPortRefused
                       .arg(SettingsStore::SettingsFilePath(ProxySettings::kApp), ProxySettings::kSection, r.key,
                            r.value)
                       .arg(r.port),
                   MsgIcon::kCaution, 0, MsgMode::kModeless);
    StartLocalServers();
    return true;
}

void StationStart::StartLocalServers() {
    // The ports in use now, which the ports dialog may have changed since the
    // start; the settings file has them only from the shut-down on.
    // An engine that ends between the two commands takes the first server
    // with it, and the second command starts another engine: a server is
    // started again until both went to the engine started last.
    const auto engine = [] { return Companions::Launches(SockProtocol::kEngineSlot); };
    int smtpOn = -1;
    int pop3On = -1;
    for (int round = 0; round < kServerStartRounds && (smtpOn != engine() || pop3On != engine()); ++round) {
        if (smtpOn != engine()) {
            EngineCommands::ServerStartReq(true, options_.smtpPort);
            smtpOn = engine();
        }
        if (pop3On != engine()) {
            EngineCommands::ServerStartReq(false, options_.pop3Port);
            pop3On = engine();
        }
    }
}

bool StationStart::ArgumentHandOver() {
    if (!argument_.isEmpty()) HandOver::Dispatch(argument_);
    return true;
}

// The boxes as they are now are no news.
bool StationStart::CountsTake() {
    NewMailNotice::NoticeCountsTake();
    NewMailNotice::NewMailNotify(0, -1);
    NewMailNotice::NewMailNotify(1, -1);
    return true;
}

bool StationStart::DefaultMailerTake() {
    previousMailers_ = DefaultMailer::AtStartup(options_.kivoMailerMode, options_.defaultMailerMode,
                                                MainState::PreviousRunState);
    return true;
}

bool StationStart::TimersStart() {
    view_.WindowPark();
    CheckSchedule::IntervalTimerSet(options_.intervalMode, options_.intervalTime, shiftAtStart_);
    view_.WindowEnable(true);
    return true;
}

bool StationStart::ButtonsRestore() {
    options_.mailboxShown = ProxyOptionStore::ReadMailboxShown();
    view_.ButtonPress(QStringLiteral("DetailMail"), options_.mailboxShown);
    view_.ButtonPress(QStringLiteral("MailLog"), 0);
    return true;
}

bool StationStart::WatchesStart() {
    view_.FrontRequestListen();
    // The send runs end after the lines the gone engine sent before its end
    // (a mail it reported sent is filed first, not sent again), and those it
    // cut go on once the new engine is there.
    engineWatch_ = std::make_unique<EngineWatch>(
        [this] {
            ProxyReceive::EngineGone();
            const int gone = Companions::Launches(SockProtocol::kEngineSlot);
            intake_->engineEnded([this, gone] {
                engineHandlers_.EngineLinesEnded();
                SendRun::EngineGone(gone);
            });
            // The gone engine puts no hand-in's copy in place any more: its
            // filings are settled and what its hand-ins left goes before the
            // next engine starts.
            engineHandlers_.EngineGone();
        },
        [this] {
            StartLocalServers();
            intake_->afterEngineLines([] { SendRun::CutRunsTakeUp(); });
        });
    engineWatch_->start();
    return true;
}
