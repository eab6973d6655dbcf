// KivoMail: the main program. A tray program whose hidden main window runs
// the station; without a display it runs on the offscreen platform so the
// engine and the local servers still serve the family's mail clients.
#include "foundation/ui/display_loss.h"
#include "foundation/ui/no_display.h"
#include "foundation/ui/qt_texts.h"
#include "foundation/ui/windows_in_front.h"
#include "platform/end_signals.h"
#include "platform/program_start.h"
#include "proxy/core/main_state.h"
#include "proxy/programs/station.h"
#include "proxy/ui/splash_form.h"

#include <QApplication>

#include <cstdio>
#include <unistd.h>

namespace {

QString CommandLine(const QStringList& arguments) { return arguments.mid(1).join(QLatin1Char(' ')); }

}  // namespace

int main(int argc, char** argv) {
    NoDisplay::ChoosePlatform("KivoMail");
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    // The standard dialogs speak the user's language.
    QtTexts::Install(app);
    // The windows and dialogs the family asks for come in front of the pop-up.
    WindowsInFront::Install();
    if (!ProgramStart::Prepare()) return ProgramStart::kDataFolderRefused;
    NoDisplay::Apply();
    // SIGTERM and SIGINT end the program as its own end command does, at any
    // moment: the signal pipe is heard by every event loop, the start-up's and
    // a modal dialog's too. It lives past the station, so a signal during the
    // station's teardown still takes this way.
    EndSignals endSignals;
    if (!endSignals.armed()) return 1;
    Station station;
    ProxyForm& form = station.form();

    // After the unload the process ends. From the main loop it returns through
    // exec(); from the start-up or a modal dialog there is no way back that
    // would not run on in a program already shut down, so it ends at once
    // (what was to be saved has been).
    bool mainLoopRuns = false;
    const auto nested = [&mainLoopRuns] { return !mainLoopRuns || QApplication::activeModalWidget(); };
    const auto endProcess = [] {
        std::fflush(nullptr);
        ::_exit(0);
    };
    QObject::connect(
        &form, &ProxyForm::ended, &app,
        [nested, endProcess] {
            if (nested()) endProcess();
            QCoreApplication::exit(0);
        },
        Qt::QueuedConnection);
    // Once the left-over companions have been told to quit the start-up goes
    // on to its end, so that the shut-down finds all it undoes; before that
    // and after it the signal ends the program at once. Inside a dialog the
    // end comes before the dialog could return to its caller. The first
    // signal is the one heard; later ones change nothing.
    bool endAfterLoad = false;
    QObject::connect(
        &endSignals, &EndSignals::arrived, &form,
        [&form, &endAfterLoad, nested, endProcess] {
            if (MainRun::State().startupPhase == 0 && !form.loaded()) {
                endAfterLoad = true;
                return;
            }
            const bool inside = nested();
            form.END_Com_Click();
            if (inside && form.unloaded()) endProcess();
        },
        Qt::SingleShotConnection);
    // The display gone (a family member logged out): the same end, at once,
    // wherever the program is; the process then leaves without returning into
    // the frames below. An end already under way cannot go on from there.
    DisplayLoss::Watch([&form] {
        if (form.unloaded()) return false;
        form.END_Com_Click();
        return true;
    });

    auto* splash = new frmSplash;
    const bool running = form.Form_Load(CommandLine(app.arguments()), splash);
    delete splash;
    if (!running) return form.StartExitCode();
    mainLoopRuns = true;
    if (endAfterLoad) form.END_Com_Click();
    return QApplication::exec();
}
