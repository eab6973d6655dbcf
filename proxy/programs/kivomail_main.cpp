// KivoMail: the main program. A tray program whose hidden main window runs
// the station; without a display it runs on the offscreen platform so the
// engine and the local servers still serve the family's mail clients.
#include "platform/program_start.h"
#include "proxy/programs/station.h"
#include "proxy/ui/splash_form.h"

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

}  // namespace

int main(int argc, char** argv) {
    if (NoDisplay()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        std::fputs("KivoMail: no display; running on the offscreen platform without windows.\n", stderr);
    }
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    if (!ProgramStart::Prepare()) return ProgramStart::kDataFolderRefused;
    Station station;
    ProxyForm& form = station.form();

    // SIGTERM and SIGINT end the program as its own end command does.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return 1;
    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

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
