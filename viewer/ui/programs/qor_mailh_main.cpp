// QOR_MailH: the mail viewer. It holds slot 1, opens a mail window for every
// "Mail" record of the main program and ends a tick after its last window.
#include "composer/companion/companion_link.h"
#include "composer/companion/companion_texts.h"
#include "foundation/channel/channel_words.h"
#include "foundation/tables/image_list.h"
#include "foundation/tables/image_list_file.h"
#include "foundation/ui/no_display.h"
#include "foundation/ui/picture_reader.h"
#include "maillib/ui/mail_view_widgets.h"
#include "platform/program_start.h"
#include "viewer/shell/hyouji_main_form.h"
#include "viewer/shell/viewer_texts.h"
#include "viewer/ui/mail_forms.h"

#include <QApplication>
#include <QMessageBox>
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
    NoDisplay::ChoosePlatform("QOR_MailH");
    // The HTML view is a web view, which needs shared contexts from before
    // the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    if (!ProgramStart::Prepare()) return ProgramStart::kDataFolderRefused;
    const bool silent = NoDisplay::Apply();
    if (CompanionLink::SecondStart(SlotMailH)) return 0;
    CompanionLink link(SlotMailH);
    if (!silent) {
        link.setRefusalNotice([](const QString& text) {
            QMessageBox::information(nullptr, CompanionTexts::kNoticeTitle, text);
        });
    }
    // The pictures of attachments and of the tool bars.
    AllDEF::InstallPictureFiles();
    ImageList mailLarge;
    ImageList mailSmall;
    ImageList tree;
    PublishImageLists({&mailLarge, &mailSmall, &tree});
    MailEasyOutModule::InstallAttachmentWindows();
    // Never shown: its name keeps the font all mail windows share.
    QWidget startWindow;
    startWindow.setObjectName(ViewerTexts::kShellSection);
    HyoujiMainForm main(link, MailForms::Factory(&startWindow));
    QObject::connect(&main, &HyoujiMainForm::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    QApplication::setQuitOnLastWindowClosed(false);
    if (!main.Load()) return 0;
    const int code = QApplication::exec();
    // The closed windows go, and their pages with them, before the profile
    // they share goes with the application.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PublishImageLists({});
    return code;
}
