// QOR_MailS: the composer. It holds slot 2, opens a compose window for every
// "Send" record of the main program and ends a tick after its last window.
#include "composer/companion/companion_link.h"
#include "composer/companion/companion_texts.h"
#include "composer/shell/composer_shell.h"
#include "composer/ui/compose_windows.h"
#include "foundation/channel/channel_words.h"
#include "foundation/ui/no_display.h"
#include "platform/program_start.h"

#include <QApplication>
#include <QMessageBox>

#if defined(__SANITIZE_ADDRESS__)
// The sanitized build: every compose window's editor runs Chromium's browser
// side in this process, and Chromium deletes some of its own objects through
// a base of another size when a page goes (its WebContents teardown), which
// the address checker takes for a new-delete-type-mismatch in
// libQt6WebEngineCore. That one check is off for this program; the
// environment's options still win.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
#endif

int main(int argc, char** argv) {
    NoDisplay::ChoosePlatform("QOR_MailS");
    // The compose windows' editor is a web view, which needs shared contexts
    // from before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (!ProgramStart::Prepare()) return ProgramStart::kDataFolderRefused;
    const bool silent = NoDisplay::Apply();
    if (CompanionLink::SecondStart(SlotMailS)) return 0;
    CompanionLink link(SlotMailS);
    if (!silent) {
        link.setRefusalNotice([](const QString& text) {
            QMessageBox::information(nullptr, CompanionTexts::kNoticeTitle, text);
        });
    }
    ComposerShell shell(link, ComposeWindows::Factory());
    QObject::connect(&shell, &ComposerShell::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    if (!shell.start()) return 0;
    QApplication::setQuitOnLastWindowClosed(false);
    return QApplication::exec();
}
