/*
 * Joins the parts of the main program. Building a Station constructs its members, then fills the
 * hook and port tables of the lower layers with lambdas and pointers into those members; calls
 * from below arrive here and go on to the main form, the mailbox window, the notifier or the
 * message boxes. The settings dialogs are joined in a step of their own. The tables belong to the
 * process and not to the object, so only one Station can be wired at a time, and its destructor
 * empties them before the members go.
 */
#include "proxy/programs/station.h"

#include "entities/ui/acount_dialog.h"
#include "entities/users/mail_user_chk.h"
#include "foundation/controls/msg_box_options.h"
#include "foundation/files/file_notice_hook.h"
#include "foundation/tables/image_list_file.h"
#include "foundation/tables/item_form.h"
#include "foundation/tables/row_icon_hook.h"
#include "foundation/ui/msg_out_module.h"
#include "foundation/ui/picture_reader.h"
#include "foundation/ui/text_print.h"
#include "maillib/companions/main_program_hooks.h"
#include "maillib/mail_library_hooks.h"
#include "entities/ui/user_dialog.h"
#include "entities/accounts/acount_tree_link.h"
#include "maillib/mime/attachments.h"
#include "maillib/mime/display_files.h"
#include "maillib/postpet/postpet_reply.h"
#include "maillib/regist/regist_prompts.h"
#include "maillib/ui/mail_view_widgets.h"
#include "foundation/ui/common_dialogs.h"
#include "foundation/channel/sock_protocol.h"
#include "proxy/core/main_state.h"
#include "proxy/core/proxy_log.h"
#include "proxy/engine_link/engine_answers.h"
#include "proxy/engine_link/engine_commands.h"
#include "proxy/intake/companion_requests.h"
#include "proxy/programs/station_users.h"
#include "settings/ports/server_set_dialog.h"
#include "proxy/default_mailer/default_mailer.h"
#include "proxy/schedule/check_schedule.h"
#include "proxy/ui/log_form.h"
#include "proxy/ui/proxy_toolbar.h"
#include "settings/columns/out_set_form.h"
#include "settings/ui/settings_dialogs.h"
#include "settings/windows/settings_windows.h"
#include "store/requests/companion_asks.h"
#include "store/dialup/dial_up.h"
#include "store/tree/user_folders.h"
#include "store/sound/event_sound.h"
#include "proxy/housekeeping/mail_list_save.h"
#include "proxy/housekeeping/mail_user_set.h"
#include "proxy/notice/box_counts.h"
#include "proxy/notice/new_mail_notify.h"
#include "proxy/ports.h"
#include "proxy/station_mailbox.h"
#include "proxy/schedule/minute_work.h"
#include "proxy/send/send_run.h"
#include "proxy/ui/prog_form.h"
#include "proxy/ui/proxy_toolbar.h"
#include "store/marks/mail_marks.h"
#include "store/ports.h"
#include "store/tree/tree_window.h"

#include <QApplication>
#include <QPushButton>

namespace {

// A caution that stays until read and lets the caller go on.
void CautionNotice(const QString& text) { MsgOutModule::MsgOk(text, MsgIcon::kCaution, 0, MsgMode::kModeless); }

// The local servers' calls into the rest of the station.
LocalServerCalls LocalCalls(StationCompanionServices& services) {
    LocalServerCalls calls;
    // The answers to the engine, the new-mail notice and the counts are the
    // handlers' own defaults.
    calls.delayJobAdd = [](int bits) { CheckSchedule::DelayJobSet(bits); };
    // Holds services by reference. The class declares services_ before localServers_, so it is
    // built before its user and destroyed after it.
    calls.sendSoon = [&services] { services.SendSoonCounterSet(); };
    // A local port in use: the ports dialog takes it up.
    calls.portInUse = [](const QString& message, int mode) {
        // The settings calls are fetched when a port turns out to be in use, not here: this
        // function runs in the constructor's initialiser list, before WireSettings has installed
        // them.
        ServerSetDialog::PortInUse(message, mode, SettingsDialogs::Calls());
    };
    calls.caution = CautionNotice;
    return calls;
}

}  // namespace

// The members are built in the order of the class declaration, so a member may take only earlier
// ones as finished: receiveRun_ stands last because it is given both receiveServices_ and the
// form's options. Moving a declaration in the header can break this without any change here.
Station::Station()
    : mailbox_(MakeStationMailbox(MailboxCalls())),
      userDialogs_(MakeStationUserDialogHost([this](const QString& userId) { mailbox_->UserDelMailReset(userId); })),
      localServers_(LocalCalls(services_)),
      engineHandlers_(localServers_),
      form_(tray_, engineHandlers_, services_),
      receiveRun_(receiveServices_, form_.options) {
    // Waits for the body because it takes the addresses of several members and reads through
    // mailbox_ and userDialogs_, which must all exist by then.
    Wire();
}

// A destructor's body runs before the members are destroyed. The installed hooks hold this and the
// addresses of sounds_, userForms_ and receiveRun_, so they have to be emptied while those are
// still alive.
Station::~Station() { Unwire(); }

// What the mailbox window asks of the main window and the station's dialogs.
StationMailboxCalls Station::MailboxCalls() {
    // Runs as an argument of mailbox_'s own construction, when form_ does not exist yet. The
    // lambdas may therefore only capture this; form_ is reached when one of them is called, which
    // must not happen before the constructor has finished.
    StationMailboxCalls calls;
    calls.explorerRelease = [this] { form_.Toolbar->setValue(QStringLiteral("DetailMail"), 0); };
    // The two log buttons mirror each other; the main form's shows the log.
    calls.logButton = [this](bool pressed) { form_.ToolbarButtonPress(QStringLiteral("MailLog"), pressed ? 1 : 0); };
    calls.addressFormOpen = &StationAddressFormOpen;
    calls.friendBookImport = &StationFriendBookImport;
    calls.csvAddressImport = &StationCsvAddressImport;
    return calls;
}

void Station::Wire() {
    // The foundation's and the mail library's hooks.
    MsgOutModule::InstallFileNotices();
    // A failed save goes to the log window as well as into a box.
    InstallFileFailureLogger([](const QString& text) { ProxyLog::Add(text); });
    AllDEF::InstallPictureFiles();
    InstallMailLibraryHooks();
    MailEasyOutModule::InstallAttachmentWindows();
    MainProgramHooks hooks;
    hooks.logLine = [](const QString& text) { ProxyLog::Add(text); };
    // The info record is scratch space for this one call: the caller gets the returned value and
    // whatever the look-up does to the table, but not the record.
    hooks.mailUserLookup = [](int direction, int row, Table& table) {
        MailUserInfo info;
        return MailModule::MailUserChk(info, 0, direction, row, table);
    };
    hooks.markMailRead = [](int box, int row) {
        TreeModule::MarkMailRead(box, row, TreeModule::ShownRowOf(box, row), -1);
    };
    hooks.beep = [] { QApplication::beep(); };
    hooks.trayBlinkStop = [] { NewMailNotice::FlashTimerStop(); };
    hooks.msgOk = [](const QString& text, int icon) { MsgOutModule::MsgOk(text, icon, 0, -1); };
    hooks.notice = CautionNotice;
    hooks.msgYesNo = [](const QString& text, int defaultButton, int icon) {
        return MsgOutModule::MsgYesNo(text, defaultButton, MsgAlign::kLeft, icon, 0);
    };
    InstallMainProgramHooks(std::move(hooks));
    InstallReceiveUserAssigner(&Housekeeping::ReceiveUserAssign);
    // Registration's questions (import, join) as its message boxes; a
    // refused source is told without stopping the run that moved it.
    RegistPrompts prompts;
    // The button count is taken from the list itself, so the two cannot disagree: three captions
    // pass 3.
    prompts.buttons = [](const QString& message, const QStringList& captions) {
        return MsgOutModule::MsgButtons(message, int(captions.size()), MsgAlign::kLeft, captions);
    };
    prompts.ok = [](const QString& message, int timeOutSeconds) {
        MsgOutModule::MsgOk(message, 3, timeOutSeconds, 1);
    };
    prompts.runSkip = [](const QString& message, int timeOutSeconds) {
        return MsgOutModule::MsgRunSkip(message, 2, MsgAlign::kLeft, 2, timeOutSeconds);
    };
    prompts.yesNo = [](const QString& message, int timeOutSeconds) {
        return MsgOutModule::MsgYesNo(message, 2, MsgAlign::kCenter, 2, timeOutSeconds);
    };
    prompts.refused = [](const QString& message) { MsgOutModule::MsgOk(message, 3, 0, 0); };
    InstallRegistPrompts(prompts);
    // Lends a plain pointer. userDialogs_ keeps the ownership, and Unwire sets the host back to
    // null before the object is freed.
    UserOpeners::SetHost(userDialogs_.get());
    UserOpeners::SetGroupFormOpener(&StationGroupFormOpen);
    InstallUserForms(&userForms_);

    // The store's ports.
    StorePorts store;
    // This and the sound output are addresses inside the Station. Moving the struct into
    // InstallStorePorts moves the pointers, not the objects, so they hold only until Unwire.
    store.window = &mailbox_->treeWindow();
    store.sound = &sounds_;
    store.progressStart = [](const QString& total, const QString& caption) {
        ProgressWindows::ProgressStart(total, caption, 1);
    };
    store.progressStep = [](const QString& text) { ProgressWindows::ProgressStep(0, text, 1); };
    store.progressEnd = [] { ProgressWindows::ProgressEnd(); };
    // The store passes only the side; the second argument is fixed at 0. The send run's link of
    // the same name, further down, lets its caller choose both.
    store.newMailNotify = [](int side) { NewMailNotice::NewMailNotify(side, 0); };
    store.mailBoxCountSet = [](int box) { NewMailNotice::MailBoxCountSet(box, 0); };
    store.mailchkFormShow = [](int tag) { SettingsDialogs::MailchkFormShow(tag); };
    store.mailListSave = [](int refresh) { Housekeeping::MailListSave(refresh); };
    InstallStorePorts(std::move(store));
    WireSettings();

    // The main program's ports.
    ProxyPorts ports;
    // PreviousRunState is read when the load is called and not while wiring, so a value set during
    // the start-up in between is the one passed on.
    ports.mailboxWindowLoad = [this] { mailbox_->Load(MainState::PreviousRunState); };
    // The pet switcher changed its pet list: the PostPet mail clients follow.
    ports.postPetEditRefresh = [this] { mailbox_->PostPetEdited(); };
    AcountTree::SetLink(&mailbox_->acountLink());
    ports.mailboxWindowUnload = [this] { mailbox_->Unload(); };
    ports.mailboxWindowShow = [this](int value) { return mailbox_->Show(value); };
    ports.accountFormNew = [] { return AcountFormOpenNew([](int event) { TreeModule::PlayEventSound(event); }); };
    ports.mailPrinter = [](const QString& title, const QString& text) {
        // The title block goes in front of the text, so the dialog receives a single string to
        // print.
        CommonModule::PrintDialogShow(nullptr, CommonModule::PrintTitleMake(title) + text);
    };
    InstallProxyPorts(std::move(ports));

    // The runs.
    SendRun::Links links;
    // The third argument is the time-out in seconds, here 15; CautionNotice on the next link
    // passes 0 and stays.
    links.errorBox = [](const QString& text) { MsgOutModule::MsgOk(text, 3, 15, 0); };
    links.waitingNotice = CautionNotice;
    // The send button exists twice, on the main form and on the mailbox window's tool bar. Both
    // are switched in one call so that they cannot show different states; the receive buttons
    // below follow the same rule.
    links.sendButtonsEnable = [this](bool enabled) {
        form_.SENDCOM->setEnabled(enabled);
        mailbox_->treeWindow().toolButtonEnable(QStringLiteral("MAILSEND"), enabled);
    };
    links.sendSoonCounterReset = [] { CheckSchedule::MinuteWork().sendSoonCounter = 0; };
    links.newMailNotify = [](int sendSide, int quiet) { NewMailNotice::NewMailNotify(sendSide, quiet); };
    links.mailBoxCountSet = [](int box, int boxNode) { NewMailNotice::MailBoxCountSet(box, boxNode); };
    // Asks at each call. The receive run is installed only further down, so a state read while
    // wiring would be too early.
    links.receiveRunOpen = [] { return ProxyReceive::Running(); };
    links.receivePendingAdd = [] { ProxyReceive::PendingAdd(); };
    SendRun::Install(std::move(links));
    receiveServices_.receiveButtonsEnable = [this](bool enabled) {
        form_.RECVCOM->setEnabled(enabled);
        mailbox_->treeWindow().toolButtonEnable(QStringLiteral("MAILRECV"), enabled);
    };
    // The end of a receive run is the point where companion requests that were held are taken up.
    receiveServices_.runEnded = [this] { ProxyCompanion::HeldRequestsRun(services_); };
    ProxyReceive::Install(&receiveRun_);
    // engineHandlers_ is built before receiveRun_, so it cannot be given the run in its
    // constructor and gets the pointer here. ProxyReceive holds the same object, which keeps both
    // on one run.
    engineHandlers_.setReceiveRun(&receiveRun_);
}

// What the settings dialogs call: the message boxes, the sounds and the
// parts that take up a changed option at once.
void Station::WireSettings() {
    SettingsCalls calls;
    calls.beep = [] { QApplication::beep(); };
    calls.msgOk = [](const QString& text, int icon) { MsgOutModule::MsgOk(text, icon, 0, 1); };
    calls.msgYesNo = [](const QString& text, int defaultButton, int icon) {
        return MsgOutModule::MsgYesNo(text, defaultButton, MsgAlign::kCenter, icon, 0);
    };
    calls.playEventSound = [](int event) { TreeModule::PlayEventSound(event); };
    // The bool is ignored. What is applied is whatever form_.options holds at the time of the
    // call, so new choices count only if they have been stored there first.
    calls.defaultMailerApply = [this](bool) {
        const ProxyOptions& o = form_.options;
        DefaultMailer::AtSettingsConfirmed(o.kivoMailerMode, o.defaultMailerMode, form_.start().previousMailers());
    };
    calls.logMenuRebuild = [this] {
        // The log window may not exist, and then there is no menu to rebuild. It is asked for anew
        // at each call instead of being kept.
        if (LogForm* log = form_.logForm()) log->Make_LogMenu();
    };
    calls.popUpButtonEnable = [this](bool enabled) {
        form_.Toolbar->button(QStringLiteral("PopUpMail"))->setEnabled(enabled);
    };
    calls.mailBoxCountRefresh = [] { NewMailNotice::MailBoxCountSet(0, 0); };
    calls.dialUpStateChk = [] { TreeModule::DialUpStateChk(0); };
    calls.intervalTimerSet = [](const QString& mode, int minutes, int waitFirst) {
        CheckSchedule::IntervalTimerSet(mode, minutes, waitFirst);
    };
    calls.optionsSave = [this] { form_.OptionsSave(); };
    calls.playFile = [this](const QString& path) {
        // Without a sound device the request is dropped without a message.
        if (sounds_.deviceAvailable()) sounds_.play(path);
    };
    // Reads the number from localServers_ at each call and keeps no copy, so the caller gets the
    // one that is current when it asks.
    calls.listenerNumber = [this](bool smtp) {
        return smtp ? localServers_.SmtpListenSockNo : localServers_.Pop3ListenSockNo;
    };
    calls.listenerClose = [](int connection) {
        // The command is one string: the close word, a tab and the connection number in decimal.
        // Connection 12 gives the word, a tab and "12".
        EngineAnswers::Send(SockProtocol::Close + QLatin1Char('\t') + QString::number(connection));
    };
    calls.serverStart = [](bool smtp, int port) { EngineCommands::ServerStartReq(smtp, port); };
    calls.closeMsgForms = [] { MsgOutModule::CloseMsgForms(); };
    calls.notice = [](const QString& text, int icon, int seconds) { MsgOutModule::MsgOk(text, icon, seconds, -1); };
    calls.chooseWavFile = [](const QString& folder) {
        return CommonModule::FileDialogShow(0, SettingsDialogs::MailchkWindow(), folder, 4, QString());
    };
    // Bit 0 of the mask decides whether the switching-on is recorded, and that happens before the
    // notice goes out. A mask of 3 has the bit (3 & 1 = 1) and does both; a mask of 2 (2 & 1 = 0)
    // sends the notice alone.
    calls.wandrelNotice = [](int mask, double size, int place, int roaming, int flicker, const QString& kind) {
        // A start from the pet's settings is the family switching it on.
        if (mask & 1) TreeModule::WandrelSwitchedOn();
        TreeModule::WandrelNotice(mask, size, place, roaming, flicker, kind, -1);
    };
    calls.openColumns = [](int listKind) { OutSetForm::Open(listKind); };
    // The second argument is the function itself, not its result, so availability can be asked for
    // whenever it is needed.
    SettingsDialogs::Install(std::move(calls), &SettingsAvailability::Current);
    SettingsWindows::SetPetSetOpener([] { SettingsDialogs::PetSetFormShow(); });
}

// Gives each installer null or an empty struct. Being static it cannot touch a member, so it
// depends on nothing in the Station. It also clears hooks that Wire does not name one by one, such
// as the row icon setter and the picture reader. A hook added to Wire needs its counterpart here,
// or a captured this would outlive the object.
void Station::Unwire() {
    InstallFileFailureTeller(nullptr);
    InstallFileFailureLogger(nullptr);
    AcountTree::SetLink(nullptr);
    SettingsDialogs::Install({}, {});
    SettingsWindows::SetPetSetOpener(nullptr);
    ProxyReceive::Install(nullptr);
    SendRun::Install({});
    // From here on the ProxyCall functions return 0 or do nothing, as they do before the wiring.
    InstallProxyPorts({});
    InstallStorePorts({});
    InstallReceiveUserAssigner(nullptr);
    InstallRegistPrompts({});
    UserOpeners::SetHost(nullptr);
    UserOpeners::SetGroupFormOpener(nullptr);
    InstallUserForms(nullptr);
    InstallMainProgramHooks({});
    MailEasyOutModule::InstallAttachmentUi({});
    MailEasyOutModule::InstallPartIconSetter(nullptr);
    InstallRowIconSetter(nullptr);
    InstallMailerInfLoader(nullptr);
    InstallAppPathLookup(nullptr);
    InstallTemplateWriter(nullptr);
    InstallPictureReader(nullptr);
    InstallFileNoticeShower(nullptr);
}
