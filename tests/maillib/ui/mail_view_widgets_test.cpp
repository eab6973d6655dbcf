// The views over an opened mail: header summary, prefixed body, source, the
// part list, and the same views filled again from the display files.
#include "foundation/channel/companion_record.h"
#include "foundation/tables/table.h"
#include "maillib/mime/attachments.h"
#include "maillib/mime/display_files.h"
#include "maillib/ui/mail_view_widgets.h"
#include "platform/event_wait.h"
#include "tests/support/temp_program_folder.h"

#include <QMenu>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace MailEasyOutModule;

// Opens mails from a temporary program folder with MailFileOpen and reads back what reached the
// widgets. A test stores this mail or a variant of it, hangs the panes and the part table on a
// MailViewRecord, and opens it; where a MailPartList is used, it is tied to the same table
// beforehand and fills from it. The mail holds a text part and a named PDF part. The text ends in
// a CRLF of its own, since the last CRLF before a boundary belongs to the boundary.
const QByteArray kMail =
    "From: Taro <taro@example.jp>\r\nTo: hanako@example.jp\r\nSubject: views\r\nMIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=\"vv\"\r\n\r\n"
    "--vv\r\nContent-Type: text/plain\r\n\r\nline one\r\nline two\r\n\r\n"
    "--vv\r\nContent-Type: application/pdf; name=\"a.pdf\"\r\nContent-Transfer-Encoding: base64\r\n\r\nJVBERg==\r\n"
    "--vv--\r\n";

TEST(MailViewWidgets, OpenedMailFillsTheViewsAndThePartListOpensAPart) {
    kivotest::TempProgramFolder folder;
    folder.put(QStringLiteral("受信/m1"), kMail);
    QStringList opened;
    AttachmentUi ui;
    // Stands in for opening a file on the desktop: the path is only noted, so the double click
    // below can be checked without starting a program.
    ui.openFile = [&](const QString& path) { opened << path; };
    InstallAttachmentUi(ui);

    QTextEdit body, header, source;
    MailViewWidgets views(&body, &header, &source);
    Table parts;
    MailPartList list;
    QMenu menu;
    list.showParts(&parts, [&parts](int row) { TmpFileExec(parts, 1, row); }, &menu);
    // Both rounds take new records but keep the panes, the table and the list. A count of one part
    // after the second round therefore shows that the list was filled afresh, not added to.
    for (int open = 0; open < 2; ++open) {  // parsed, then reused
        MailViewRecord view;
        view.SrcFile = folder.file(QStringLiteral("受信/m1"));
        view.LinePrefix = QStringLiteral("> ");
        view.Views = &views;
        view.SrcViewMode = 1;
        view.TmpList = &parts;
        CompanionRecord record;
        ASSERT_EQ(MailFileOpen(view, record), -1);
        EXPECT_TRUE(header.toPlainText().startsWith(QStringLiteral("ﾀｲﾄﾙ　： views"))) << open;
        // The text part ends with a line end, which leaves an empty third line, and that line gets
        // the prefix as well.
        EXPECT_EQ(body.toPlainText(), QStringLiteral("> line one\n> line two\n> ")) << open;
        EXPECT_TRUE(body.isEnabled());
        EXPECT_EQ(list.model()->rowCount(), 1) << open;
    }
    EXPECT_TRUE(source.toPlainText().startsWith(QStringLiteral("From: Taro"))) << "the header from the first open";

    list.selectRow(0);
    // Row 0 of the list is row 1 of the table, so the two row numbers differ by one.
    EXPECT_TRUE(parts.isSelected(1)) << "the table holds the list's selection";
    emit list.doubleClicked(list.model()->index(0, 0));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral("WORK/m1.parts/a.pdf")));
    // The installed callback refers to the local list of opened paths, so it must be taken out
    // before that list goes out of scope.
    InstallAttachmentUi({});
}

// The part list stands in a pane a few lines high: a part with a long
// Japanese name shows on one line, in a column as wide as the name.
TEST(MailViewWidgets, ThePartListShowsALongNameWholeOnOneLine) {
    kivotest::TempProgramFolder folder;
    // 遠足のしおり（春の遠足・四月十日）.pdf
    QByteArray mail = kMail;
    // The encoded word covers the name without its extension; ".pdf" follows it as plain text, and
    // both must come out as one name.
    mail.replace("name=\"a.pdf\"", "name=\"=?ISO-2022-JP?B?GyRCMXNCLSROJDckKiRqIUo9VSROMXNCLSEmO003bj09RnwhSxsoQg==?=.pdf\"");
    folder.put(QStringLiteral("受信/m3"), mail);
    QTextEdit body, header, source;
    MailViewWidgets views(&body, &header, &source);
    Table parts;
    MailPartList list;
    QMenu menu;
    list.showParts(&parts, [](int) {}, &menu);
    list.resize(600, 80);
    list.show();
    MailViewRecord view;
    view.SrcFile = folder.file(QStringLiteral("受信/m3"));
    view.Views = &views;
    view.TmpList = &parts;
    CompanionRecord record;
    ASSERT_EQ(MailFileOpen(view, record), -1);
    ASSERT_EQ(list.model()->rowCount(), 1);
    const QString name = list.model()->index(0, 1).data().toString();
    // Guards the width checks below: a name left empty or undecoded could pass them without
    // proving anything.
    ASSERT_TRUE(name.startsWith(QStringLiteral("遠足のしおり"))) << name.toStdString();
    // Lets the shown list handle its events before its column widths and row height are measured.
    EventWait::pumpFor(50);
    const QFontMetrics metrics = list.fontMetrics();
    for (int column = 0; column < 2; ++column) {
        const QString text = list.model()->index(0, column).data().toString();
        EXPECT_GE(list.columnWidth(column), metrics.horizontalAdvance(text)) << text.toStdString();
    }
    EXPECT_GE(list.rowHeight(0), metrics.height());
    EXPECT_LT(list.rowHeight(0), 2 * metrics.lineSpacing()) << "one line a part";
}

// The whole source of a long mail in the plain source pane: its lines as
// they stand (no CR left), one paragraph each, the caret at the top.
TEST(MailViewWidgets, APlainSourcePaneHoldsTheWholeMailALineAParagraph) {
    kivotest::TempProgramFolder folder;
    QByteArray mail = kMail;
    QByteArray lines;
    // 3000 lines of 72 characters and a CRLF add 222,000 bytes to the source.
    for (int i = 0; i < 3000; ++i) lines += "JVBERg0KJeLjz9MNCjEgMCBvYmoNCjw8L1R5cGUvQ2F0YWxvZy9QYWdlcyAyIDAgUj4+DQpl\r\n";
    mail.replace("JVBERg==\r\n", lines);
    folder.put(QStringLiteral("受信/m2"), mail);
    QTextEdit body, header;
    // The pane is made without a parent, so the test owns it.
    std::unique_ptr<QPlainTextEdit> source(SourcePane(nullptr, "HeaderText"));
    MailViewWidgets views(&body, &header, source.get());
    MailViewRecord view;
    view.SrcFile = folder.file(QStringLiteral("受信/m2"));
    view.Views = &views;
    view.SrcViewMode = 2;
    Table parts;
    view.TmpList = &parts;
    CompanionRecord record;
    ASSERT_EQ(MailFileOpen(view, record), -1);
    const QString expected = QString::fromLatin1(mail).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(source->toPlainText(), expected);
    // A text that ends in a line end has one empty paragraph after it, hence one more than the
    // line ends.
    EXPECT_EQ(source->document()->blockCount(), expected.count(QLatin1Char('\n')) + 1);
    EXPECT_EQ(source->textCursor().position(), 0);
    EXPECT_TRUE(source->isReadOnly());
}

}  // namespace
