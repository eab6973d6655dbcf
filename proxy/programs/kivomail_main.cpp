// KivoMail: the main program. A tray program whose hidden main window runs
// the station; without a display it runs on the offscreen platform so the
// engine and the local servers still serve the family's mail clients.
#include "entities/users/mail_user_chk.h"
#include "foundation/ui/msg_box_options.h"
#include "foundation/ui/msg_out_module.h"
#include "foundation/ui/picture_reader.h"
#include "foundation/ui/text_print.h"
#include "maillib/companions/main_program_hooks.h"
#include "maillib/mail_library_hooks.h"
#include "maillib/postpet/postpet_reply.h"
#include "platform/program_start.h"
#include "proxy/core/proxy_log.h"
#include "proxy/housekeeping/mail_user_set.h"
#include "proxy/intake/mail_requests.h"
#include "proxy/intake/station_companion_services.h"
#include "proxy/local_servers/local_server_handlers.h"
#include "proxy/notice/box_counts.h"
#include "proxy/notice/new_mail_notify.h"
#include "proxy/ports.h"
#include "proxy/receive/receive_line_handlers.h"
#include "proxy/receive/receive_run.h"
#include "proxy/ui/prog_form.h"
#include "proxy/ui/proxy_form.h"
#include "proxy/ui/splash_form.h"
#include "proxy/ui/station_receive_services.h"
#include "proxy/ui/tray_icon.h"
#include "store/marks/mail_marks.h"
#include "store/ports.h"
#include "store/sound/event_sound.h"
#include "store/ui/effect_sound_output.h"

#include <QApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void OnSignal(int) {
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &c, 1);
}

bool NoDisplay() {
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QString CommandLine(const QStringList& arguments) { return arguments.mid(1).join(QLatin1Char(' ')); }

// What the mail library and the store ask of this program and this program
// has.
void InstallHooks() {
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
    InstallMailLibraryHooks();
    InstallReceiveUserAssigner(&ProxyModule::ReceiveUserAssign);
    StorePorts store = InstalledStorePorts();
    store.newMailNotify = [](int side) { ProxyModule::NewMailNotify(side, 0); };
    store.mailBoxCountSet = [](int box) { ProxyModule::MailBoxCountSet(box, 0); };
    store.progressStart = [](const QString& total, const QString& caption) {
        ProxyModule::ProgressStart(total, caption, 1);
    };
    store.progressStep = [](const QString& text) { ProxyModule::ProgressStep(0, text, 1); };
    store.progressEnd = [] { ProxyModule::ProgressEnd(); };
    InstallStorePorts(std::move(store));
    ProxyPorts ports;
    ports.mailPrinter = [](const QString& title, const QString& text) {
        CommonModule::PrintDialogShow(nullptr, CommonModule::PrintTitleMake(title) + text);
    };
    InstallProxyPorts(std::move(ports));
}

}  // namespace

int main(int argc, char** argv) {
    if (NoDisplay()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        std::fputs("KivoMail: no display; running on the offscreen platform without windows.\n", stderr);
    }
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    if (!ProgramStart::Prepare()) return ProgramStart::kDataFolderRefused;
    MsgOutModule::InstallFileNotices();
    AllDEF::InstallPictureFiles();
    InstallHooks();
    EffectSoundOutput sounds;
    StorePorts withSound = InstalledStorePorts();
    withSound.sound = &sounds;
    InstallStorePorts(std::move(withSound));

    // SIGTERM and SIGINT end the program as its own end command does.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return 1;
    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    SystemTrayIcon tray;
    StationCompanionServices services;
    LocalServerCalls localCalls;
    localCalls.sendSoon = [&services] { services.SendSoonCounterSet(); };
    // A local port in use: the message only; there is no port dialog yet.
    localCalls.portInUse = [](const QString& message, int) { MsgOutModule::MsgOk(message, 2, 10, -1); };
    LocalServerHandlers localServers(std::move(localCalls));
    ReceiveLineHandlers engineHandlers(localServers);
    ProxyForm form(tray, engineHandlers, services);
    StationReceiveServices receiveServices;
    receiveServices.receiveButtonsEnable = [&form](bool enabled) { form.RECVCOM->setEnabled(enabled); };
    ReceiveRun receiveRun(receiveServices, form.options);
    ProxyReceive::Install(&receiveRun);
    engineHandlers.setReceiveRun(&receiveRun);
    QObject::connect(&form, &ProxyForm::ended, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    QObject::connect(&notifier, &QSocketNotifier::activated, &form, [&form, &notifier] {
        char c;
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], &c, 1);
        notifier.setEnabled(false);
        form.END_Com_Click();
    });

    auto* splash = new frmSplash;
    const bool running = form.Form_Load(CommandLine(app.arguments()), splash);
    delete splash;
    if (!running) return 0;
    return QApplication::exec();
}
