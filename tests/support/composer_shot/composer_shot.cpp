// Shows a compose window on a real display: a reply to a Japanese mail with
// To, Cc, subject, the quoted reply pane and a typed answer. Prints the
// places of the window and its parts ("name x,y wxh", screen pixels) once the
// editor shows its document. Started by a test under Xvfb with a window
// manager, in a program folder of the test's own, which takes the screen.
// With the argument "html" the answer is an HTML mail with styled text, a
// picture and a table. Both carry two attachments chosen in the dialog.
#include "composer/html/dhtml_module.h"
#include "composer/ui/attachment_list.h"
#include "composer/ui/body_editor.h"
#include "composer/ui/mail_send_window.h"
#include "foundation/channel/qor_module.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "platform/event_wait.h"
#include "platform/program_start.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolBar>

#include <cstdio>

// Chromium, inside this process, deletes some of its objects through a base
// of another size; the address checker of a sanitized build would stop it.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }

namespace {

// 週末の予定について / 土曜日は十時に駅で会いましょう。お弁当は私が作ります。
const QByteArray kBaseMail =
    "From: =?UTF-8?B?5q+N?= <mother@example.org>\r\nTo: taro@example.jp, hanako@example.jp\r\n"
    "Cc: =?UTF-8?B?5qyh6YOO?= <jiro@example.jp>\r\n"
    "Subject: =?UTF-8?B?6YCx5pyr44Gu5LqI5a6a44Gr44Gk44GE44Gm?=\r\n"
    "Date: Mon, 14 Dec 2026 09:00:00 +0900\r\nMIME-Version: 1.0\r\n"
    "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: 8bit\r\n\r\n"
    "\xe5\x9c\x9f\xe6\x9b\x9c\xe6\x97\xa5\xe3\x81\xaf\xe5\x8d\x81\xe6\x99\x82\xe3\x81\xab\xe9\xa7\x85\xe3\x81\xa7"
    "\xe4\xbc\x9a\xe3\x81\x84\xe3\x81\xbe\xe3\x81\x97\xe3\x82\x87\xe3\x81\x86\xe3\x80\x82\r\n"
    "\xe3\x81\x8a\xe5\xbc\x81\xe5\xbd\x93\xe3\x81\xaf\xe7\xa7\x81\xe3\x81\x8c\xe4\xbd\x9c\xe3\x82\x8a\xe3\x81\xbe"
    "\xe3\x81\x99\xe3\x80\x82\r\n";

void Print(const char* name, const QWidget* widget) {
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    std::printf("%s %d,%d %dx%d\n", name, at.x(), at.y(), widget->width(), widget->height());
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (!ProgramStart::Prepare()) return 2;
    QDir().mkpath(MailBoxPath(MailBoxes::kReceive));
    const QString path = MailBoxPath(MailBoxes::kReceive) + QStringLiteral("SHOT1");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(kBaseMail) != kBaseMail.size()) return 3;
    file.close();

    Table acounts;
    AllDEF::SetTableColumns(TableKinds::kAcount, acounts);
    const int row = acounts.addRow(QStringLiteral("taro"));
    acounts.setCell(row, AcountRow::kDomain, QStringLiteral("example.jp"));
    acounts.setCell(row, AcountRow::kMaster, QStringLiteral("0000"));
    acounts.setCell(row, AcountRow::kNickName, QStringLiteral("太郎"));
    RegisterTable(MailBoxes::kAcounts, &acounts);

    ComposeWindow::ComposeLinks links;
    links.msgYesNo = [](const QString&, int) { return 6; };  // reply to everyone
    const bool html = argc > 1 && QByteArray(argv[1]) == "html";
    links.htmlComposeMode = [html] { return html ? 1 : 0; };
    QDir().mkpath(WorkFolder());
    const QStringList files = {WorkFolder() + QStringLiteral("旅行の写真.jpg"), WorkFolder() + QStringLiteral("x.bin")};
    for (const QString& name : files) {
        QFile attachment(name);
        if (!attachment.open(QIODevice::WriteOnly) || attachment.write(QByteArray(1500, 'x')) != 1500) return 7;
    }
    links.attachDialog = [files](const QString&) { return files; };
    auto* window = new ComposeWindowUi::MailSendWindow(links);
    window->resize(900, 640);
    window->move(40, 30);
    CompanionRecord request;
    request.FilePath = path;
    request.Mode = 1;
    window->startCom(QOR_Module::CompanionRecordMake(QStringLiteral("Send"), request));
    ComposeWindowUi::BodyEditor* editor = window->editor();
    window->attachMenu()->findChild<QAction*>(QStringLiteral("M_T_Apend"))->trigger();
    if (!EventWait::until([&] { return !editor->busy(); }, 60000)) return 4;
    editor->pasteText(QStringLiteral("了解です。十時に駅で待っています。"));
    if (html) {
        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(QColor(40, 120, 200));
        QPainter painter(&picture);
        painter.fillRect(20, 20, 80, 40, QColor(250, 200, 40));
        painter.end();
        if (!picture.save(WorkFolder() + QStringLiteral("shot.png"))) return 6;
        editor->execCommand(QStringLiteral("insertHTML"),
                            QStringLiteral("<div><b>太字</b>と<i>斜体</i>と<u>下線</u>、"
                                           "<font color=\"#C00000\" size=\"5\">赤い大きな字</font></div>"
                                           "<div align=\"center\"><img src=\"shot.png\"></div>") +
                                DHTMLModule::TableMarkup(2, 3, 1, 1, QStringLiteral("予定表")));
    }
    if (!EventWait::until([&] { return !editor->busy(); }, 60000)) return 5;
    // The window manager's frame around the window before its place is told.
    if (!EventWait::until([&] { return window->frameGeometry() != window->geometry(); }, 60000)) return 5;

    const QRect frame = window->frameGeometry();
    std::printf("window %d,%d %dx%d\n", frame.x(), frame.y(), frame.width(), frame.height());
    Print("toolbar", window->toolbar());
    Print("to", window->findChild<QWidget*>(QStringLiteral("SendText0")));
    Print("cc", window->findChild<QWidget*>(QStringLiteral("SendText1")));
    Print("subject", window->findChild<QWidget*>(QStringLiteral("MailMainTxt1")));
    Print("pane", window->findChild<QPlainTextEdit*>(QStringLiteral("MailMainTxt0")));
    Print("editor", editor);
    Print("attachments", window->attachmentList());
    std::printf("attach-rows %d\n", window->form().attachments().rows().rowCount());
    if (html)
        std::printf("html-pictures %d\n", int(editor->documentHtml().count(QStringLiteral("<img"))));
    std::printf("to-text %s\ncc-text %s\nsubject-text %s\n", window->form().recipients().to().toUtf8().constData(),
                window->form().recipients().cc().toUtf8().constData(), window->form().subject().toUtf8().constData());
    std::fflush(stdout);
    // The test takes the screen now; it ends this program when done.
    EventWait::until([] { return false; }, 60000);
    return 0;
}
