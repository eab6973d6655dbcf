// QOR_MailH: the mail viewer. It holds slot 1, opens a mail window for every
// "Mail" record of the main program and ends a tick after its last window.
#include "companion/ui/companion_start.h"
#include "foundation/channel/channel_words.h"
#include "maillib/ui/mail_view_widgets.h"
#include "viewer/shell/hyouji_main_form.h"
#include "viewer/shell/viewer_texts.h"
#include "viewer/ui/mail_forms.h"

#include <QWidget>

#if defined(__SANITIZE_ADDRESS__)
// The sanitized build: the HTML view runs Chromium's browser side in this
// process, and Chromium deletes some of its own objects through a base of
// another size when a page goes, which the address checker takes for a
// new-delete-type-mismatch in libQt6WebEngineCore. That one check is off for
// this program; the environment's options still win.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
#endif

int main(int argc, char** argv) {
    // The HTML view is a web view; the mail windows show the pictures of
    // attachments and of the tool bars.
    CompanionStart start(argc, argv, "QOR_MailH", SlotMailH, CompanionStart::kWebViews | CompanionStart::kPictures);
    if (!start.proceed()) return start.exitCode();
    // Its mails, menus and captions name the program's own version.
    QCoreApplication::setApplicationVersion(QStringLiteral(KIVO_PROGRAM_VERSION));
    MailEasyOutModule::InstallAttachmentWindows();
    // Never shown: its name keeps the font all mail windows share.
    QWidget startWindow;
    startWindow.setObjectName(ViewerTexts::kShellSection);
    HyoujiMainForm main(start.link(), MailForms::Factory(&startWindow));
    start.endOn(&main, &HyoujiMainForm::finished);
    if (!main.Load()) return 0;
    // The closed windows go, and their pages with them, before the profile
    // they share goes with the application.
    return start.run();
}
