// The body editor on a real browser page: its reads answer from the mirror at
// once, our own writes are no edit, plain mode refuses markup, and a mail's
// scripts and remote pictures never run or load.
#include "composer/ui/body_editor.h"
#include "composer/html/dhtml_module.h"
#include "composer/writer/html_capture.h"
#include "maillib/html/html_still.h"
#include "foundation/channel/channel_words.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "maillib/msg_string.h"
#include "platform/event_wait.h"
#include "tests/composer/writer/sent_html_mail.h"
#include "tests/support/outside_tool.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/web_engine_test_env.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QTcpSocket>

namespace {

using ComposeWindowUi::BodyEditor;

// Drives a BodyEditor that holds a live web page and compares what the editor answers (plainText,
// documentHtml, its command statuses) with fixed texts or with what a script run in that same page
// answers. The usual path is setDocument, a wait until busy() clears, then a paste, a command or a
// script, another wait, and the checks. Work given to the editor finishes later through the event
// loop, so a result read without a wait may still be the old one. Scripts sent straight to the
// page are followed by an editor call or by a wait for their answer. The tests build their own
// editors and share nothing but the web engine's set-up.
constexpr int kPageWaitMs = 60000;

class BodyEditorTest : public ::testing::Test {
protected:
    // GoogleTest calls this once before the suite's first test, so the web engine's environment is
    // in place before any editor makes a page.
    static void SetUpTestSuite() { kivotest::WebEngineTestEnvironment(); }

    // Loads the document and waits until the mirror holds it.
    static bool Load(BodyEditor& editor, const QString& html) {
        // setDocument returns before the page holds the document, hence the wait below. The second
        // argument is empty here; the picture test needs the work folder there and so calls
        // setDocument itself.
        editor.setDocument(html, QString());
        return EventWait::until([&] { return !editor.busy(); }, kPageWaitMs);
    }
    // The same wait without a load, for use after a paste or a command. False means the time ran
    // out, so callers assert it before they read anything.
    static bool Settled(BodyEditor& editor) {
        return EventWait::until([&] { return !editor.busy(); }, kPageWaitMs);
    }
};

// An empty text still gives one line, <DIV>&nbsp;</DIV>: the blank that typed text has to replace,
// and the place where TheTextSentIsTheBrowsersForEveryFormOfBody puts its bodies.
QString Doc(const QString& text) {
    return DHTMLModule::HtmlDocMake(text, QString(), DHTMLModule::StyleBlockMake({}), false);
}

TEST_F(BodyEditorTest, TheDocumentsTextIsTheBrowsersTextWithCrLfLines) {
    BodyEditor editor;
    editor.resize(400, 300);
    editor.show();
    ASSERT_TRUE(Load(editor, Doc(QStringLiteral("一行目\r\n\r\n三行目 <b>&"))));
    // The empty second line comes back as one blank, not as nothing: the document holds it as
    // &nbsp;, which the plain text gives as an ordinary space. No line end follows the last line.
    EXPECT_EQ(editor.plainText(), QStringLiteral("一行目\r\n \r\n三行目 <b>&"));
    // Text that looks like markup has to be escaped in the document, or the <b> would become an
    // element and vanish from the text.
    EXPECT_TRUE(editor.documentHtml().contains(QStringLiteral("三行目 &lt;b&gt;&amp;")));
    EXPECT_FALSE(editor.edited());

    editor.focus();
    editor.pasteText(QStringLiteral("差し込み\r\n"));
    ASSERT_TRUE(Settled(editor));
    EXPECT_TRUE(editor.plainText().contains(QStringLiteral("差し込み"))) << editor.plainText().toStdString();
    EXPECT_FALSE(editor.edited()) << "our own paste is no edit of the user's";
}

// A new page has no caret until it is clicked: what the window pastes at
// once (a forward's header block) lands at its top, and what is typed first
// replaces the blank of an empty first line.
TEST_F(BodyEditorTest, APasteIntoANewPageLandsAtItsTopAndAnEmptyLinesBlankGoes) {
    BodyEditor editor;
    editor.resize(400, 300);
    editor.show();
    // No wait stands between this and the paste, so the paste may come while the page is still
    // loading and has to be kept until the document is in place.
    editor.setDocument(DHTMLModule::HtmlDocMake(QStringLiteral("一行目"), QString(), DHTMLModule::StyleBlockMake({}), true),
                       QString());
    editor.pasteText(QStringLiteral("\r\n----- Orgianl Message -----\r\n"));
    ASSERT_TRUE(Settled(editor));
    const QStringList lines = editor.plainText().split(QStringLiteral("\r\n"));
    const qsizetype block = lines.indexOf(QStringLiteral("----- Orgianl Message -----"));
    // indexOf gives -1 for a missing line, and -1 would satisfy the order check below whenever the
    // text is there; this check is what catches a lost block.
    EXPECT_GE(block, 0) << editor.plainText().toStdString();
    EXPECT_GT(lines.indexOf(QStringLiteral("一行目")), block) << "above the rule and the text";

    // The same editor takes a second document, which replaces the first one and the block pasted
    // into it.
    ASSERT_TRUE(Load(editor, Doc(QString())));
    editor.pasteText(QStringLiteral("入力"));
    ASSERT_TRUE(Settled(editor));
    // Compared whole: a blank left before or after the typed text would fail here, where a search
    // for the text would not.
    EXPECT_EQ(editor.plainText(), QStringLiteral("入力"));
}

// An input method's commit on the empty line of a new mail, in either mode,
// takes the place of the line's blank as a typed key does.
TEST_F(BodyEditorTest, AnInputMethodsCommitTakesTheEmptyLinesBlank) {
    // Each mode gets a new editor, so the second round starts again from an untouched empty line.
    for (const bool html : {true, false}) {
        SCOPED_TRACE(html ? "HTML" : "plain text");
        BodyEditor editor;
        editor.resize(400, 300);
        editor.show();
        QApplication::setActiveWindow(&editor);
        editor.setHtmlCommandsEnabled(html);
        ASSERT_TRUE(Load(editor, Doc(QString())));
        editor.focus();
        // The editor hands keyboard focus to an inner widget, its focus proxy. That widget may not
        // exist yet, so both its presence and its focus are waited for.
        ASSERT_TRUE(EventWait::until([&] { return editor.focusProxy() && editor.focusProxy()->hasFocus(); }, kPageWaitMs));
        // Widget focus is not yet page focus: the page learns of it later. This asks the page
        // itself; runJavaScript answers through the event loop, so each question needs its own
        // short wait.
        const auto pageFocused = [&] {
            bool focused = false, answered = false;
            editor.page()->runJavaScript(QStringLiteral("document.hasFocus()"), QWebEngineScript::ApplicationWorld,
                                         [&](const QVariant& v) { focused = v.toBool(); answered = true; });
            EventWait::until([&] { return answered; }, 5000);
            return focused;
        };
        ASSERT_TRUE(EventWait::until(pageFocused, kPageWaitMs));
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("入力"));
        // sendEvent delivers before it returns, so the event may live on the stack. It goes to the
        // focus proxy, the widget that has the focus, not to the editor around it.
        QCoreApplication::sendEvent(editor.focusProxy(), &commit);
        // The commit is input from outside the editor's own calls, so the wait is for the text to
        // appear and not for busy() to clear. The exact comparison after it then shows whether the
        // line's blank has gone.
        ASSERT_TRUE(EventWait::until([&] { return editor.plainText().contains(QStringLiteral("入力")); }, kPageWaitMs))
            << editor.documentHtml().toStdString();
        EXPECT_EQ(editor.plainText(), QStringLiteral("入力"));
    }
}

TEST_F(BodyEditorTest, PlainModeRefusesMarkupAndHtmlModeTakesIt) {
    BodyEditor editor;
    editor.show();
    ASSERT_TRUE(Load(editor, Doc(QStringLiteral("太字にする"))));
    // html is the mode to set; bold is whether the bold command must take effect in that mode.
    struct Case {
        bool html;
        bool bold;
    };
    // Plain mode has to come first: both rounds share one document, and the <b> made in HTML mode
    // would still be there when plain mode is checked for having none.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        editor.setHtmlCommandsEnabled(c.html);
        // Bold needs a range to work on; with a mere caret no <b> would be put around the existing
        // text.
        editor.execCommand(QStringLiteral("selectAll"));
        editor.execCommand(QStringLiteral("bold"));
        ASSERT_TRUE(Settled(editor));
        EXPECT_EQ(editor.documentHtml().contains(QStringLiteral("<b>")), c.bold) << c.html;
        // Compares two truth values: the status must be On exactly when bold took effect, so On in
        // plain mode fails as much as a missing On in HTML mode.
        EXPECT_EQ(editor.queryStatus(QStringLiteral("bold")) == ComposeWindow::CommandStatus::On, c.bold) << c.html;
        if (!c.html) {
            EXPECT_EQ(editor.queryStatus(QStringLiteral("bold")), ComposeWindow::CommandStatus::Disabled) << "disabled in plain mode";
        }
    }
}

TEST_F(BodyEditorTest, AMailsScriptNeverRunsAndNothingRemoteLoads) {
    QTcpServer server;
    // Port 0 lets the system pick a free port. A server really listens there, so a load that got
    // through would be counted and not merely fail to connect.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    int connections = 0;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        // One signal can stand for several waiting connections; nextPendingConnection gives null
        // once none is left, which ends the loop.
        while (QTcpSocket* socket = server.nextPendingConnection()) {
            ++connections;
            socket->close();
            socket->deleteLater();
        }
    });
    const QString port = QString::number(server.serverPort());
    BodyEditor editor;
    editor.show();
    // Three attempts in one page: a style sheet and a picture from the server above, and a script
    // that would change the text of the div from 元 to "ran".
    ASSERT_TRUE(Load(editor, QStringLiteral("<html><head><link rel=stylesheet href=\"http://127.0.0.1:") + port +
                                 QStringLiteral("/s.css\"></head><body><div id=t>元</div><img src=\"http://127.0.0.1:") +
                                 port +
                                 QStringLiteral("/p.png\"><script>document.getElementById('t').textContent="
                                                "'ran';</script></body></html>")));
    // A request could still leave after the document has settled; counting at once could miss it.
    EventWait::pumpFor(500);
    EXPECT_EQ(editor.plainText().trimmed(), QStringLiteral("元"));
    EXPECT_EQ(connections, 0);
}

TEST_F(BodyEditorTest, ADocumentTheBrowserGivesBackGoesOutWithItsPicturesAsParts) {
    KIVO_SKIP_WITHOUT_TOOL("python3");
    kivotest::TempProgramFolder folder;
    ASSERT_TRUE(MailFolderSet(folder.path()));
    QDir().mkpath(WorkFolder() + QStringLiteral("m.parts"));
    // Writes the bytes and gives the path back, so that a picture can be made and named in one
    // statement. The file is closed when f goes out of scope, before the path is used.
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    };
    QDir().mkpath(folder.file(QStringLiteral("絵")));
    const QByteArray chosenBytes = QByteArray::fromBase64(
        "R0lGODlhAQABAIAAAP8AAP///yH5BAAAAAAALAAAAAABAAEAAAICRAEAOw==");
    const QString chosen = write(folder.file(QStringLiteral("絵/赤.gif")), chosenBytes);
    // One byte more than the chosen picture, so that the two differ: swapped or doubled parts then
    // show when the bytes are compared at the end.
    const QString part = write(WorkFolder() + QStringLiteral("m.parts/p.gif"), chosenBytes + "x");

    BodyEditor editor;
    editor.resize(400, 300);
    editor.show();
    // The chosen picture lies outside the work folder and is named to the editor before it is
    // inserted. The other one lies under the work folder, which setDocument is given, and is
    // reached by a relative address.
    editor.allowPicture(chosen);
    editor.setDocument(DHTMLModule::HtmlDocMake(QStringLiteral("写真を送ります"), WorkFolder(),
                                                DHTMLModule::StyleBlockMake({}), false),
                       WorkFolder());
    ASSERT_TRUE(Settled(editor));
    editor.focus();
    // Goes in as a file: address, yet HtmlBodyMake must give back the plain path, Japanese folder
    // and file name included. The second picture is inserted at the caret after this one, which
    // fixes the order of body.pictures.
    editor.execCommand(QStringLiteral("insertImage"), QUrl::fromLocalFile(chosen).toString());
    editor.execCommand(QStringLiteral("insertHTML"), QStringLiteral("<img src=\"m.parts/p.gif\">"));
    ASSERT_TRUE(Settled(editor));
    const QString html = editor.documentHtml();
    // The marker comments have to survive the trip through the browser's own reading and writing
    // of the page; the last check of this test makes sure that they do not go out with the mail.
    ASSERT_TRUE(html.contains(QStringLiteral("<!-- HTMLEDITOR BASE ADD START -->"))) << html.toStdString();
    ASSERT_TRUE(html.contains(QStringLiteral("<!-- STYLE ADD END -->")));

    // The chosen file and the work folder are handed over again here: the document carries only
    // addresses, and this call turns them into files to send.
    const OutgoingMail::HtmlBody body = OutgoingMail::HtmlBodyMake(html, 2, {{chosen}, WorkFolder()});
    ASSERT_EQ(body.pictures.size(), 2u) << html.toStdString();
    EXPECT_EQ(body.pictures[0].file, chosen);
    EXPECT_EQ(body.pictures[1].file, part);
    QString error;
    const QString mail = composetest::WriteHtmlMail(editor.plainText(), body, &error);
    ASSERT_FALSE(mail.isEmpty()) << error.toStdString();
    const auto out = kivotest::RunTool(QStringLiteral("python3"),
                                       {QStringLiteral(KIVO_SOURCE_DIR "/tests/composer/writer/read_mail.py")},
                                       mail.toUtf8());
    ASSERT_TRUE(out);
    // Goes down to the first mail, the first part of its body, and the parts within that. They are
    // expected in the order plain text, HTML, chosen picture, forwarded picture.
    const QJsonArray parts = QJsonDocument::fromJson(*out)
                                 .array()[0]
                                 .toObject()[u"body"]
                                 .toObject()[u"parts"]
                                 .toArray()[0]
                                 .toObject()[u"parts"]
                                 .toArray();
    ASSERT_EQ(parts.size(), 4);
    EXPECT_TRUE(parts[0].toObject()[u"text"].toString().contains(QStringLiteral("写真を送ります")));
    const QString shown = parts[1].toObject()[u"text"].toString();
    for (int i = 0; i < 2; ++i) {
        const QString id = parts[i + 2].toObject()[u"cid"].toString();
        // A Content-ID stands in angle brackets that a cid: address leaves out. For <a@b>, five
        // characters long, mid(1, 3) gives a@b, and the HTML must hold "cid:a@b" with its quotes.
        EXPECT_TRUE(shown.contains(QStringLiteral("\"cid:") + id.mid(1, id.size() - 2) + u'"')) << shown.toStdString();
        EXPECT_EQ(parts[i + 2].toObject()[u"hex"].toString().toLatin1(), (i == 0 ? chosenBytes : chosenBytes + "x").toHex());
    }
    EXPECT_FALSE(shown.contains(QStringLiteral("HTMLEDITOR")));
}

TEST_F(BodyEditorTest, TheCaretInBoldMixedAndPlainTextGivesTheStatuses) {
    BodyEditor editor;
    editor.resize(400, 300);
    editor.show();
    ASSERT_TRUE(Load(editor, QStringLiteral("<html><body><div id=p>plain</div><div><b id=b>bold</b> and "
                                            "<u id=u>under</u></div><table border=1><tr><td id=c>x</td></tr></table>"
                                            "</body></html>")));
    editor.focus();
    ASSERT_TRUE(Settled(editor));
    using Status = ComposeWindow::CommandStatus;
    // select is a script statement that works on s, the page's selection; the three statuses are
    // what the bold, underline and cell controls must then show.
    struct Case {
        const char* name;
        const char* select;
        Status bold, underline, cell;
    };
    // In the mixed case the selection runs from offset 1 in "bold" to offset 2 in "under", that is
    // "old and un". Part of it is bold and part underlined, so both controls are Mixed. The cell
    // control is enabled only in the last case, with the caret inside the table.
    const Case cases[] = {
        {"caret in plain text", "s.collapse(document.getElementById('p').firstChild, 2)", Status::Enabled,
         Status::Enabled, Status::Disabled},
        {"bold selected", "s.selectAllChildren(document.getElementById('b'))", Status::On, Status::Enabled,
         Status::Disabled},
        {"bold and plain selected",
         "s.setBaseAndExtent(document.getElementById('b').firstChild, 1, document.getElementById('u').firstChild, 2)",
         Status::Mixed, Status::Mixed, Status::Disabled},
        {"caret in a cell", "s.collapse(document.getElementById('c').firstChild, 0)", Status::Enabled, Status::Enabled,
         Status::Enabled},
    };
    for (const Case& c : cases) {
        // Kept for the failure message alone: it tells a status that never changed from one that
        // changed to the wrong value.
        const Status before = editor.controlStatus(5019);
        editor.page()->runJavaScript(QStringLiteral("(function(){ var s = window.getSelection(); ") +
                                         QLatin1String(c.select) + QStringLiteral("; })();"),
                                     QWebEngineScript::ApplicationWorld);
        // The page reports the caret; a command round trip makes sure it came.
        editor.setHtmlCommandsEnabled(true);
        // The report of the new caret comes in through the event loop; read too early, the
        // statuses could still be those of the case before.
        EventWait::pumpFor(300);
        ASSERT_TRUE(Settled(editor));
        EXPECT_EQ(editor.controlStatus(5000), c.bold) << c.name;
        EXPECT_EQ(editor.controlStatus(5048), c.underline) << c.name;
        EXPECT_EQ(editor.controlStatus(5019), c.cell) << c.name << " was " << int(before);
    }
}

TEST_F(BodyEditorTest, TableCommandsWorkOnTheCellAtTheCaretAndTabPutsEightBlanks) {
    BodyEditor editor;
    editor.resize(400, 300);
    editor.show();
    ASSERT_TRUE(Load(editor, QStringLiteral("<html><body><div id=p>a</div></body></html>")));
    editor.focus();
    // Puts the caret after the "a", so that the table goes in there and the paragraph's text stays
    // whole for the TAB check below.
    editor.page()->runJavaScript(
        QStringLiteral("window.getSelection().collapse(document.getElementById('p').firstChild, 1);"),
        QWebEngineScript::ApplicationWorld);
    editor.controlExec(5022, DHTMLModule::TableMarkup(1, 2, 1, 1, QString()));
    ASSERT_TRUE(Settled(editor));
    // The first cell of the new table. The caret must be inside a cell before the next commands,
    // since they work on the cell that holds it.
    editor.page()->runJavaScript(
        QStringLiteral("window.getSelection().collapse(document.querySelector('td').firstChild, 0);"),
        QWebEngineScript::ApplicationWorld);
    // A row, then a column, then one cell less. The cells go from 2 to 4 with the row, to 6 with a
    // column over both rows, and to 5 after the removal; the rows stay at 2.
    for (const int number : {5021, 5020, 5005}) editor.controlExec(number);
    ASSERT_TRUE(Settled(editor));
    const QString html = editor.documentHtml();
    EXPECT_EQ(html.count(QStringLiteral("<tr")), 2) << html.toStdString();
    EXPECT_EQ(html.count(QStringLiteral("<td")), 5) << "2, a row of 2, a column of 2, one cell less: " << html.toStdString();
    // Either spelling will do: attribute names mean the same in HTML whatever their case, and what
    // is checked is the spacing given to TableMarkup.
    EXPECT_TRUE(html.contains(QStringLiteral("cellspacing=\"1\"")) || html.contains(QStringLiteral("cellSpacing=\"1\"")))
        << html.toStdString();

    // The browser does nothing of its own for a key event made by a script, so the blanks can only
    // come from a key handler in the page.
    editor.page()->runJavaScript(
        QStringLiteral("window.getSelection().collapse(document.getElementById('p').firstChild, 1);"
                       "document.body.dispatchEvent(new KeyboardEvent('keydown', {key: 'Tab', bubbles: true}));"),
        QWebEngineScript::ApplicationWorld);
    // The script gives no answer to wait for; this call puts editor work behind it, so that the
    // wait covers the key's effect too.
    editor.setHtmlCommandsEnabled(true);
    ASSERT_TRUE(Settled(editor));
    EXPECT_TRUE(editor.plainText().startsWith(QStringLiteral("a        "))) << editor.plainText().toStdString();
}

// The browser's own text of the page, with the line ends and blanks the
// window sends.
QString BrowsersText(BodyEditor& editor) {
    QString text;
    bool answered = false;
    // The application world sees the same document as the mail but keeps its script variables
    // apart from the page's own.
    editor.page()->runJavaScript(QStringLiteral("document.body.innerText"), QWebEngineScript::ApplicationWorld,
                                 [&](const QVariant& v) {
                                     text = v.toString();
                                     answered = true;
                                 });
    EventWait::until([&] { return answered; }, kPageWaitMs);
    text.replace(QChar(0x00A0), QLatin1Char(' '));
    // Pairs are first brought down to a bare LF. Without this the next line would turn a CR LF
    // into CR CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

// The editor reads the text of a body of plain lines itself rather than
// wait for the page's layout: whatever form a body takes (our lines, the
// browser's, a loaded or pasted mail's), loaded and after a paste of
// several lines inside its first line, the text sent is the browser's.
TEST_F(BodyEditorTest, TheTextSentIsTheBrowsersForEveryFormOfBody) {
    struct Case {
        const char* name;
        const char* body;
    };
    // The cases hold no expected text, as the browser's reading of the same page is the measure. A
    // new form of body needs only a name and its markup here.
    const Case cases[] = {
        {"our lines", "<DIV>一行目</DIV>\r\n<DIV>&nbsp;</DIV>\r\n<DIV>三行目 &lt;b&gt;&amp;</DIV>\r\n"},
        {"the browser's empty lines", "<div><br></div><div>a</div><div><br></div><div><br></div><div>b</div><div><br></div>"},
        {"runs of blanks kept", "<div>a \u00a0 b \u00a0</div><div>&nbsp; c</div><div>&nbsp;</div>"},
        {"a blank at a line's ends", "<div> a</div><div>b </div>"},
        {"a blank beside a line break", "<div>a <br> b</div>"},
        {"blanks the browser folds within a line", "<div>a   b</div><div>c\td\r\ne</div>"},
        {"TAB spans", "<div><span style=\"white-space:pre\">\t</span>a<span style=\"white-space:pre\">\t</span>b"
                      "<span style=\"white-space:pre\">\t</span></div>"},
        {"a blank beside a TAB", "<div>a <span style=\"white-space:pre\">\t</span> b</div>"},
        {"text straight in the body", "前文<div>a</div>後文<br>続き"},
        {"nested lines", "<div><div>a</div>b<div><div>c</div></div></div><div>d</div>"},
        {"line breaks inside a line", "<div>a<br>b<br></div><div>c<br><br></div><div>d</div>"},
        {"empty lines", "<div></div><div>a</div><div></div><div></div>"},
        {"comments and split text", "<div>a<!-- x --> b<!-- y -->c</div><!-- z --><div>d</div>"},
        {"formatting inside a line", "<div>a<span>b</span> <b>c</b></div>"},
        {"lines hidden or styled", "<div style=\"display:none\">a</div><div>b</div><p>c</p><div class=x>d</div>"},
        {"the page's own style", "<style>div { text-transform: uppercase } span { white-space: normal }</style>"
                                 "<div>ab</div><div>c<span style=\"white-space:pre\">\t</span>d</div>"},
        {"blanks between lines", "\r\n  <div>a</div>\r\n\t<div>b</div>\r\n"},
        {"a picture and a rule", "<div>a<img alt=\"x\">b</div><div><hr></div><div>c</div>"},
    };
    BodyEditor editor;
    editor.resize(400, 300);
    editor.show();
    editor.setHtmlCommandsEnabled(false);
    for (const Case& c : cases) {
        // The one blank line of an empty document gives way to the case's body, so the head and
        // style around it are those of a real mail. The pattern must match what HtmlDocMake writes
        // letter for letter; otherwise each case would test the same blank page and still pass.
        ASSERT_TRUE(Load(editor, Doc(QString()).replace(QStringLiteral("<DIV>&nbsp;</DIV>\r\n"),
                                                        QString::fromUtf8(c.body))))
            << c.name;
        EXPECT_EQ(editor.plainText().toStdString(), BrowsersText(editor).toStdString()) << c.name << ": loaded";

        editor.focus();
        // Looks for the first text node with more than white space in it and puts the caret after
        // its first character. The line breaks between the divs are text nodes too and would
        // otherwise be found first. With no such node the selection stays as it is.
        editor.page()->runJavaScript(
            QStringLiteral("(function () { var w = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT), n;"
                           " while ((n = w.nextNode()) && !n.nodeValue.trim()) {}"
                           " if (n) window.getSelection().collapse(n, 1); })();"),
            QWebEngineScript::ApplicationWorld);
        // Has the awkward blanks together: an empty line, a line starting with a blank and a TAB,
        // two blanks in a row, a blank at a line's end and a last line of only a TAB.
        editor.pasteText(QStringLiteral("x\r\n\r\n \ty  z \r\n\t"));
        ASSERT_TRUE(Settled(editor)) << c.name;
        EXPECT_EQ(editor.plainText().toStdString(), BrowsersText(editor).toStdString()) << c.name << ": after a paste";
    }
}

}  // namespace

namespace {

// The page never leaves the document it was given: a refresh to a web
// address or to a local file is refused and the text stays.
// Once an editor's first document is in place, the next editor's page is
// made and loaded with it: the next editor takes it, as it is for the same
// document and loading another for any other, and what was queued before
// the page was in place lands in it. No page is kept once no editor is.
TEST_F(BodyEditorTest, TheNextEditorTakesThePageMadeReadyWithTheFirstDocument) {
    const QString first = Doc(QStringLiteral("新しいメール"));
    {
        // This editor outlives both rounds below, since a ready page is kept only while some
        // editor exists; its block ends before the last check.
        BodyEditor editor;
        editor.resize(400, 300);
        editor.show();
        ASSERT_TRUE(Load(editor, first));
        struct Case {
            const char* name;
            QString document;
            QString text;
        };
        for (const Case& c : {Case{"the same document", first, QStringLiteral("新しいメール")},
                              Case{"another document", Doc(QStringLiteral("別の文")), QStringLiteral("別の文")}}) {
            // Waited for in each round: the editor of the round before took the ready page, so
            // another has to be made first.
            ASSERT_TRUE(EventWait::until([] { return BodyEditor::SpareReady(); }, kPageWaitMs)) << c.name;
            BodyEditor next;
            next.resize(400, 300);
            next.show();
            // Making and showing the editor is enough to take the ready page, before it is given
            // any document.
            EXPECT_FALSE(BodyEditor::SpareKept()) << c.name << ": taken";
            next.setDocument(c.document, QString());
            // Pasted without a wait after setDocument. The text must land at the top of the new
            // document and not in the one the ready page was loaded with, hence 追記 in front of the
            // case's own text.
            next.pasteText(QStringLiteral("追記"));
            ASSERT_TRUE(Settled(next)) << c.name;
            EXPECT_EQ(next.plainText(), QStringLiteral("追記") + c.text) << c.name;
            EXPECT_FALSE(next.edited()) << c.name;
        }
    }
    // The block above has ended and destroyed the last editor, and with it the reason to keep a
    // page.
    EXPECT_FALSE(BodyEditor::SpareKept()) << "none once no editor is left";
}

TEST_F(BodyEditorTest, ADocumentsRefreshNeverTakesThePageAway) {
    // A web address at once and a local file after one second, with the keyword in small and in
    // capital letters.
    for (const char* refresh : {"0;url=http://127.0.0.1:9/", "1;URL=file:///etc/hostname"}) {
        BodyEditor editor;
        editor.resize(400, 300);
        editor.show();
        int refused = 0;
        // Connected before the document is set, so that a refusal during the load is counted as
        // well.
        QObject::connect(&editor, &BodyEditor::navigationRefused, [&] { ++refused; });
        editor.setDocument(QStringLiteral("<html><head><meta http-equiv=\"refresh\" content=\"") + QLatin1String(refresh) +
                               QStringLiteral("\"></head><body><div>転送する文</div></body></html>"),
                           QString());
        // The refusal is waited for first. With the one-second delay the text could otherwise be
        // checked before the refresh had even been tried.
        ASSERT_TRUE(EventWait::until([&] { return refused > 0; }, kPageWaitMs)) << refresh << ": the refresh came";
        ASSERT_TRUE(Settled(editor));
        // The paste shows that the page is not merely still on view but still takes the editor's
        // work after the refusal.
        editor.pasteText(QStringLiteral("追記"));
        ASSERT_TRUE(Settled(editor));
        EXPECT_EQ(editor.plainText(), QStringLiteral("追記転送する文")) << refresh;
    }
}

// The document the editor hands back (for a mail, a memo, the source view)
// is the page as the browser reads it without the station's rules: the
// browser's own reading of the page, made in the same page without drawing
// it, is what comes back, for pages that move, frame and look like the
// rules' marks (nested within the bound: past it the deepest tags are left
// out, as wherever the page is shown); what the page shows has the rules on.
TEST_F(BodyEditorTest, TheDocumentHandedBackHoldsNoneOfTheRulesForShowingIt) {
    // The second page carries the station's own style block as part of the mail, which must come
    // back and not be cut out with the station's rules. The third has a style sheet that would
    // colour its paragraph rgb(1,2,3), the colour the last check looks for.
    const QString pages[] = {
        QStringLiteral("<html><head><style>@keyframes turn{to{transform:rotate(360deg)}}p{animation:turn 1s infinite}"
                       "</style><title><marquee>題</marquee></title></head><body><p>転送する文</p>"
                       "<marquee>お知らせ</marquee><svg><animate attributeName=\"x\"/></svg>"
                       "<iframe srcdoc=\"<meta http-equiv=refresh content=0>\"></iframe>"
                       "<iframe sandbox=\"allow-forms\" src=\"a.html\"></iframe></body></html>"),
        QStringLiteral("<!DOCTYPE html><x-marquee>x</x-marquee><style>@x-keyframes a{}</style>") +
            QString::fromLatin1(HtmlStill::kStillStyle) + QStringLiteral("<div>").repeated(200) +
            QStringLiteral("奥") + QStringLiteral("</div>").repeated(200),
        // Past an SVG the raw-text elements are renamed; a sheet from a data:
        // address is refused by the policy the editor states.
        QStringLiteral("<html><head><link rel=\"stylesheet\" href=\"data:text/css;base64,%1\"></head><body>"
                       "<p>転送する文</p><svg><svg:animate/><style>@keyframes k{}</style><title>題</title>"
                       "<x-style>own</x-style></svg><style>p{animation:turn 1s infinite}</style>"
                       "<textarea>x</textarea><iframe src=\"b.html\"></iframe></body></html>")
            .arg(QString::fromLatin1(
                QByteArray("@keyframes turn{to{transform:rotate(360deg)}}p{color:rgb(1,2,3)}").toBase64())),
    };
    for (const QString& page : pages) {
        BodyEditor editor;
        editor.resize(400, 300);
        editor.show();
        ASSERT_TRUE(Load(editor, page));
        // Runs a script in the page and waits for its answer as text. It returns a value, so it
        // can use EXPECT but not ASSERT, which needs a function returning void.
        const auto ask = [&](const QString& script) {
            QString answer;
            bool answered = false;
            editor.page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& v) {
                answer = v.toString();
                answered = true;
            });
            EXPECT_TRUE(EventWait::until([&] { return answered; }, kPageWaitMs));
            return answer;
        };
        // DOMParser reads the page without showing it or running its scripts. The page goes in as
        // a script string: it is written as a one-element JSON array, whose escapes suit a script,
        // and the brackets are cut off, so ["a"] becomes "a". outerHTML leaves out the doctype,
        // which is therefore put in front with a line end.
        const QString read = ask(
            QStringLiteral("(function () { var d = new DOMParser().parseFromString(%1, 'text/html');"
                           "return (d.doctype ? new XMLSerializer().serializeToString(d.doctype) + '\\r\\n' : '') +"
                           " d.documentElement.outerHTML; })()")
                .arg(QString::fromUtf8(QJsonDocument(QJsonArray{page}).toJson(QJsonDocument::Compact)).mid(1).chopped(1)));
        EXPECT_EQ(editor.documentHtml(), read);
        // The four answers are: no marquee or animate element left, each iframe with at least one
        // sandbox word, no paragraph in the refused sheet's colour, and no animation running. A
        // page without iframes also gives true, as every() holds for an empty list.
        EXPECT_EQ(ask(QStringLiteral("document.querySelectorAll('marquee, animate').length + ',' +"
                                     "[...document.querySelectorAll('iframe')].every(f => f.sandbox.length > 0) + ',' +"
                                     "[...document.querySelectorAll('p')].filter(p =>"
                                     " getComputedStyle(p).color === 'rgb(1, 2, 3)').length + ',' +"
                                     "document.getAnimations().length"))
                      .toStdString(),
                  "0,true,0,0");
    }
}

}  // namespace
