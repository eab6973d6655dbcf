// Shows the mailbox window on a real display with one HTML mail in 受信 and
// switches the mail to its HTML view as a family member does: a click on the
// tool bar's HTML button, through the X server. Its page asks to be loaded
// again at once through frames of every kind; the helper prints "shown" once
// the click is made and stays until it is ended. With the argument "long"
// the page is a red one too long for the HTML view: the helper prints what
// the X server shows once the window has changed beyond the tool bar ("red"
// and the number of red pixels; "unchanged" when it did not change) and
// ends; with "pictures" the red page is short, but the paths of its
// pictures would make it too long. With the arguments "drawing" and a number
// the page is that one of the pages that draw without end
// (DrawingPages::Cases()): after "shown" the helper prints "text: " and the
// text pane's first line once the text pane is in front again, its page
// stopped. Started by a test under Xvfb in a
// program folder of the test's own.
#include "foundation/ui/picture_reader.h"
#include "mailbox/ui/toolbar/tree_toolbar_bar.h"
#include "maillib/mail_library_hooks.h"
#include "platform/event_wait.h"
#include "platform/program_start.h"
#include "tests/support/drawing_pages.h"
#include "tests/support/mailbox_shot/mailbox_on_screen.h"
#include "tests/support/self_loading_pages.h"
#include "tests/support/shot_changes.h"
#include "tests/support/x_screen.h"

#include <QApplication>
#include <QFile>
#include <QTextEdit>

#include <cstdio>
#include <cstdlib>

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
    const QByteArray kind = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    const bool tooLong = kind == "long" || kind == "pictures";
    QByteArray page = kivotest::SelfLoadingPages::AllKinds().toUtf8();
    const bool drawing = argc > 2 && QByteArray(argv[1]) == "drawing";
    if (kind == "long") {
        QByteArray lines;
        for (int line = 0; lines.size() <= (qsizetype(3) << 18); ++line)
            lines += "line " + QByteArray::number(line) + " of the monthly news\n";
        page = "<html><body style=\"background:#ff0000\"><pre>" + lines + "</pre></body></html>";
    } else if (kind == "pictures") {
        page = "<html><body style=\"background:#ff0000\">" + QByteArray("<img src=cid:pic@x>").repeated(20000) +
               "</body></html>";
    }
    QByteArray mail = "From: school@example.org\r\nTo: taro@example.jp\r\nSubject: page\r\nMIME-Version: 1.0\r\n";
    if (kind == "pictures")
        mail += "Content-Type: multipart/related; boundary=\"rr\"\r\n\r\n--rr\r\n"
                "Content-Type: text/html; charset=UTF-8\r\n\r\n" +
                page +
                "\r\n--rr\r\nContent-Type: image/png; name=\"" + QByteArray(200, 'p') +
                ".png\"\r\nContent-ID: <pic@x>\r\nContent-Transfer-Encoding: base64\r\n\r\niVBORw0KGgo=\r\n--rr--\r\n";
    else if (drawing)
        mail += kivotest::DrawingPages::MailContent(kivotest::DrawingPages::Cases().at(std::atoi(argv[2])));
    else
        mail += "Content-Type: text/html; charset=UTF-8\r\n\r\n" + page;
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
    const QString display = qEnvironmentVariable("DISPLAY");
    kivotest::XScreen screen(display);
    const quint64 id = window.winId();
    const auto drawn = [](const QImage& shot) { return kivotest::ShotColours(shot) > 2; };
    const QImage before = kivotest::SettledShot(display, id, drawn, kStepMs);
    screen.click(button->mapToGlobal(button->rect().center()));
    if (!tooLong) {
        std::printf("shown\n");
        std::fflush(stdout);
        if (drawing) {
            const auto* text = window.findChild<QTextEdit*>(QStringLiteral("MailTextBox"));
            if (text && EventWait::until([&] { return text->isVisible() && text->toPlainText().startsWith(u'（'); },
                                         kivotest::DrawingPages::kOutcomeWaitMs)) {
                std::printf("text: %s\n", qPrintable(text->toPlainText().section(u'\n', 0, 0)));
                std::fflush(stdout);
            }
        }
        EventWait::pumpFor(kStepMs);
        window.form().Unload();
        return 0;
    }
    // The tool bar (the button pressed, the pointer over it) is not looked at.
    const QRect bar(window.toolbarBar()->mapTo(&window, QPoint(0, 0)), window.toolbarBar()->size());
    const QImage after = kivotest::SettledShot(
        display, id,
        [&](const QImage& shot) { return kivotest::Without(shot, bar) != kivotest::Without(before, bar); }, kStepMs);
    if (after.isNull())
        std::printf("unchanged\n");
    else
        std::printf("red %d\n", kivotest::PixelsNear(after, Qt::red));
    window.form().Unload();
    return 0;
}
