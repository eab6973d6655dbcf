#include "composer/ui/compose_windows.h"

#include "composer/ui/mail_send_window.h"
#include "composer/writer/outgoing_mail.h"
#include "foundation/channel/channel_words.h"
#include "maillib/msg_string.h"

namespace ComposeWindows {

ComposeWindowFactory Factory() {
    return [](ComposerShell& shell) -> ComposeWindowPort* {
        ComposeWindow::ComposeLinks links;
        links.writeMail = [](CompanionRecord& record, const Table& attachments, const QString& htmlDocument,
                             QString* error) {
            if (record.HtmlFlag != 1) return OutgoingMail::MakeSendMailFile(attachments, record, nullptr, error);
            OutgoingMail::HtmlBody html;
            html.jisHtml = MsgString::JisTextChgBytes(htmlDocument);
            return OutgoingMail::MakeSendMailFile(attachments, record, &html, error);
        };
        links.notifyMailWritten = [&shell](const CompanionRecord& record) {
            shell.NotifyMailWritten(SlotMailS, record);
        };
        links.quitOrdered = [&shell] { return shell.state().QuitOrdered; };
        links.htmlComposeMode = [&shell] { return shell.state().HtmlComposeMode; };
        links.setHtmlComposeMode = [&shell](int mode) { shell.state().HtmlComposeMode = mode; };
        // Asked while the closing window still counts.
        links.lastWindow = [&shell] { return shell.ComposeWindowCount() <= 1; };
        links.otherWindows = [&shell] { return shell.ComposeWindowCount(); };
        auto* window = new ComposeWindowUi::MailSendWindow(std::move(links));
        window->unloaded = [&shell, window] { shell.windowUnloaded(window); };
        shell.windowLoaded(window);
        return window;
    };
}

}  // namespace ComposeWindows
