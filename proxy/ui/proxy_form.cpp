#include "proxy/ui/proxy_form.h"
#include "entities/accounts/acount_form_texts.h"
#include "entities/accounts/acount_password.h"

#include "foundation/channel/qor_module.h"
#include "foundation/channel/sock_protocol.h"
#include "foundation/files/base_files.h"
#include "foundation/files/program_folder.h"
#include "foundation/settings/dtalker_module.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/item_form.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_busy.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/base_mail_bytes.h"
#include "foundation/text/mail_address.h"
#include "foundation/ui/base_events.h"
#include "foundation/ui/form_place.h"
#include "foundation/ui/msg_out_module.h"
#include "foundation/ui/no_display.h"
#include "maillib/companions/tran_relay.h"
#include "maillib/headers/header_build.h"
#include "platform/event_wait.h"
#include "proxy/core/main_state.h"
#include "proxy/core/proxy_log.h"
#include "proxy/core/proxy_settings_names.h"
#include "proxy/core/work_lock.h"
#include "proxy/engine_link/engine_commands.h"
#include "proxy/engine_link/engine_watch.h"
#include "proxy/engine_link/kivo_sock_com_chk.h"
#include "proxy/housekeeping/age_passes.h"
#include "proxy/intake/channel_intake.h"
#include "proxy/intake/companion_requests.h"
#include "proxy/intake/companion_services.h"
#include "proxy/notice/new_mail_notify.h"
#include "proxy/ports.h"
#include "proxy/receive/receive_run.h"
#include "proxy/schedule/check_schedule.h"
#include "proxy/schedule/minute_work.h"
#include "proxy/send/send_run.h"
#include "proxy/startup/hand_over.h"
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
#include "store/tree/mailchk_form_show.h"

#include <QApplication>
#include <QCloseEvent>
#include <QStyle>

#include <algorithm>

namespace {

inline const QString kCaption = QStringLiteral("Kivo Ｍａｉｌ");
inline const QString kTrayTip = QStringLiteral("Kivo Mail");
inline const QString kAlreadyRunning = QStringLiteral("既にKivoMailが起動しています。");
inline const QString kNoAccount = QStringLiteral("アカウントが登録されていません！\r\nメーラーの設定を参考に設定してください。");
// Where no display shows the account dialog, the account is added by hand.
inline const QString kNoAccountHowTo = QStringLiteral(
    "\r\n\r\n画面がないため、アカウントの設定画面は出せません。アカウントはデータフォルダの「%1」に1行で書いてから、"
    "もう一度起動してください（書き方は README にあります）。パスワードは最初の保存で保護されます。"
    "\r\n受信するアカウントと標準のアカウントは、設定ファイル「%2」の [%3] の「%4」と「%5」に"
    "アカウントIDで書きます（書かなければ \"0001\"）。");
// No master account has the standard id and no display shows the settings.
inline const QString kNoStandardAccount = QStringLiteral(
    "標準アカウントが見つかりません！\r\n\r\n画面がないため、メールチェック設定の画面は出せません。"
    "設定ファイル「%1」の [%2] の「%3」（今は \"%4\"）に、アカウントファイル「%5」の親アカウント"
    "（ﾏｽﾀｰ情報が \"0000\"）のアカウントIDを書いてから、もう一度起動してください。");
// A stored port the local servers cannot use.
inline const QString kPortRefused = QStringLiteral(
    "設定ファイル「%1」の [%2] の「%3」= \"%4\" はポート番号として使えません（1～65535）。%5 番で待ち受けます。");
constexpr int kVkShift = 16;
constexpr int kLeftoverQuitWaitMs = 5000;
// How long the end waits for the composer to hand over its windows' memos.
constexpr int kComposerMemoWaitMs = 10000;
constexpr int kLateLineWaitMs = 200;

}  // namespace

ProxyForm::ProxyForm(TrayIcon& tray, EngineLineHandlers& engineHandlers, CompanionServices& services)
    : QWidget(nullptr),
      tray_(tray),
      engineHandlers_(engineHandlers),
      services_(services),
      intervalTimer_([] { ProxyModule::IntervalTimerTick(); }),
      flashTimer_([] { ProxyModule::FlashTimerTick(); }),
      delayTimer_([] { ProxyModule::DelayTimerTick(); }) {
    setObjectName(QStringLiteral("ProxyForm"));
    setWindowTitle(kCaption);
    BuildControls();
    connect(&tray_, &TrayIcon::mouseMessage, this, [this](int m) { TrayMouseMessage(m); });
    // The desktop reports no pointer moves over the icon: the tip follows
    // the caption (and with it the schedule's status) as it changes.
    connect(this, &QWidget::windowTitleChanged, this, [this] { TrayTipRefresh(); });
}

ProxyForm::~ProxyForm() {
    if (ProxyModule::MainForm() == this) ProxyModule::MainFormPortSet(nullptr);
}

LogForm* ProxyForm::logForm() const { return logForm_.data(); }

void ProxyForm::LogFormLoad() {
    if (logForm_) return;
    logForm_ = new LogForm(
        ProxyLog::List(), [this] { return options.checkAccounts; }, [this] { LogButtonsRelease(); });
}

QString ProxyForm::GetMailURL(const QString& commandLine) { return HandOver::GetMailURL(commandLine); }

void ProxyForm::EndMessegeOut() {
    QApplication::beep();
    MsgOutModule::MsgOk(kAlreadyRunning, 3, 10, -1);
}

bool ProxyForm::AcountExistChk() {
    const Table* accounts = TableList(MailBoxes::kAcounts);
    if (accounts && accounts->rowCount() > 0) return true;
    const QString howTo = NoDisplay::Active()
                              ? kNoAccountHowTo.arg(TableFileName(MailBoxes::kAcounts),
                                                    SettingsStore::SettingsFilePath(ProxySettings::kApp),
                                                    ProxySettings::kSection, ProxySettings::kCheckAccounts,
                                                    ProxySettings::kStandardAccount)
                              : QString();
    MsgOutModule::MsgOk(kNoAccount + howTo, 4, 0, -1);
    if (ProxyCall::AccountFormNew() == 0) return false;
    // The saved first account became the standard and polled one.
    ProxyOptionStore::ReadMain(options);
    return true;
}

bool ProxyForm::StandardAcountChk() {
    Table* accounts = TableList(MailBoxes::kAcounts);
    if (!accounts || accounts->rowCount() == 0) return true;
    const auto find = [&] {
        return LVBaseModule::FindRowMulti(*accounts, 1,
                                          {AcountRow::kAcountId, options.standardAccount, AcountRow::kMaster,
                                           QStringLiteral("0000")});
    };
    int row = find();
    if (row == 0 && NoDisplay::Active()) {
        // Nobody could answer the settings dialog: say what to write and end.
        MsgOutModule::MsgOk(kNoStandardAccount.arg(SettingsStore::SettingsFilePath(ProxySettings::kApp),
                                                   ProxySettings::kSection, ProxySettings::kStandardAccount,
                                                   options.standardAccount, TableFileName(MailBoxes::kAcounts)),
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

void ProxyForm::UnopenedPasswordChk() {
    const Table* accounts = TableList(MailBoxes::kAcounts);
    const QStringList unopened = accounts ? AcountPassword::UnopenedAccounts(*accounts) : QStringList();
    if (unopened.isEmpty()) return;
    const QString text =
        AcountFormTexts::kStartUnopened.arg(unopened.join(QStringLiteral("\r\n")), AcountPassword::KeyProblem());
    ProxyLog::Add(text);
    MsgOutModule::MsgOk(text, 3, 0, -1);
}

void ProxyForm::AllTaskActiveChkAndClose() {
    QList<int> told;
    for (int slot = SlotMailH; slot <= SlotWandrel; ++slot) {
        if (slot == SlotFace || slot == SlotMopsel) continue;
        if (ProxyModule::SlotStates[slot] != SlotStateNone) continue;
        if (KivoMapActiveChk(slot) == 0) continue;
        QOR_Module::ChannelDataSet(SlotMain, ChannelWord::Quit, slot);
        BaseModule::DoEventsCount(10);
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
        if (KivoMapActiveChk(slot) == 0) ProxyModule::SlotStates[slot] = SlotStateNone;
}

void ProxyForm::StartLocalServers() {
    const QList<ProxyOptionStore::PortRefusal> refused = ProxyOptionStore::ReadPorts(options);
    // Said once a run: the engine's restart reads the ports again.
    if (!portsRefusedTold_) {
        for (const ProxyOptionStore::PortRefusal& r : refused)
            MsgOutModule::MsgOk(kPortRefused.arg(SettingsStore::SettingsFilePath(ProxySettings::kApp),
                                                 ProxySettings::kSection, r.key, r.value)
                                    .arg(r.port),
                                MsgIcon::kCaution, 0, MsgMode::kModeless);
        portsRefusedTold_ = !refused.isEmpty();
    }
    ProxyModule::ServerStartReq(true, options.smtpPort);
    ProxyModule::ServerStartReq(false, options.pop3Port);
}

bool ProxyForm::Form_Load(const QString& commandLine, frmSplash* splash) {
    // The run-time state starts clean.
    ProxyModule::EndingFlag = 0;
    TableBusyFlag = 0;
    ProgressWindows::CancelFlag = 0;
    SettingsWindows::ClearFlags();
    ProxyModule::WorkLockReset();
    ProxyModule::MinuteWorkReset();
    ProxyModule::BlinkPhase = 0;
    ProxyModule::MainFormPortSet(this);
    const int shiftAtStart = BaseModule::KeyPressChk(kVkShift) ? -1 : 0;
    ProxyModule::StartupPhase = -1;
    const QString argument = GetMailURL(commandLine);

    // A second instance hands its argument over and ends. A channel folder
    // that is not ours and private is refused: through it another user could
    // stop the station or hear it.
    const SingleInstance::Outcome instance = instance_.acquire();
    if (instance == SingleInstance::Outcome::Refused) {
        startRefused_ = true;
        MsgOutModule::MsgOk(SingleInstance::RefusalText(instance_.refusal()), MsgIcon::kStop, 0, MsgMode::kModal);
        return false;
    }
    if (instance == SingleInstance::Outcome::Running) {
        if (argument.isEmpty()) {
            EndMessegeOut();
            FrontRequest::Send();
        } else {
            MainState::ClearSlotStates();
            HandOver::Dispatch(argument);
        }
        return false;
    }
    if (splash) {
        splash->show();
        QCoreApplication::processEvents();
    }
    BaseModule::CharCodeTableSet();
    ProxyModule::MainWindowHandle = quint64(winId());
    for (qint16& f : TableChangedFlags) f = 0;

    // What the computer offers.
    DTalkerModule::RasApiChk();
    DTalkerModule::DTalkerChk();
    ProxyOptionStore::ReadSound(options);
    EngineCommands::MailScanInstalledSet(DTalkerModule::MailScanChk() != 0);

    ProxyOptionStore::ReadFolders(options);
    ProxyModule::WorkLockFree(0);
    ProxyOptionStore::ReadMain(options);
    ProxyOptionStore::ReadMailboxOptions(options);
    SharedData::Load();
    TreeModule::PlayEventSound(1);
    ToolbarSetUp();
    ProxyOptionStore::ReadPopUpMode(options);
    Toolbar->button(QStringLiteral("PopUpMail"))->setEnabled(options.popUpMode != 0);
    ProxyOptionStore::ReadVirusScan(options);

    // Without a usable account the program cannot work.
    if (!AcountExistChk() || !StandardAcountChk()) {
        ProxyModule::EndingFlag = 1;
        // The tables are saved and let go now, not by the program's exit,
        // when what they need on their way out is gone.
        SharedData::Unload();
        return false;
    }
    UnopenedPasswordChk();

    // Slot 0, and companions left from an earlier run quit.
    MainState::ClearSlotStates();
    intake_ = std::make_unique<ChannelIntake>(
        GetMsgText,
        IntakeHandlers{
            [this](const QString& line) {
                ProxyCompanion::CompanionLineDispatch(line, options.autoUser, services_);
            },
            [this](const QString& line) { ProxyEngineLines::KivoSockComChk(line, engineHandlers_); },
            [](const QString& line) { ProxyModule::TranRelay(line); },
            [this](const QString& line) { ProxyCompanion::WandrelRequestExec(line, services_); },
            [] { ProxyCall::PostPetEditRefresh(); },
            [this] { PopUpButtonRelease(); },
        },
        this);
    QOR_Module::ChannelCreate();
    QOR_Module::ChannelUseSet(SlotMain, &GetMsgText);
    AllTaskActiveChkAndClose();
    ProxyModule::StartupPhase = 0;

    // The unclean-end mark.
    MainState::PreviousRunState = qint16(ProxyOptionStore::ReadProgramState());
    ProxyOptionStore::WriteProgramState(1);

    // The windows, hidden, and the tray icon.
    LogFormLoad();
    ProxyCall::MailboxWindowLoad();
    setEnabled(false);
    trayKey_ = QStringLiteral("MAIL0RECV");
    trayIcon_ = TrayPicture(trayKey_);
    trayTip_ = kTrayTip;
    tray_.Add(trayIcon_, trayTip_);
    flashTimer_.setInterval(0);
    flashTimer_.setEnabled(true);

    ProxyModule::MailFuriwakeAll(0);
    BaseModule::FolderTreeDelete(ProgramFolder() + SockProtocol::EngineWorkFolderName, 0);
    StartLocalServers();
    if (!argument.isEmpty()) HandOver::Dispatch(argument);
    ProxyModule::LastRecvCount = ProxyModule::BoxRowCount(MailBoxes::kReceive);
    ProxyModule::LastSendCount = ProxyModule::BoxRowCount(MailBoxes::kSend);
    ProxyModule::LastSpamCount = ProxyModule::BoxRowCount(MailBoxes::kSpam);
    ProxyModule::NewMailNotify(0, -1);
    ProxyModule::NewMailNotify(1, -1);
    previousMailers = DefaultMailer::AtStartup(options.kivoMailerMode, options.defaultMailerMode,
                                               MainState::PreviousRunState);
    move(-width(), -height());
    ProxyModule::IntervalTimerSet(options.intervalMode, options.intervalTime, shiftAtStart);
    setEnabled(true);

    options.mailboxShown = ProxyOptionStore::ReadMailboxShown();
    ToolbarButtonPress(QStringLiteral("DetailMail"), options.mailboxShown);
    ToolbarButtonPress(QStringLiteral("MailLog"), 0);
    frontRequest_ = std::make_unique<FrontRequest>();
    frontRequest_->Listen([this] { BringForward(); });
    engineWatch_ = std::make_unique<EngineWatch>(
        [] {
            ProxyReceive::EngineGone();
            SendRun::EngineGone();
        },
        [this] { StartLocalServers(); });
    engineWatch_->start();
    loadedFully_ = true;
    return true;
}

bool ProxyForm::QueryUnload(int reason) {
    if (ProxyModule::StartupPhase != 0) return true;
    if (reason != kReasonUser && reason != kReasonProgram) return true;
    if (ProxyModule::EndingFlag == 0) {
        hide();
        return false;
    }
    TreeModule::PlayEventSound(4);
    return true;
}

void ProxyForm::closeEvent(QCloseEvent* event) {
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
    ProxyModule::EndingFlag = 1;
    closeReason_ = kReasonProgram;
    close();
}

void ProxyForm::Form_Unload() {
    if (unloaded_) return;
    unloaded_ = true;
    if (ProxyModule::StartupPhase == -1 || !loadedFully_) {
        emit ended();
        return;
    }
    ProxyModule::EndOkChk();
    ProxyModule::EndingFlag = 1;
    if (engineWatch_) engineWatch_->stop();
    frontRequest_.reset();
    for (TickTimer* timer : {static_cast<TickTimer*>(&intervalTimer_), static_cast<TickTimer*>(&flashTimer_)}) {
        timer->setEnabled(false);
        timer->setInterval(0);
    }
    tray_.Delete();

    options.mailboxShown = Toolbar->value(QStringLiteral("DetailMail"));
    options.logShown = Toolbar->value(QStringLiteral("MailLog"));
    ProxyOptionStore::SaveFirst(options);
    DefaultMailer::AtShutdown(options.kivoMailerMode, options.defaultMailerMode, previousMailers);
    ProxyOptionStore::SaveSecond(options);
    BaseModule::FormPlaceSave(this);
    ProxyOptionStore::SaveThird(options);

    const bool composerRuns = ProxyModule::SlotStates[SlotMailS] != SlotStateNone;
    for (int slot = SlotMailH; slot <= SlotWandrel; ++slot) {
        if (slot == SlotFace || slot == SlotMopsel) continue;
        if (ProxyModule::SlotStates[slot] != SlotStateNone)
            QOR_Module::ChannelDataSet(SlotMain, ChannelWord::Quit, slot);
    }
    if (composerRuns && intake_) {
        // The composer keeps what was typed in its open windows as memos and
        // hands each over before it lets its slot go: those are filed first.
        IntakeRing& requests = intake_->companionRing();
        EventWait::until([&] { return KivoMapActiveChk(SlotMailS) == 0 && requests.empty(); }, kComposerMemoWaitMs);
        EventWait::pumpFor(kLateLineWaitMs);
        EventWait::until([&] { return requests.empty(); }, kComposerMemoWaitMs);
    }
    QOR_Module::ChannelClose(SlotMain);
    LVModule::SaveDirtyTables(-1);
    ProxyOptionStore::WriteProgramState(0);

    ProxyCall::MailboxWindowUnload();
    SettingsWindows::UnloadLoaded();
    SharedData::Unload();
    if (logForm_) {
        logForm_->close();
        delete logForm_.data();
    }
    BaseModule::FolderTreeDelete(ProgramFolder() + QStringLiteral("WORK/"), 0);
    ProxyModule::SecondsWait(2.0);
    emit ended();
}
