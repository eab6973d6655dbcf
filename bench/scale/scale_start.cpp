#include "bench/scale/scale_start.h"

#include "foundation/settings/settings_store.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "mailbox/ui/frame/tree_form_window.h"
#include "proxy/core/main_form_port.h"
#include "proxy/core/proxy_settings_names.h"
#include "proxy/programs/station.h"
#include "proxy/startup/station_start.h"
#include "tests/support/peak_memory.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>

#include <unistd.h>

namespace ScaleStart {

namespace {

constexpr int kChildTimeoutMs = 30 * 60 * 1000;

TreeFormWindow* MailboxWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<TreeFormWindow*>(widget)) return window;
    return nullptr;
}

double SecondsOf(const QElapsedTimer& timer) { return timer.nsecsElapsed() / 1e9; }

}  // namespace

int RunChild(int argc, char** argv) {
    // The last start's unclean-end mark is the bench's, not a crash: a start
    // that found it would offer the rebuild.
    SettingsStore::SaveSetting(ProxySettings::kApp, ProxySettings::kSection, ProxySettings::kProgramState,
                               QStringLiteral("0"));
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    Station station;
    ProxyForm& form = station.form();
    ProxyModule::MainFormPortSet(&form);
    form.start().Run(QString(), StartStep::WindowsLoad);
    Figures figures;
    figures.start = SecondsOf(sinceStart);
    TreeFormWindow* window = MailboxWindow();
    if (form.start().outcome() != StartOutcome::Stopped || form.start().lastStep() != StartStep::WindowsLoad ||
        !window) {
        std::printf("the start did not reach the tray (step %d)\n", int(form.start().lastStep()));
        std::fflush(stdout);
        ::_exit(1);
    }
    // The list the start left to fill after it, filled as the window's first
    // show would; the refill is timed on the box then loaded.
    window->form().ShownListFill();
    QElapsedTimer timer;
    timer.start();
    window->openListRefill();
    figures.refill = SecondsOf(timer);
    figures.rowsShown = window->shownList() ? window->shownList()->rowCount() : 0;
    {
        Table box;
        AllDEF::SetTableColumns(TableKinds::kMail, box);
        timer.restart();
        LVBaseModule::LoadTableFile(box, TableFileName(MailBoxes::kReceive), 1, -1);
        figures.indexLoad = SecondsOf(timer);
    }
    figures.peakKiB = kivotest::PeakResidentKiB();
    std::printf("figures %.6f %.6f %.6f %lld %d\n", figures.start, figures.refill, figures.indexLoad,
                static_cast<long long>(figures.peakKiB), figures.rowsShown);
    std::fflush(stdout);
    // The start stopped at the tray has nothing to save: the child ends here
    // rather than unwinding a half-started station.
    ::_exit(0);
}

Figures Run(const QProcessEnvironment& environment) {
    QProcess child;
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kChildArgument)});
    Figures figures;
    if (!child.waitForFinished(kChildTimeoutMs)) {
        child.kill();
        child.waitForFinished();
    }
    const QByteArray output = child.readAllStandardOutput();
    const qsizetype at = output.lastIndexOf("figures ");
    const QList<QByteArray> values = at < 0 ? QList<QByteArray>() : output.mid(at + 8).trimmed().split(' ');
    // What the station said (the sound service it found missing, say)
    // matters only when the start failed.
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0 || values.size() != 5) {
        std::printf("the start failed:\n%s%s\n", output.constData(), child.readAllStandardError().constData());
        return figures;
    }
    figures.start = values[0].toDouble();
    figures.refill = values[1].toDouble();
    figures.indexLoad = values[2].toDouble();
    figures.peakKiB = values[3].toLongLong();
    figures.rowsShown = values[4].toInt();
    return figures;
}

}  // namespace ScaleStart
