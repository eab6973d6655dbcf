// The mail view over a mail box on disk: which pane shows what after a row is
// selected, the reuse of an open mail, the read stamp, the clearing of the
// panes, and the commands that hand text or files to the desktop.
#include "foundation/tables/rows/mail_part_row.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "mailbox/view/mail_view.h"
#include "maillib/html/mail_view_links.h"
#include "maillib/mime/attachments.h"
#include "maillib/mime/given_page.h"
#include "maillib/mime/pane_text.h"
#include "maillib/mime/work_paths.h"
#include "maillib/ui/mail_view_widgets.h"
#include "platform/cp932.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTextEdit>

namespace {

using MailViewing::MailView;

// Each id is both a file name under 受信 and the key in the rows. The fixture adds A first and B
// second, so row 1 is A and row 2 is B in the tests below.
const QString kViewMsidA = QStringLiteral("0123456789abcdef0123456789abcdea");
const QString kViewMsidB = QStringLiteral("0123456789abcdef0123456789abcdeb");

// One part of each sort the tests need: Japanese text for the text pane, HTML for the HTML view, a
// picture that may be opened and a script that may not. The last two are what the list of parts
// holds, hence its count of 2.
const QByteArray kViewMailA =
    "From: taro@example.jp\r\nTo: hanako@example.jp\r\nSubject: A\r\nMIME-Version: 1.0\r\n"
    "Content-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n"
    "--b1\r\nContent-Type: text/plain; charset=ISO-2022-JP\r\n\r\n\x1b$B$3$s$K$A$O\x1b(B\r\n"
    "--b1\r\nContent-Type: text/html\r\n\r\n<p>html part</p>\r\n"
    "--b1\r\nContent-Type: image/jpeg; name=\"photo.jpg\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
    "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAgGBgcGBQgHBwcJ\r\n"
    "--b1\r\nContent-Type: application/octet-stream; name=\"run.sh\"\r\n\r\n#!/bin/sh\r\necho hi\r\n"
    "--b1--\r\n";
// Plain text without MIME fields or an HTML part, so the HTML view has nothing of this mail's own
// to show.
const QByteArray kViewMailB = "From: jiro@example.jp\r\nSubject: B\r\n\r\nsecond body\r\n";

// The panes over plain text widgets; the HTML pane and the busy pointer
// are written down.
class RecordingPanes : public MailViewing::MailViewPanes {
public:
    MailEasyOutModule::MailViewBoxes* boxes() override { return &boxes_; }
    void showTextPane() override { front = QStringLiteral("text"); }
    void showSourcePane() override { front = QStringLiteral("source"); }
    // Keeps the path for the tests to compare; no page is loaded.
    void showHtmlPane(const QString& file) override {
        front = QStringLiteral("html");
        htmlFile = file;
    }
    void stopHtml() override {}
    // Leaves htmlFile as it is, so an empty htmlFile in a test means that no page was handed over
    // since the fixture was built.
    void clearPanes() override {
        header.clear();
        body.clear();
        source.clear();
        front = QStringLiteral("text");
    }
    QString headerText() const override { return header.toPlainText(); }
    QString bodyText() const override { return body.toPlainText(); }
    QString bodySelection() const override { return selection; }
    bool shiftPressed() override { return shift; }
    void setBusy(bool) override {}

    QTextEdit header, body, source;
    QString front = QStringLiteral("text");
    QString htmlFile;
    QString selection;
    bool shift = false;

private:
    // Takes the addresses in the order body, header, source, which is not the order they are
    // declared in. Being declared after the three widgets, it is built after them and destroyed
    // before them.
    MailEasyOutModule::MailViewWidgets boxes_{&body, &header, &source};
};

// The list the view reads its selection from; kind can be changed by a test to act as another sort
// of folder.
class ListHost : public MailViewing::MailViewHost {
public:
    Table* mailList() override { return &list; }
    int openNodeKind() const override { return kind; }
    Table list;
    int kind = 1;
};

// Two tables hold the same mails: host_.list is what the user selects in, box_ is the registered
// receive box, where the read stamp is written. Everything the view would ask of the user or hand
// to the desktop lands in the string lists at the end.
class MailViewShow : public ::testing::Test {
protected:
    void SetUp() override {
        AllDEF::SetTableColumns(TableKinds::kMail, box_);
        AllDEF::SetTableColumns(TableKinds::kMail, host_.list);
        // The registry keeps the address of box_, so TearDown has to take it out again before the
        // fixture dies.
        RegisterTable(MailBoxes::kReceive, &box_);
        addMail(kViewMsidA, kViewMailA, QStringLiteral("A"));
        addMail(kViewMsidB, kViewMailB, QStringLiteral("B"));
        MailEasyOutModule::AttachmentUi ui;
        ui.openFile = [this](const QString& path) { opened << path; };
        // Writes down the offered name and returns a null path, so no target is chosen for the
        // attachment.
        ui.saveDialog = [this](const QString&, const QString& name) {
            savesOffered << name;
            return QString();
        };
        ui.notice = [](const QString&) {};
        ui.busyCursor = [](bool) {};
        MailEasyOutModule::InstallAttachmentUi(ui);
        // The tests set answer before the call that asks.
        view_.ask = [this](const QString& question) {
            asked << question;
            return answer;
        };
        view_.launcher = [this](const QUrl& url) { launched << url.toString(); };
    }
    // The registry and the installed attachment callbacks live longer than the fixture, and both
    // point into it. Clearing them here keeps the next test from reaching a destroyed table or
    // list.
    void TearDown() override {
        RegisterTable(MailBoxes::kReceive, nullptr);
        MailEasyOutModule::InstallAttachmentUi({});
    }

    // Appends to both tables, so a mail has the same row number in each: the two of SetUp are 1
    // and 2, those a test adds go on from 3.
    void addMail(const QString& msid, const QByteArray& mail, const QString& title) {
        folder_.put(QStringLiteral("受信/") + msid, mail);
        for (Table* t : {&box_, &host_.list}) {
            const int row = t->addRow(title);
            t->setCell(row, MailRow::kMessageId, msid);
        }
    }
    // Sets the flag of every row, so an earlier selection is dropped and exactly one mail is
    // chosen when the view looks.
    void select(int row) {
        for (int r = 1; r <= host_.list.rowCount(); ++r) host_.list.setSelected(r, r == row);
        view_.MailListSelShow(-1);
    }
    QString path(const QString& msid) const { return folder_.file(QStringLiteral("受信/") + msid); }

    kivotest::TempProgramFolder folder_;
    Table box_;
    ListHost host_;
    RecordingPanes panes_;
    // Declared after panes_ and host_, to which it is bound, so that both exist before it and are
    // still there when it is destroyed.
    MailView view_{panes_, host_};
    QStringList opened, savesOffered, asked, launched;
    bool answer = true;
};

// Uses a marker text in the body pane to tell a reused mail from one decoded again, which would
// overwrite it.
TEST_F(MailViewShow, SelectedMailIsShownAndStampedReadAndNotDecodedAgain) {
    select(1);
    EXPECT_EQ(view_.shownFile(), path(kViewMsidA));
    EXPECT_TRUE(panes_.body.toPlainText().startsWith(QStringLiteral("こんにちは")));
    EXPECT_EQ(panes_.front, QStringLiteral("text"));
    EXPECT_EQ(view_.shownTitle(), QStringLiteral("A"));
    // The stamp goes to the registered box and not just to the list. Its length is checked and not
    // its value, which depends on the clock; row 2 was not selected and stays unstamped.
    EXPECT_EQ(box_.cell(1, MailRow::kLastAccess).size(), 19);
    EXPECT_TRUE(box_.cell(2, MailRow::kLastAccess).isEmpty());

    // The same row again: the panes stay as they are, the stamp is renewed.
    panes_.body.setPlainText(QStringLiteral("kept"));
    // Emptied first, so that a stamp found afterwards can only come from the second selection.
    box_.setCell(1, MailRow::kLastAccess, QString());
    select(1);
    EXPECT_EQ(panes_.body.toPlainText(), QStringLiteral("kept"));
    EXPECT_EQ(box_.cell(1, MailRow::kLastAccess).size(), 19);

    // Cleared panes decode it anew.
    view_.BoxClear();
    EXPECT_TRUE(view_.shownFile().isEmpty());
    EXPECT_EQ(view_.parts().rowCount(), 0);
    select(1);
    EXPECT_TRUE(panes_.body.toPlainText().startsWith(QStringLiteral("こんにちは")));
    // The picture and the script; the text and HTML parts have panes of their own and are not
    // listed.
    EXPECT_EQ(view_.parts().rowCount(), 2);
}

// Puts mail A into a mode, then selects B and looks at which pane is in front.
TEST_F(MailViewShow, TheViewModeCarriesToTheNextMailButHtmlFallsBackToText) {
    struct Case {
        const char* name;
        int modeOnFirst;
        bool shift;
        QString front;
        QString sourceStart;   // "" when the source is not checked
        bool wholeSource;
    };
    const Case cases[] = {
        {"text stays text", 0, false, QStringLiteral("text"), {}, false},
        {"source shows the next header block", 1, false, QStringLiteral("source"), QStringLiteral("From: jiro"), false},
        {"html opens the next in text", 2, false, QStringLiteral("text"), {}, false},
    };
    for (const Case& c : cases) {
        // Back to no mail and the text mode, since the mode of the case before would otherwise
        // carry into this one.
        view_.BoxClear();
        view_.MailViewSet(0);
        select(1);
        // A has an HTML part, so mode 2 really takes hold here; B has none.
        view_.MailViewSet(c.modeOnFirst);
        panes_.shift = c.shift;
        select(2);
        EXPECT_EQ(panes_.front, c.front) << c.name;
        if (!c.sourceStart.isEmpty()) {
            EXPECT_TRUE(panes_.source.toPlainText().startsWith(c.sourceStart)) << c.name;
            // Without Shift the source pane gets the header block alone, so B's "second body" must
            // be missing from it.
            EXPECT_EQ(panes_.source.toPlainText().contains(QStringLiteral("second body")), c.wholeSource) << c.name;
        }
    }
}

TEST_F(MailViewShow, ShiftShowsTheWholeSourceAndTheHtmlFileAsText) {
    select(1);
    panes_.shift = true;
    // "echo hi" stands in the last part of A, so finding it shows that the source goes beyond the
    // header block, to the final attachment.
    view_.MailViewSet(1);
    EXPECT_TRUE(panes_.source.toPlainText().contains(QStringLiteral("echo hi")));
    // With Shift the HTML command brings the source pane to the front and fills it with the
    // markup, so the tags can be read as text.
    view_.MailViewSet(2);
    EXPECT_EQ(panes_.front, QStringLiteral("source"));
    EXPECT_TRUE(panes_.source.toPlainText().contains(QStringLiteral("<p>html part</p>")));
    panes_.shift = false;
    // The same mode asked for again, now without Shift: the view must act on it although mode 2
    // was the last one set.
    view_.MailViewSet(2);
    EXPECT_EQ(panes_.front, QStringLiteral("html"));
    // The pane is given the page that GivenPageFile derives from the mail's HTML file, not the
    // path in the record itself.
    EXPECT_EQ(panes_.htmlFile, MailEasyOutModule::GivenPageFile(view_.record().HtmlFile));
    // A mail without HTML cannot be put in the HTML view.
    select(2);
    view_.MailViewSet(2);
    EXPECT_EQ(panes_.front, QStringLiteral("text"));
}

TEST_F(MailViewShow, AutomaticHtmlRowOpensInItsExportedPage) {
    // Set before the row is selected, because selecting is what opens the HTML view for such a
    // row.
    host_.list.setCell(2, MailRow::kAutoHtml, QStringLiteral("1"));
    select(2);
    EXPECT_EQ(panes_.front, QStringLiteral("html"));
    // B has no HTML part, so the page is made from its text under WORK, named by the mail's id
    // with .htm; the pane again gets the path derived from it.
    EXPECT_EQ(panes_.htmlFile,
              MailEasyOutModule::GivenPageFile(folder_.file(QStringLiteral("WORK/") + kViewMsidB + QStringLiteral(".htm"))));
    EXPECT_TRUE(QFile::exists(panes_.htmlFile));
    EXPECT_TRUE(folder_.get(QStringLiteral("WORK/") + kViewMsidB + QStringLiteral(".htm")).contains("second body"));
}

// A page too long for the HTML view (the mail's own, or the one its text
// would make for an automatic row) is not shown: the text pane stays in
// front, its first line saying why, once however often it is asked for.
TEST_F(MailViewShow, APageTooLongForTheHtmlViewLeavesTheTextSayingWhy) {
    // Lines are added until their size first passes the limit, so the text alone is too long
    // before an HTML wrapper adds to it, and the test follows the limit if that changes.
    QByteArray lines;
    for (int line = 0; lines.size() <= MailEasyOutModule::kMostShownPageBytes; ++line)
        lines += "line " + QByteArray::number(line) + " of the monthly news\r\n";
    const QString page = QStringLiteral("0123456789abcdef0123456789abcdec");
    // Becomes row 3, a mail whose own HTML is too long; the plain text mail added next becomes row
    // 4 and is marked for automatic HTML.
    addMail(page, "From: shop@example.jp\r\nSubject: C\r\nContent-Type: text/html\r\n\r\n<pre>" + lines + "</pre>",
            QStringLiteral("C"));
    const QString text = QStringLiteral("0123456789abcdef0123456789abcded");
    addMail(text, "From: shop@example.jp\r\nSubject: D\r\n\r\n" + lines, QStringLiteral("D"));
    host_.list.setCell(4, MailRow::kAutoHtml, QStringLiteral("1"));
    for (const int row : {3, 4}) {
        SCOPED_TRACE(row);
        select(row);
        // Asked for twice on purpose, and on row 4 a third time by the selection itself; the
        // notice in the text must still stand there once.
        view_.MailViewSet(2);
        view_.MailViewSet(2);
        EXPECT_EQ(panes_.front, QStringLiteral("text"));
        // Nothing in these panes resets htmlFile, so it would still show a page handed over at any
        // earlier step.
        EXPECT_TRUE(panes_.htmlFile.isEmpty()) << "the page was shown";
        const QString body = panes_.body.toPlainText();
        EXPECT_TRUE(body.startsWith(QStringLiteral("（HTMLのページが大きいため（"))) << body.left(80).toStdString();
        EXPECT_EQ(body.count(QStringLiteral("HTMLのページが大きいため")), 1);
    }
    // For the automatic row the length is judged before anything is written, so no exported page
    // is left under WORK.
    EXPECT_FALSE(QFile::exists(folder_.file(QStringLiteral("WORK/") + text + QStringLiteral(".htm"))))
        << "a page was made of the text";
}

TEST_F(MailViewShow, HtmlCommandWithoutTheMailsTextTellsTheUser) {
    QStringList notices;
    view_.notice = [&](const QString& text) { notices << text; };
    // The row is selected but not shown, so the view has no text of this mail to work with.
    host_.list.setSelected(1, true);
    // Called with -1 it tells the user why nothing happens; with 0, further down, the count of
    // notices must stay at 1.
    view_.MailHtmlShow(-1);
    EXPECT_EQ(notices.size(), 1);
    EXPECT_EQ(panes_.front, QStringLiteral("text"));
    view_.MailHtmlShow(0);
    EXPECT_EQ(notices.size(), 1) << "the automatic call stays quiet";
}

// A is shown first, and after each bad row both its path and its text must still be there.
TEST_F(MailViewShow, RowsWithoutAFileLeaveThePanesAsTheyWere) {
    select(1);
    const QString shown = view_.shownFile();
    struct Case {
        const char* name;
        int kind;
        QString msid;
    };
    // The third id leads out of 受信 and back to B's file, which does exist, so it has to be refused
    // for being a path and not for a missing file.
    const Case cases[] = {
        {"mail file gone", 1, QStringLiteral("ffffffffffffffffffffffffffffffff")},
        {"held header gone", 17, QStringLiteral("ffffffffffffffffffffffffffffffff")},
        {"id that is a path", 1, QStringLiteral("../受信/") + kViewMsidB},
    };
    for (const Case& c : cases) {
        host_.kind = c.kind;
        // Added to the list alone; there is no such row in the registered box.
        const int row = host_.list.addRow(QStringLiteral("gone"));
        host_.list.setCell(row, MailRow::kMessageId, c.msid);
        host_.list.setCell(row, 6, c.msid);  // where the held list keeps it
        select(row);
        EXPECT_EQ(view_.shownFile(), shown) << c.name;
        EXPECT_TRUE(panes_.body.toPlainText().startsWith(QStringLiteral("こんにちは"))) << c.name;
    }
}

TEST_F(MailViewShow, AttachmentsOpenOnlyAsDataAfterAskingFromTheMailsOwnFolder) {
    select(1);
    struct Case {
        const char* name;
        QString file;
        bool answer;
        bool asked;
        bool opened;
    };
    const Case cases[] = {
        {"data file, yes", QStringLiteral("photo.jpg"), true, true, true},
        {"data file, no", QStringLiteral("photo.jpg"), false, true, false},
        {"script is never opened", QStringLiteral("run.sh"), true, false, false},
    };
    for (const Case& c : cases) {
        opened.clear();
        asked.clear();
        answer = c.answer;
        int row = 0;
        // The row is looked up by file name, so the test does not depend on the order of the
        // parts; 0 means not found, as rows count from 1.
        for (int r = 1; r <= view_.parts().rowCount(); ++r)
            if (view_.parts().cell(r, MailPartRow::kFileName) == c.file) row = r;
        ASSERT_GT(row, 0) << c.name;
        view_.AttachmentOpen(row);
        EXPECT_EQ(!asked.isEmpty(), c.asked) << c.name;
        // Fatal on a wrong count, because opened[0] is read right after.
        ASSERT_EQ(opened.size(), c.opened ? 1 : 0) << c.name;
        if (c.opened) {
            // The file opened lies in the part folder that belongs to this very mail, under its
            // own name.
            EXPECT_EQ(opened[0], MailEasyOutModule::PartFolderOf(path(kViewMsidA)) + c.file) << c.name;
        }
    }
    // savesOffered is not cleared between the cases. For the script the answer stood at yes, yet
    // no question came: it is turned away before asking and goes to the save dialog instead.
    EXPECT_TRUE(savesOffered.contains(QStringLiteral("run.sh"))) << "a script is offered for saving";
}

TEST_F(MailViewShow, SaveAsFileOffersACleanNameAndWritesShiftJis) {
    // Holds a slash, a backslash and a tab, which cannot stay in a file name; each becomes one
    // underscore, giving a_b_c_d. It is set before selecting, since the view takes the title from
    // the selected row.
    host_.list.setCell(1, MailRow::kTitle, QStringLiteral("a/b\\c\td"));
    select(1);
    QString offered;
    const QString target = folder_.file(QStringLiteral("saved.txt"));
    view_.saveDialog = [&](const QString&, const QString& name) {
        offered = name;
        return target;
    };
    view_.SaveBodyAsFile();
    EXPECT_EQ(offered, QStringLiteral("a_b_c_d.txt"));
    EXPECT_EQ(folder_.get(QStringLiteral("saved.txt")), Cp932::encode(panes_.body.toPlainText()));
    // Looks at the start as well, because the comparison above would also hold if the pane and the
    // file were both empty.
    EXPECT_TRUE(folder_.get(QStringLiteral("saved.txt")).startsWith(Cp932::encode(QStringLiteral("こんにちは"))));
}

// The chosen file not written: the family hears it with the path and the
// cause, and nothing stands at the path.
TEST_F(MailViewShow, ASaveAsFileThatCannotBeWrittenIsToldWithItsCause) {
    select(1);
    kivotest::SmallDisk disk(64);
    QStringList notices;
    view_.notice = [&](const QString& text) { notices << text; };
    // Each choice brings a path that cannot be written and the cause the user should read for it.
    const std::vector<kivotest::UnwritableChoice> choices = kivotest::UnwritableChoices(folder_.path(), disk, QStringLiteral("note.txt"));
    for (const kivotest::UnwritableChoice& c : choices) {
        SCOPED_TRACE(c.what);
        notices.clear();
        view_.saveDialog = [&](const QString&, const QString&) { return c.path; };
        view_.SaveBodyAsFile();
        // Compares the whole list, so exactly one notice must come, with the path followed by the
        // cause in full-width brackets.
        EXPECT_EQ(notices, QStringList{MailViewLinks::kTextNotSaved + c.path + u'（' + c.cause + u'）'});
        // A failed save must not leave a partial or empty file behind.
        EXPECT_FALSE(QFile::exists(c.path));
    }
}

TEST_F(MailViewShow, OnlyWebLinksReachTheBrowser) {
    const char* const refused[] = {"file:///etc/passwd", "javascript:alert(1)", "\\\\host\\share\\x.exe",
                                   "mailto:a@example.jp", "http://localhost/", "ms-settings:home"};
    for (const char* target : refused) view_.HtmlLinkFollow(QUrl(QString::fromLatin1(target)));
    EXPECT_TRUE(launched.isEmpty());
    view_.HtmlLinkFollow(QUrl(QStringLiteral("https://example.org/a?b=1")));
    // The address arrives whole, with its query.
    EXPECT_EQ(launched, QStringList{QStringLiteral("https://example.org/a?b=1")});

    launched.clear();
    // The file link comes first, so the view has to pass over it and pick the web address, ending
    // at the space and leaving "for more" out.
    panes_.selection = QStringLiteral("see file:///etc/passwd or http://example.jp/x.html for more");
    view_.BrowserOpenSelection();
    EXPECT_EQ(launched, QStringList{QStringLiteral("http://example.jp/x.html")});
}

}  // namespace
