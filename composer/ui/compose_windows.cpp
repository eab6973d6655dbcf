#include "composer/ui/compose_windows.h"

#include "composer/ui/mail_send_window.h"
#include "foundation/channel/channel_words.h"

namespace ComposeWindows {

ComposeWindowFactory Factory() {
    return [](ComposerShell& shell) -> ComposeWindowPort* {
        ComposeWindow::ComposeLinks links;
        links.notifyMailWritten = [&shell](const CompanionRecord& record) {
            shell.NotifyMailWritten(SlotMailS, record);
        };
        links.quitOrdered = [&shell] { return shell.state().QuitOrdered; };
        links.htmlComposeMode = [&shell] { return shell.state().HtmlComposeMode; };
        links.setHtmlComposeMode = [&shell](int mode) { shell.state().HtmlComposeMode = mode; };
        // Asked while the closing window still counts.
        links.lastWindow = [&shell] { return shell.ComposeWindowCount() <= 1; };
        auto* window = new ComposeWindowUi::MailSendWindow(std::move(links));
        window->unloaded = [&shell, window] { shell.windowUnloaded(window); };
        shell.windowLoaded(window);
        return window;
    };
}

}  // namespace ComposeWindows
