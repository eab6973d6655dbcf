/*
 * Supplies the callable with which the shell makes compose windows. Each call builds a set of
 * links, closures over the shell's state and methods, and hands them to a new window, which
 * reaches the shell through them. A single recipient picker is created at the first call and
 * shared by later windows through the captured pointer. Mail leaves a window by the write link,
 * which chooses plain or HTML output, and a separate link then tells the shell about the written
 * record.
 */
#include "composer/ui/compose_windows.h"

#include "composer/ui/mail_send_window.h"
#include "composer/ui/postpet_on_display.h"
#include "composer/ui/send_list_window.h"
#include "composer/writer/html_capture.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/channel/channel_words.h"
#include "foundation/tables/table_registry.h"

#include <memory>

namespace ComposeWindows {

ComposeWindowFactory Factory() {
    // One recipient picker for the process.
    auto picker = std::make_shared<std::unique_ptr<ComposeWindowUi::RecipientPicker>>();
    // The outer shared pointer lets copies of this callable and the hooks below see one picker,
    // although it is still empty when they copy the pointer.
    return [picker](ComposerShell& shell) -> ComposeWindowPort* {
        // Creation waits for the first call because the picker's links need a shell. They keep a
        // reference to that shell, so it must outlive their use, and later calls reuse the picker
        // with those links.
        if (!*picker) {
            ComposeWindowUi::RecipientPicker::Links pickerLinks;
            pickerLinks.files = [&shell] {
                return ComposePicker::PickerFiles{TableFileName(MailBoxes::kUsers),
                                                  TableFileName(MailBoxes::kAddressBook), TreeFileName(1),
                                                  shell.state().SendListFile, shell.state().MailingListFile};
            };
            pickerLinks.setState = [&shell](int state) { shell.state().SendListState = state; };
            pickerLinks.shellClosing = [&shell] { return shell.ShellClosing(); };
            *picker = std::make_unique<ComposeWindowUi::RecipientPicker>(pickerLinks);
            shell.setReFleshHook([picker] { (*picker)->restart(); });
            QObject::connect(&shell, &ComposerShell::finished, &shell, [picker] { (*picker)->unload(); });
            // The user table the windows read comes with the picker's rules;
            // its window is made when first asked for.
            (*picker)->load();
        }
        ComposeWindow::ComposeLinks links;
        links.sendListReq = [picker](int target, int scope, QString& to, QString& cc, int mode) {
            return (*picker)->request(target, scope, to, cc, mode);
        };
        links.writeMail = [](CompanionRecord& record, const Table& attachments, const ComposeWindow::HtmlMail& html,
                             QString* error) {
            // A flag other than 1 sends a null body, and the window's HTML is then ignored.
            if (record.HtmlFlag != 1) return OutgoingMail::MakeSendMailFile(attachments, record, nullptr, error);
            const OutgoingMail::HtmlBody body =
                OutgoingMail::HtmlBodyMake(html.document, record.BoxNo, {html.insertedPictures, WorkFolder()});
            return OutgoingMail::MakeSendMailFile(attachments, record, &body, error);
        };
        links.notifyMailWritten = [&shell](const CompanionRecord& record) {
            return shell.NotifyMailWritten(SlotMailS, record);
        };
        links.faceRequest = [&shell] { shell.FaceExecReq(SlotMailS); };
        links.quitOrdered = [&shell] { return shell.QuitOrdered(); };
        links.shellClosing = [&shell] { return shell.ShellClosing(); };
        links.htmlComposeMode = [&shell] { return shell.state().HtmlComposeMode; };
        links.setHtmlComposeMode = [&shell](int mode) { shell.state().HtmlComposeMode = mode; };
        // Asked while the closing window still counts.
        links.lastWindow = [&shell] { return shell.ComposeWindowCount() <= 1; };
        links.otherWindows = [&shell] { return shell.ComposeWindowCount(); };
        links.postPet = PostPetOnTheDisplay::Links();
        // Which 0 names the stationery folder and any other number the regist folder; the setter
        // below must keep the same split.
        links.templateFolder = [&shell](int which) {
            return which == 0 ? shell.state().StationeryFolder : shell.state().RegistFolder;
        };
        links.setTemplateFolder = [&shell](int which, const QString& folder) {
            (which == 0 ? shell.state().StationeryFolder : shell.state().RegistFolder) = folder;
        };
        auto* window = new ComposeWindowUi::MailSendWindow(std::move(links));
        // Set after construction because the closure needs the window's own pointer, and before
        // the shell is told of the window.
        window->unloaded = [&shell, window] { shell.windowUnloaded(window); };
        shell.windowLoaded(window);
        return window;
    };
}

}  // namespace ComposeWindows
