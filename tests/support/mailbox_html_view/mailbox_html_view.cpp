// Shows the mailbox window on a real display with one HTML mail in 受信, its
// page one that asks to be loaded again at once through frames of every
// kind, and switches the mail to its HTML view as a family member does: a
// click on the tool bar's HTML button, through the X server. Prints "shown"
// once the click is made and stays until it is ended. Started by a test under
// Xvfb in a program folder of the test's own.
#include "foundation/ui/picture_reader.h"
#include "mailbox/ui/toolbar/tree_toolbar_bar.h"
#include "maillib/mail_library_hooks.h"
#include "platform/event_wait.h"
#include "platform/program_start.h"
#include "tests/support/mailbox_shot/mailbox_on_screen.h"
#include "tests/support/self_loading_pages.h"
#include "tests/support/x_screen.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

namespace {

constexpr int kStepMs = 120000;

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (!ProgramStart::Prepare()) return 2;
    AllDEF::InstallPictureFiles();
    InstallMailLibraryHooks();

    kivotest::MailBoxTables boxes = kivotest::RegisterEmptyBoxes();
    Table& receive = *boxes[0];
    const int row = receive.addRow(QStringLiteral("遠足のお知らせ"));
    receive.setCell(row, MailRow::kDate, QStringLiteral("2026/12/14 09:00:00"));
    receive.setCell(row, MailRow::kFrom, QStringLiteral("school@example.org"));
    receive.setCell(row, MailRow::kMessageId, QStringLiteral("PAGE1"));
    receive.setCell(row, MailRow::kLastAccess, QStringLiteral("未開封"));
    const QByteArray mail = "From: school@example.org\r\nTo: taro@example.jp\r\nSubject: page\r\nMIME-Version: 1.0\r\n"
                            "Content-Type: text/html; charset=UTF-8\r\n\r\n" +
                            kivotest::SelfLoadingPages::AllKinds().toUtf8();
    QFile file(MailBoxPath(0) + QStringLiteral("PAGE1"));
    if (!file.open(QIODevice::WriteOnly) || file.write(mail) != mail.size()) return 3;
    file.close();

    TreeFormWindow window;
    kivotest::ShowMailbox(window);

    // The HTML button, once the window is in front and the button takes clicks.
    QWidget* button = window.toolbarBar()->widgetAt(window.toolbar().positionOfKey(QStringLiteral("MAILHTML")));
    if (!button) return 4;
    if (!EventWait::until([&] { return window.isActiveWindow() && button->isEnabled() && button->isVisible(); },
                          kStepMs)) {
        std::fprintf(stderr, "mailbox_html_view: the HTML button is not there\n");
        return 4;
    }
    kivotest::XScreen screen(qEnvironmentVariable("DISPLAY"));
    screen.click(button->mapToGlobal(button->rect().center()));
    std::printf("shown\n");
    std::fflush(stdout);
    EventWait::pumpFor(kStepMs);
    window.form().Unload();
    return 0;
}
