// A "Send" record to the running composer until its compose window is shown
// with the editor's document in place (the mirror answering), against the
// floor of showing a bare WebEngine view with an empty page in the same
// process. Five rounds after one warm-up of each; prints each round and the
// median of the rounds' ratios (wanted at most 1.5).
#include "bench/composer/web_view_race.h"
#include "companion/companion_link.h"
#include "composer/shell/composer_shell.h"
#include "composer/ui/body_editor.h"
#include "composer/ui/compose_windows.h"
#include "composer/ui/mail_send_window.h"
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "platform/event_wait.h"
#include "tests/support/temp_program_folder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QWebEngineView>

#include <cstdio>
#include <vector>

// Chromium, inside this process, deletes some of its objects through a base
// of another size; the address checker of a sanitized build would stop it.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }

namespace {

constexpr int kRounds = 5;
constexpr int kWaitMs = 60000;

// The floor: a bare view shown with an empty page, until the page is loaded.
double FloorSeconds() {
    QElapsedTimer timer;
    timer.start();
    auto* view = new QWebEngineView;
    bool loaded = false;
    QObject::connect(view, &QWebEngineView::loadFinished, [&](bool) { loaded = true; });
    view->resize(760, 620);
    view->setHtml(QString());
    view->show();
    EventWait::until([&] { return loaded; }, kWaitMs);
    const double seconds = timer.nsecsElapsed() / 1e9;
    delete view;
    EventWait::pumpFor(50);
    return loaded ? seconds : -1;
}

// The record handed to the shell as the channel delivers it, until the
// window it opened shows its document.
double ComposeSeconds(ComposerShell& shell, const QString& line, bool keepOpen = false) {
    QElapsedTimer timer;
    timer.start();
    const QWidgetList before = QApplication::topLevelWidgets();
    shell.handleLine(line);
    ComposeWindowUi::MailSendWindow* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<ComposeWindowUi::MailSendWindow*>(w); m && !before.contains(w)) window = m;
    if (!window) {
        std::fprintf(stderr, "no compose window opened\n");
        return -1;
    }
    const bool shown = EventWait::until([&] { return !window->editor()->busy(); }, kWaitMs);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!keepOpen) window->closeForQuit();
    EventWait::pumpFor(50);
    return shown ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
    WebViewRace::PrepareBrowser();
    QApplication app(argc, argv);
    kivotest::TempProgramFolder folder;
    Table acounts;
    AllDEF::SetTableColumns(TableKinds::kAcount, acounts);
    const int row = acounts.addRow(QStringLiteral("taro"));
    acounts.setCell(row, AcountRow::kDomain, QStringLiteral("example.jp"));
    acounts.setCell(row, AcountRow::kMaster, QStringLiteral("0000"));
    RegisterTable(MailBoxes::kAcounts, &acounts);

    CompanionLink link(SlotMailS);
    ComposerShell shell(link, ComposeWindows::Factory());
    CompanionRecord request;
    request.Mode = 0;
    request.ToText = QStringLiteral("mother@example.org");
    request.OptionText = QStringLiteral("週末の予定");
    request.SenderAddress = QStringLiteral("taro@example.jp");
    const QString line = QOR_Module::CompanionRecordMake(QStringLiteral("Send"), request);

    // The program is already running: one window stays open (without one
    // the composer ends), and the browser's processes are up.
    const double warmFloor = FloorSeconds();
    const double warmCompose = warmFloor < 0 ? -1 : ComposeSeconds(shell, line, true);
    if (warmFloor < 0 || warmCompose < 0) {
        std::fprintf(stderr, "the warm-up did not show a page (floor %.3f, compose %.3f)\n", warmFloor, warmCompose);
        return 1;
    }
    const int result = WebViewRace::Race(
        kRounds, "compose window", [&] { return ComposeSeconds(shell, line); }, [&] { return FloorSeconds(); });
    // The warm window goes with its page before the profile it uses. A
    // window's close may take other top-level widgets with it: each is
    // looked at only while it still stands.
    std::vector<QPointer<ComposeWindowUi::MailSendWindow>> open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<ComposeWindowUi::MailSendWindow*>(w)) open.emplace_back(m);
    for (const QPointer<ComposeWindowUi::MailSendWindow>& m : open)
        if (m) m->closeForQuit();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EventWait::pumpFor(200);
    RegisterTable(MailBoxes::kAcounts, nullptr);
    return result;
}
