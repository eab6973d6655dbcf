// The panes widget with a shown mail: read-only panes, the search in the
// pane in front, and the printout to PDF read back with pdftotext (its
// header framed as the title, then its decoded Japanese body).
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table_kind.h"
#include "foundation/ui/text_print.h"
#include "mailbox/ui/view/mail_view_panes_widget.h"
#include "tests/support/web_engine_test_env.h"
#include "tests/support/outside_tool.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPrinter>
#include <QScrollBar>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextEdit>

#include <unistd.h>

namespace {

// One id in two places: the name of the mail's file under 受信 and the kMessageId cell of its row.
// The view gets from the selected row to the file through it, so the two must stay equal.
const QString kPrintMsid = QStringLiteral("0123456789abcdef0123456789abcd01");

// Stands in for the mailbox window: the view reads the selected row from this table and takes the
// open node to be of kind 1, the kind under which a row's id is looked up in 受信.
class PrintHost : public MailViewing::MailViewHost {
public:
    Table* mailList() override { return &list; }
    int openNodeKind() const override { return 1; }
    Table list;
};

// Each test starts with one ISO-2022-JP text mail already shown through the real panes widget.
class MailPanesWidgetTest : public ::testing::Test {
protected:
    // Runs once before the first fixture object exists, so the web engine's environment is set
    // before a panes widget is built.
    static void SetUpTestSuite() { kivotest::WebEngineTestEnvironment(); }
    void SetUp() override {
        // The body is raw ISO-2022-JP: ESC $ B switches to the Japanese set and ESC ( B back to
        // ASCII. Each \x1b is followed by a character that is no hex digit, which ends the escape
        // there.
        folder.put(QStringLiteral("受信/") + kPrintMsid,
                   "From: taro@example.jp\r\nSubject: =?ISO-2022-JP?B?GyRCMnE1RBsoQg==?=\r\n"
                   "Content-Type: text/plain; charset=ISO-2022-JP\r\n\r\n"
                   "\x1b$B$3$s$K$A$O\x1b(B\r\nsecond line\r\n");
        AllDEF::SetTableColumns(TableKinds::kMail, host.list);
        const int row = host.list.addRow(QStringLiteral("会議"));
        host.list.setCell(row, MailRow::kMessageId, kPrintMsid);
        host.list.setSelected(row, true);
        // The view works from the table's selection, so the row must be filled and selected before
        // this call.
        panes.mailView().MailListSelShow(0);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to check
        // panes that show no mail.
        ASSERT_FALSE(panes.mailView().shownFile().isEmpty());
    }
    // The order of the members matters: panes keeps using host, so host is built before it and
    // destroyed after it, and the folder with the mail file outlives both.
    kivotest::TempProgramFolder folder;
    PrintHost host;
    MailViewing::MailViewPanesWidget panes{host};
};

TEST_F(MailPanesWidgetTest, PanesAreReadOnlyAndTheSearchLooksInThePaneInFront) {
    for (QTextEdit* pane : {panes.headerPane(), panes.textPane(), panes.sourcePane()})
        EXPECT_TRUE(pane->isReadOnly()) << pane->objectName().toStdString();
    EXPECT_TRUE(panes.attachmentList()->isHidden()) << "a mail without attachments lists none";
    struct Case {
        const char* name;
        int mode;
        QString text;
        bool found;
    };
    // "From:" is looked for twice, missed in mode 0 and found in mode 1, which shows that the
    // search follows the pane in front and does not go through the others.
    const Case cases[] = {
        {"body text in the text view", 0, QStringLiteral("second"), true},
        {"header field not in the text view", 0, QStringLiteral("From:"), false},
        {"header field in the source view", 1, QStringLiteral("From:"), true},
    };
    for (const Case& c : cases) {
        panes.mailView().MailViewSet(c.mode);
        // A result above 0 counts as a hit.
        EXPECT_EQ(panes.FindInShownText(c.text, 1, 0) > 0, c.found) << c.name;
    }
}

// Prints into a PDF file and lets pdftotext turn it back into text, so the check covers what a
// reader of the printout would see and not just the text handed to the printer.
TEST_F(MailPanesWidgetTest, ShownMailPrintsItsHeaderAndJapaneseBody) {
    KIVO_SKIP_WITHOUT_TOOL("pdftotext");

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("mail.pdf")));
    ASSERT_TRUE(CommonModule::TextPrint(printer, panes.PrintTextGet(), 1, 9999, 1));
    // The last argument "-" sends the text to standard output, where RunTool picks it up; the
    // encoding is named so that the Japanese comes back as UTF-8.
    const auto text = kivotest::RunTool(QStringLiteral("pdftotext"),
                                        {QStringLiteral("-enc"), QStringLiteral("UTF-8"), printer.outputFileName(),
                                         QStringLiteral("-")});
    ASSERT_TRUE(text);
    // The page layout decides where lines break and gaps fall, so white space is dropped before
    // comparing: こんにちは and "second line" on two lines become こんにちはsecondline.
    const QString printed = QString::fromUtf8(*text).remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_TRUE(printed.contains(QStringLiteral("=====")));
    EXPECT_TRUE(printed.contains(QStringLiteral("会議"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("taro@example.jp")));
    EXPECT_TRUE(printed.contains(QStringLiteral("こんにちはsecondline"))) << printed.toStdString();
    // indexOf gives -1 for a missing word, which would pass as "before"; the check for 会議 above
    // rules that out.
    EXPECT_LT(printed.indexOf(QStringLiteral("会議")), printed.indexOf(QStringLiteral("こんにちは")));
}

// The browser engine starts with the first HTML mail, not with the panes (the
// station loads its mailbox window at start-up). Run as root with its sandbox
// on, the engine would end the program: HTML mail stays in the text pane.
TEST_F(MailPanesWidgetTest, TheBrowserEngineWaitsForHtmlAndNeverStartsForRootWithItsSandbox) {
    // SetUp has shown its text mail by now, so a null pane here means that neither building the
    // widget nor showing that mail made one.
    EXPECT_EQ(panes.htmlPane(), nullptr) << "a text mail started the browser engine";
    if (::geteuid() != 0) GTEST_SKIP() << "only root is refused by the engine";
    kivotest::ScopedEnvironment sandbox("QTWEBENGINE_DISABLE_SANDBOX");
    // The test environment runs web views without the sandbox; with the variable gone the engine
    // would start with it, the case that must be refused for root.
    sandbox.unset();
    // No such file was written, and none is needed: the refusal comes before a page is loaded.
    panes.showHtmlPane(folder.file(QStringLiteral("WORK/none.htm")));
    EXPECT_EQ(panes.htmlPane(), nullptr);
    EXPECT_FALSE(panes.htmlShown());
    // こんにちは is five UTF-16 units, so left(5) is the whole first line of the mail that was shown
    // before.
    EXPECT_EQ(panes.bodyText().left(5), QStringLiteral("こんにちは"));
}

}  // namespace

namespace {

// A mail shown again from its display files opens at its top, as it did the
// first time.
TEST_F(MailPanesWidgetTest, AMailShownAgainOpensAtItsTop) {
    const QString longMsid = QStringLiteral("0123456789abcdef0123456789abcd02");
    QByteArray body;
    // 300 lines are far more than a window 300 pixels high can show, so the scroll bar has a range
    // and a value of 0 really means the top.
    for (int line = 1; line <= 300; ++line) body += "line " + QByteArray::number(line) + "\r\n";
    folder.put(QStringLiteral("受信/") + longMsid, "From: taro@example.jp\r\nSubject: long\r\n\r\n" + body);
    const int longRow = host.list.addRow(QStringLiteral("long"));
    host.list.setCell(longRow, MailRow::kMessageId, longMsid);
    panes.resize(500, 300);
    panes.show();
    // SetUp's mail is row 1 and the long one row 2, so the order is 2, 1, 2: the last step is the
    // one under test, coming back to a mail that was opened before.
    for (const int row : {longRow, 1, longRow}) {
        for (int r = 1; r <= host.list.rowCount(); ++r) host.list.setSelected(r, r == row);
        panes.mailView().MailListSelShow(0);
        // Lets layout and scrolling that were put off to the event loop happen before the next
        // mail or the checks.
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(panes.textPane()->toPlainText().startsWith(QStringLiteral("line 1\n")));
    EXPECT_EQ(panes.textPane()->textCursor().position(), 0);
    EXPECT_EQ(panes.textPane()->verticalScrollBar()->value(), 0);
}

}  // namespace
