#include "proxy/programs/station.h"

#include "entities/users/mail_user_chk.h"
#include "foundation/files/file_notice_hook.h"
#include "foundation/tables/image_list_file.h"
#include "foundation/tables/item_form.h"
#include "foundation/tables/row_icon_hook.h"
#include "foundation/ui/msg_box_options.h"
#include "foundation/ui/msg_out_module.h"
#include "foundation/ui/picture_reader.h"
#include "foundation/ui/text_print.h"
#include "maillib/companions/main_program_hooks.h"
#include "maillib/mail_library_hooks.h"
#include "maillib/mime/attachments.h"
#include "maillib/mime/display_files.h"
#include "maillib/postpet/postpet_reply.h"
#include "maillib/ui/mail_view_widgets.h"
#include "proxy/core/main_state.h"
#include "proxy/core/proxy_log.h"
#include "proxy/housekeeping/mail_user_set.h"
#include "proxy/notice/box_counts.h"
#include "proxy/notice/new_mail_notify.h"
#include "proxy/ports.h"
#include "proxy/schedule/minute_work.h"
#include "proxy/send/send_run.h"
#include "proxy/ui/prog_form.h"
#include "store/marks/mail_marks.h"
#include "store/ports.h"

#include <QApplication>
#include <QPushButton>

namespace {

// The local servers' calls into the rest of the station.
LocalServerCalls LocalCalls(StationCompanionServices& services) {
    LocalServerCalls calls;
    // The answers to the engine, the new-mail notice and the counts are the
    // handlers' own defaults.
    calls.delayJobAdd = [](int bits) { ProxyModule::DelayJobSet(bits); };
    calls.sendSoon = [&services] { services.SendSoonCounterSet(); };
    // A local port in use: the message only; there is no port dialog yet.
    calls.portInUse = [](const QString& message, int) { MsgOutModule::MsgOk(message, 2, 10, -1); };
    return calls;
}

}  // namespace

Station::Station()
    : localServers_(LocalCalls(services_)),
      engineHandlers_(localServers_),
      form_(tray_, engineHandlers_, services_),
      receiveRun_(receiveServices_, form_.options) {
    Wire();
}

Station::~Station() { Unwire(); }

void Station::Wire() {
    // The foundation's and the mail library's hooks.
    MsgOutModule::InstallFileNotices();
    AllDEF::InstallPictureFiles();
    InstallMailLibraryHooks();
    MailEasyOutModule::InstallAttachmentWindows();
    MainProgramHooks hooks;
    hooks.logLine = [](const QString& text) { ProxyLog::Add(text); };
    hooks.mailUserLookup = [](int direction, int row, Table& table) {
        MailUserInfo info;
        return MailModule::MailUserChk(info, 0, direction, row, table);
    };
    hooks.markMailRead = [](int box, int row) {
        TreeModule::MarkMailRead(box, row, TreeModule::ShownRowOf(box, row), -1);
    };
    hooks.beep = [] { QApplication::beep(); };
    hooks.trayBlinkStop = [] { ProxyModule::FlashTimerStop(); };
    hooks.msgOk = [](const QString& text, int icon) { MsgOutModule::MsgOk(text, icon, 0, -1); };
    hooks.msgYesNo = [](const QString& text, int defaultButton, int icon) {
        return MsgOutModule::MsgYesNo(text, defaultButton, MsgAlign::kLeft, icon, 0);
    };
    InstallMainProgramHooks(std::move(hooks));
    InstallReceiveUserAssigner(&ProxyModule::ReceiveUserAssign);

    // The store's ports.
    StorePorts store;
    store.window = &mailbox_;
    store.sound = &sounds_;
    store.progressStart = [](const QString& total, const QString& caption) {
        ProxyModule::ProgressStart(total, caption, 1);
    };
    store.progressStep = [](const QString& text) { ProxyModule::ProgressStep(0, text, 1); };
    store.progressEnd = [] { ProxyModule::ProgressEnd(); };
    store.newMailNotify = [](int side) { ProxyModule::NewMailNotify(side, 0); };
    store.mailBoxCountSet = [](int box) { ProxyModule::MailBoxCountSet(box, 0); };
    InstallStorePorts(std::move(store));

    // The main program's ports. The account dialog and the pet switcher's
    // refresh are stand-ins until they exist.
    ProxyPorts ports;
    ports.mailboxWindowLoad = [this] { mailbox_.Load(MainState::PreviousRunState); };
    ports.mailboxWindowUnload = [this] { mailbox_.Unload(); };
    ports.mailboxWindowShow = [this](int value) { return mailbox_.Show(value); };
    ports.mailPrinter = [](const QString& title, const QString& text) {
        CommonModule::PrintDialogShow(nullptr, CommonModule::PrintTitleMake(title) + text);
    };
    InstallProxyPorts(std::move(ports));

    // The runs.
    SendRun::Links links;
    links.errorBox = [](const QString& text) { MsgOutModule::MsgOk(text, 3, 15, 0); };
    links.sendButtonsEnable = [this](bool enabled) { form_.SENDCOM->setEnabled(enabled); };
    links.sendSoonCounterReset = [] { ProxyModule::SendSoonCounter = 0; };
    links.newMailNotify = [](int sendSide, int quiet) { ProxyModule::NewMailNotify(sendSide, quiet); };
    links.mailBoxCountSet = [](int box, int boxNode) { ProxyModule::MailBoxCountSet(box, boxNode); };
    links.receiveRunOpen = [] { return ProxyReceive::Running(); };
    links.receivePendingAdd = [] { ProxyReceive::PendingAdd(); };
    SendRun::Install(std::move(links));
    receiveServices_.receiveButtonsEnable = [this](bool enabled) { form_.RECVCOM->setEnabled(enabled); };
    ProxyReceive::Install(&receiveRun_);
    engineHandlers_.setReceiveRun(&receiveRun_);
}

void Station::Unwire() {
    ProxyReceive::Install(nullptr);
    SendRun::Install({});
    InstallProxyPorts({});
    InstallStorePorts({});
    InstallReceiveUserAssigner(nullptr);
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
