// QOR_POPUP: the new-mail pop-up. It holds slot 5, shows the lists the main
// program names, follows its receive and send runs, and runs until the user
// closes it, its lists empty or the main program's "Q".
#include "companion/ui/companion_start.h"
#include "foundation/channel/channel_words.h"
#include "foundation/files/program_folder.h"
#include "foundation/ui/base_events.h"
#include "maillib/html/mail_view_links.h"
#include "popup/popup_texts.h"
#include "popup/quick/view_form.h"
#include "popup/shell/pop_form.h"
#include "popup/ui/pop_form_window.h"
#include "popup/ui/popup_columns.h"
#include "popup/ui/view_form_window.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

#include <cstdio>

#if defined(__SANITIZE_ADDRESS__)
// As in the viewer: Chromium's own objects, deleted through a base of another
// size, are no fault of this program.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
#endif

int main(int argc, char** argv) {
    // The quick view shows HTML mail in a web view.
    CompanionStart start(argc, argv, "QOR_POPUP", SlotPopUp, CompanionStart::kWebViews | CompanionStart::kPictures);
    if (!start.proceed()) return start.exitCode();
    // Its mails, menus and captions name the program's own version.
    QCoreApplication::setApplicationVersion(QStringLiteral(KIVO_PROGRAM_VERSION));
    const bool silent = start.silent();

    PopFormWindow* window = nullptr;
    PopForm* formPtr = nullptr;
    PopForm::Ports ports;
    ports.shiftPressed = [] { return BaseModule::KeyPressChk(16) != 0; };
    ports.notice = [silent](const QString& text) {
        if (silent) {
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
            return;
        }
        QMessageBox::information(nullptr, PopUpTexts::kNoticeTitle, text);
    };
    ports.restore = [&window] {
        if (window) window->restore();
    };
    ports.front = [&window] {
        if (window) window->front();
    };
    ports.topMost = [&window](bool above) {
        if (window) window->topMostSet(above);
    };
    ports.focusBack = [&window] {
        if (window) window->front();
    };
    ports.quickViewMade = [&window](ViewForm& view) {
        auto* quick = new ViewFormWindow(view, window ? window->frameGeometry() : QRect());
        quick->show();
    };
    ports.columnChooser = [&formPtr](int kind) {
        if (formPtr) PopUpColumns::Open(*formPtr, kind);
    };
    // Only web addresses go to the desktop: a selected "file:" or share path
    // from a mail is never opened.
    ports.shellOpen = [](const QString& address) {
        const QUrl url = QUrl::fromUserInput(address);
        if (MailViewLinks::IsWebLink(url)) QDesktopServices::openUrl(url);
    };
    PopForm form(&start.link(), ports);
    formPtr = &form;
    PopFormWindow popWindow(form);
    window = &popWindow;
    start.endOn(&form, &PopForm::finished);
    QString folder = ProgramFolder();
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    form.load(folder);
    popWindow.placeAndShow();
    if (!form.announce()) return 0;
    popWindow.setProperty("Tag", form.Tag);
    return start.run();
}
