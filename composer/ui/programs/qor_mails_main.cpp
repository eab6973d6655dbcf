// QOR_MailS: the composer. It holds slot 2, opens a compose window for every
// "Send" record of the main program and ends a tick after its last window.
#include "companion/ui/companion_start.h"
#include "composer/shell/composer_shell.h"
#include "composer/ui/compose_windows.h"
#include "foundation/channel/channel_words.h"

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
    // The compose windows' editor is a web view; each shows the request's picture.
    CompanionStart start(argc, argv, "QOR_MailS", SlotMailS, CompanionStart::kWebViews | CompanionStart::kPictures);
    if (!start.proceed()) return start.exitCode();
    // Its mails, menus and captions name the program's own version.
    QCoreApplication::setApplicationVersion(QStringLiteral(KIVO_PROGRAM_VERSION));
    ComposerShell shell(start.link(), ComposeWindows::Factory());
    start.endOn(&shell, &ComposerShell::finished);
    if (!shell.start()) return 0;
    return start.run();
}
