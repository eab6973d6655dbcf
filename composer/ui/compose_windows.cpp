#include "composer/ui/compose_windows.h"

#include "composer/ui/mail_send_window.h"
#include "composer/writer/html_capture.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/channel/channel_words.h"

namespace ComposeWindows {

ComposeWindowFactory Factory() {
    return [](ComposerShell& shell) -> ComposeWindowPort* {
        ComposeWindow::ComposeLinks links;
        links.writeMail = [](CompanionRecord& record, const Table& attachments, const ComposeWindow::HtmlMail& html,
                             QString* error) {
            if (record.HtmlFlag != 1) return OutgoingMail::MakeSendMailFile(attachments, record, nullptr, error);
            const OutgoingMail::HtmlBody body =
                OutgoingMail::HtmlBodyMake(html.document, record.BoxNo, {html.insertedPictures, WorkFolder()});
            return OutgoingMail::MakeSendMailFile(attachments, record, &body, error);
        };
        links.notifyMailWritten = [&shell](const CompanionRecord& record) {
            shell.NotifyMailWritten(SlotMailS, record);
        };
        links.faceRequest = [&shell] { shell.FaceExecReq(SlotMailS); };
        links.quitOrdered = [&shell] { return shell.state().QuitOrdered; };
        links.shellClosing = [&shell] { return shell.state().ShellClosing; };
        links.htmlComposeMode = [&shell] { return shell.state().HtmlComposeMode; };
        links.setHtmlComposeMode = [&shell](int mode) { shell.state().HtmlComposeMode = mode; };
        // Asked while the closing window still counts.
        links.lastWindow = [&shell] { return shell.ComposeWindowCount() <= 1; };
        links.otherWindows = [&shell] { return shell.ComposeWindowCount(); };
        links.templateFolder = [&shell](int which) {
            return which == 0 ? shell.state().StationeryFolder : shell.state().RegistFolder;
        };
        links.setTemplateFolder = [&shell](int which, const QString& folder) {
            (which == 0 ? shell.state().StationeryFolder : shell.state().RegistFolder) = folder;
        };
        auto* window = new ComposeWindowUi::MailSendWindow(std::move(links));
        window->unloaded = [&shell, window] { shell.windowUnloaded(window); };
        shell.windowLoaded(window);
        return window;
    };
}

}  // namespace ComposeWindows
