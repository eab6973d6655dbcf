/*
 * Runs a MailForm against a recording view inside a temporary program folder and checks what the
 * form shows, asks, sends and saves. A test stores a mail, gives the form a tab-separated "Mail"
 * record and waits until the mail is decoded. It then presses toolbar keys or calls menu methods,
 * and reads the outcome from the view, the shared viewer state, the collected request lines or the
 * files on disk. Form, view and state live as long as one test, so loops over several cases clear
 * what the case before left behind.
 */
#include "viewer/window/mail_form.h"

#include "foundation/files/plain_file_name.h"
#include "foundation/tables/rows/mail_part_row.h"
#include "foundation/tables/folder_layout.h"
#include "maillib/html/mail_view_links.h"
#include "maillib/mime/attachments.h"
#include "maillib/mime/given_page.h"
#include "maillib/mime/work_paths.h"
#include "platform/cp932.h"
#include "platform/event_wait.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_program_folder.h"
#include "tests/viewer/fixtures/viewer_mails.h"
#include "tests/viewer/window/recording_view.h"
#include "viewer/shell/viewer_state.h"
#include "viewer/window/text_view_slices.h"
#include "viewer/window/mail_form_texts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>

#include <sys/stat.h>

namespace {

using namespace MailFormTexts;
using viewertest::MailParts;
using viewertest::RecordingView;

// The order of the members matters. The form is built on view_ and state_ and its callback writes
// to sent_, so these stand before form_ and outlive it; folder_ stands first and goes last.
class MailFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        MailFolderSet(folder_.path());
        // File names are joined to the folder path without a separator, here and below, so
        // folder_.path() has to end in a slash.
        state_.ProgramFolder = folder_.path();
        state_.TemplateFile = folder_.path() + QStringLiteral("Template.html");
        state_.AttachFolder = folder_.path() + QStringLiteral("saves/");
        // Attachments reach the user through these installed callbacks and not through the form's
        // own view, so they are led back to the same view_. Dialogs and notices from both ways
        // then stand in one record, and opening a part merely notes its path instead of starting a
        // program.
        MailEasyOutModule::AttachmentUi ui;
        ui.saveDialog = [this](const QString& folder, const QString& name) { return view_.saveDialog(folder, name); };
        ui.openFile = [this](const QString& path) { opened_ << path; };
        ui.notice = [this](const QString& text) { view_.notice(text); };
        ui.busyCursor = [](bool) {};
        MailEasyOutModule::InstallAttachmentUi(ui);
    }
    // The installed callbacks hold this fixture's address and are kept outside it, so an empty set
    // replaces them before the fixture is destroyed.
    void TearDown() override { MailEasyOutModule::InstallAttachmentUi({}); }
    // Stores the mail and opens it as a "Mail" record with the given mode.
    void open(const MailParts& parts, int mode = 0, const QString& name = QStringLiteral("a1b2c3d4")) {
        // The path is kept because the request lines expected later repeat it. The default name
        // also serves as the mail id there.
        path_ = folder_.file(QStringLiteral("受信/") + name);
        folder_.put(QStringLiteral("受信/") + name, viewertest::MakeMail(parts));
        openPath(path_, mode);
    }
    // Stores nothing itself, so a test can name a path where no mail, or something other than a
    // mail, stands.
    void openPath(const QString& path, int mode = 0) {
        // The fields are the kind, the path, 3, an address, the mode, the flags, three empty
        // fields and a closing 1. The three empty ones come back filled in the reply and forward
        // requests.
        form_.setStartText(QStringLiteral("Mail\t%1\t3\tme@example.jp\t%2\tACEGHJklmqrs123+MNOQSU+WYLACEGHJdf745698+011110\t\t\t\t1")
                               .arg(path)
                               .arg(mode));
        reread();
    }
    // Opens the mail again (再読込) and waits until it has been decoded.
    void reread() {
        // Open returns while the decoding still runs. Without the wait, the checks after it would
        // read a view that is not filled yet.
        form_.Open();
        // EXPECT notes a wait that runs out as a failure but does not end the test, so later
        // failures in the same test may just follow from this one.
        EXPECT_TRUE(EventWait::until([&] { return !form_.opening(); }, 60000));
    }
    // The same count goes to the page and to the list of parts, so the two agree. With 0 the mail
    // has an HTML part and no pictures.
    static MailParts withHtml(int pictures = 2) {
        MailParts parts;
        parts.html = viewertest::JapaneseHtml(pictures);
        parts.pictures = pictures;
        return parts;
    }

    kivotest::TempProgramFolder folder_;
    ViewerState state_;
    RecordingView view_;
    QStringList sent_;
    MailForm form_{view_, state_, [this](const QString& line) { sent_ << line; }};
    QString path_;
    // Takes the paths given to the openFile callback.
    QStringList opened_;
};

// A default MailParts has a text and no HTML part, which makes this the plain case that the other
// tests build on.
TEST_F(MailFormTest, AMailOpensInTheTextViewWithItsSubjectAndSummary) {
    open(MailParts{});
    EXPECT_FALSE(view_.unloaded);
    EXPECT_EQ(view_.caption, QStringLiteral("春の遠足のお知らせ"));
    EXPECT_EQ(form_.record().SubjectText, QStringLiteral("春の遠足のお知らせ"));
    EXPECT_TRUE(view_.boxes_.body.contains(QStringLiteral("遠足は四月十日です。")));
    EXPECT_TRUE(view_.boxes_.header.contains(QStringLiteral("山田 花子")));
    EXPECT_TRUE(view_.boxes_.source.contains(QStringLiteral("Subject: =?UTF-8?B?"))) << "the whole source";
    EXPECT_TRUE(view_.htmlShown.isEmpty());
    // The caption names the view that the switch leads to, not the one on display: "show HTML"
    // while the text is up.
    EXPECT_EQ(view_.chgCaption, kShowHtml);
    EXPECT_TRUE(view_.pressed(kKeyText));
    EXPECT_FALSE(form_.htmlAvailable());
    EXPECT_FALSE(view_.enabled(kKeyHtml)) << "no HTML part, no HTML button";
    EXPECT_FALSE(form_.FileMenuGet().viewSwitch);
    EXPECT_EQ(form_.parts().rowCount(), 0);
}

// Only mode 1 opens the pane. Mode 2 counts as hidden, the same as 0.
TEST_F(MailFormTest, TheSourcePaneFollowsTheStoredMode) {
    const struct {
        int mode;
        bool shown;
    } cases[] = {{1, true}, {0, false}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // The mode is set before the mail opens, since opening is what brings the pane in line
        // with it.
        state_.HeaderPaneMode = c.mode;
        open(MailParts{});
        EXPECT_EQ(view_.headerPane, c.shown);
        EXPECT_EQ(form_.headerPaneShown(), c.shown);
    }
    // The last case left mode 2 and a hidden pane. The first toggle shows the pane and stores 1;
    // the second hides it and stores 0, not the 2 from before.
    form_.M_W_H();
    EXPECT_TRUE(view_.headerPane);
    EXPECT_EQ(state_.HeaderPaneMode, 1) << "a toggle sets the mode for later windows";
    form_.M_W_H();
    EXPECT_EQ(state_.HeaderPaneMode, 0);
}

// A record naming no mail file is told for what stands there, with the path;
// a named pipe is looked at, never opened (the open would wait for a writer).
TEST_F(MailFormTest, AMailFileThatCannotBeShownIsToldForWhatItIsAndTheWindowCloses) {
    // What is put at the path before the form looks there. Nothing also serves /dev/null, which
    // the system provides.
    enum class Made { Nothing, File, Folder, Pipe, LinkToNothing };
    const struct {
        const char* name;
        Made made;
        const char* told;
    } cases[] = {{"missing", Made::Nothing, "メールファイルが見つかりません。"},
                 {"empty", Made::File, "メールファイルが空です。"},
                 {"folder", Made::Folder, "メールファイルではなくフォルダーです。"},
                 {"pipe", Made::Pipe, "メールファイルではなく名前付きパイプです。"},
                 {"link to nothing", Made::LinkToNothing, "メールファイルが見つかりません。"},
                 {"/dev/null", Made::Nothing, "メールファイルではなく装置です。"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The form keeps working on this same object, so assigning a fresh value empties the
        // record without detaching the form. Otherwise unloaded and the notice of the case before
        // would still stand.
        view_ = RecordingView{};
        const QString name = QString::fromUtf8(c.name);
        // A name with a leading slash is used as it is; the others are placed in the program
        // folder.
        const QString path = name.startsWith(u'/') ? name : folder_.file(name);
        switch (c.made) {
        case Made::Nothing: break;
        case Made::File: folder_.put(name, QByteArray()); break;
        case Made::Folder: ASSERT_TRUE(QDir().mkpath(path)); break;
        case Made::Pipe: ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); break;
        // The target "gone" is never made, so the link itself exists while following it finds
        // nothing. The reader is to get the same words as for a missing file.
        case Made::LinkToNothing: ASSERT_TRUE(QFile::link(folder_.file(QStringLiteral("gone")), path)); break;
        }
        openPath(path);
        EXPECT_TRUE(view_.unloaded);
        // ASSERT, because the lines below index the first notice. The exact count also catches a
        // second message for the same failure.
        ASSERT_EQ(view_.notices.size(), 1);
        EXPECT_TRUE(view_.notices[0].contains(QString::fromUtf8(c.told))) << view_.notices[0].toStdString();
        EXPECT_TRUE(view_.notices[0].contains(path));
        EXPECT_TRUE(view_.caption.isEmpty());
    }
}

// The view is given a file derived from the page by GivenPageFile, together with the folder of the
// extracted parts, and not HtmlFile itself.
TEST_F(MailFormTest, TheViewSwitchShowsTheMailsOwnPageWithItsPicturesFromTheWorkFolder) {
    open(withHtml(2));
    ASSERT_TRUE(form_.htmlAvailable());
    EXPECT_TRUE(view_.enabled(kKeyHtml));
    EXPECT_EQ(form_.parts().rowCount(), 2) << "the two pictures are listed";
    form_.M_F_Chg();
    EXPECT_EQ(form_.htmlShown(), 1);
    EXPECT_EQ(view_.chgCaption, kShowText);
    EXPECT_TRUE(view_.pressed(kKeyHtml));
    EXPECT_FALSE(view_.pressed(kKeyText));
    EXPECT_EQ(view_.htmlShown, MailEasyOutModule::GivenPageFile(form_.viewRecord().HtmlFile));
    EXPECT_EQ(view_.partFolder, MailEasyOutModule::PartFolderOf(form_.viewRecord().MailFile));
    QFile page(form_.viewRecord().HtmlFile);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    // The references are checked in the stored page, since the recording view merely notes which
    // file it was handed.
    const QByteArray html = page.readAll();
    EXPECT_FALSE(html.contains("cid:")) << "references point at the extracted parts";
    for (const char* picture : {"img0.png", "img1.png"})
        EXPECT_TRUE(QFile::exists(MailEasyOutModule::PartFolderOf(form_.viewRecord().MailFile) + QLatin1String(picture)));
    // The buttons name the view they want, where M_F_Chg above changed over from the one on
    // display. Going back to the text also takes the page out of the view.
    form_.ToolbarClick(kKeyText);
    EXPECT_EQ(form_.htmlShown(), 0);
    EXPECT_TRUE(view_.htmlShown.isEmpty());
    form_.ToolbarClick(kKeyHtml);
    EXPECT_EQ(form_.htmlShown(), 1);
}

// The page made of the text ends in .htm and the mail's own page in .html. The two names differ by
// one letter, so making the first must not overwrite or remove the second.
TEST_F(MailFormTest, ModeOneOpensTheConvertedTextEvenWhenTheMailHasItsOwnPage) {
    open(withHtml(1), 1);
    EXPECT_EQ(form_.htmlShown(), 1);
    EXPECT_EQ(view_.chgCaption, kShowText);
    EXPECT_TRUE(view_.pressed(kKeyHtml));
    const QString converted = form_.viewRecord().HtmlFile;
    EXPECT_TRUE(converted.endsWith(QStringLiteral(".htm"))) << converted.toStdString();
    EXPECT_EQ(view_.htmlShown, MailEasyOutModule::GivenPageFile(converted));
    QFile page(view_.htmlShown);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_FALSE(page.readAll().isEmpty());
    EXPECT_TRUE(QFile::exists(converted + QLatin1Char('l'))) << "the mail's own page is kept";
}

// M_H_Html both makes the page and changes over to it, so no further switch is needed before the
// checks.
TEST_F(MailFormTest, WithoutAnHtmlPartTheConversionMakesThePageAndEnablesTheSwitch) {
    open(MailParts{});
    form_.M_F_Chg();
    EXPECT_EQ(form_.htmlShown(), 0) << "nothing to switch to";
    form_.M_H_Html();
    EXPECT_TRUE(form_.htmlAvailable());
    EXPECT_TRUE(view_.enabled(kKeyHtml));
    EXPECT_TRUE(form_.FileMenuGet().viewSwitch);
    EXPECT_EQ(form_.htmlShown(), 1);
    EXPECT_TRUE(form_.viewRecord().HtmlFile.endsWith(QStringLiteral(".htm")));
    EXPECT_EQ(view_.htmlShown, MailEasyOutModule::GivenPageFile(form_.viewRecord().HtmlFile));
    // The form opens again with the start text it already has, which says mode 0, and the mail
    // still has no HTML part. Both the page and the switch therefore have to go.
    reread();  // 再読込
    EXPECT_EQ(form_.htmlShown(), 0);
    EXPECT_FALSE(form_.htmlAvailable()) << "the converted page is forgotten";
    EXPECT_TRUE(view_.htmlShown.isEmpty());
}

// A page too long for the HTML view (the mail's own, or the one its text
// would make in mode 1) is not shown: the text view stays and its first line
// says why, once however often the family asks.
TEST_F(MailFormTest, APageTooLongForTheHtmlViewLeavesTheTextSayingWhy) {
    QString lines;
    // Most of these characters are Japanese and take at least two bytes in CP932 or UTF-8. Past
    // 400000 characters that makes over 600000 bytes, more than the 0.5 MB named in the message.
    for (int line = 0; lines.size() <= 400000; ++line)
        lines += QStringLiteral("%1号：今月の行事のお知らせです。\r\n").arg(line);
    MailParts page;
    // Without a text part, the "0号：" line expected in the text view has to come from the page.
    page.text.clear();
    page.html = QStringLiteral("<html><body><pre>%1</pre></body></html>").arg(lines);
    MailParts text;
    text.text = lines;
    struct Case {
        const char* name;
        const MailParts& parts;
        int mode;
    };
    for (const Case& c : {Case{"the mail's own page", page, 0}, Case{"the page of its text", text, 1}}) {
        SCOPED_TRACE(c.name);
        open(c.parts, c.mode);
        for (int ask = 0; ask < 2; ++ask) {
            // In mode 1 the opening has already asked for the page once, so the first round just
            // checks its result. In mode 0 nothing has asked yet, and both rounds do. Either way
            // the page is asked for twice and the message must stand there once.
            if (c.mode == 0 || ask > 0) form_.M_F_Chg();
            EXPECT_EQ(form_.htmlShown(), 0);
            EXPECT_TRUE(view_.htmlShown.isEmpty()) << "the page was shown";
            EXPECT_TRUE(view_.boxes_.body.startsWith(QStringLiteral("（HTMLのページが大きいため（")))
                << view_.boxes_.body.left(80).toStdString();
            EXPECT_TRUE(view_.boxes_.body.contains(QStringLiteral("HTMLで表示するのは 0.5 MB までのページです。）\r\n0号：")));
            EXPECT_EQ(view_.boxes_.body.count(QStringLiteral("HTMLのページが大きいため")), 1);
        }
        // Replaces the three letters of the extension, as in a.txt to a.htm, which gives the name
        // a page made of the text would have.
        EXPECT_FALSE(QFile::exists(form_.viewRecord().TxtFile.chopped(3) + QStringLiteral("htm")))
            << "a page was made of the text";
    }
}

// The pane starts open, so that a Shift click can change its content and leave it open. Closing it
// is left to the plain click at the end.
TEST_F(MailFormTest, ShiftOnTheSourceButtonAlternatesTheMailAndTheHtmlSource) {
    state_.HeaderPaneMode = 1;
    open(withHtml(0));
    view_.shift = true;
    form_.ToolbarClick(kKeySource);
    EXPECT_TRUE(view_.boxes_.source.contains(QStringLiteral("Subject:"))) << "first: the mail again";
    // The first Shift click shows the mail's source although it is in the pane already, and leaves
    // the toggle at 2. That value sends the next click to the HTML source.
    EXPECT_EQ(form_.sourceToggle(), 2);
    form_.ToolbarClick(kKeySource);
    EXPECT_TRUE(view_.boxes_.source.contains(QStringLiteral("春の遠足のお知らせ</h1>"))) << view_.boxes_.source.left(200).toStdString();
    EXPECT_FALSE(view_.boxes_.source.contains(QStringLiteral("Subject:")));
    EXPECT_TRUE(form_.headerPaneShown());
    view_.shift = false;
    form_.ToolbarClick(kKeySource);
    EXPECT_FALSE(form_.headerPaneShown()) << "without Shift the button toggles the pane";
}

// There is no HTML source to alternate with, so the click counts as a plain one and closes the
// open pane.
TEST_F(MailFormTest, ShiftWithoutAnHtmlPartTogglesThePane) {
    state_.HeaderPaneMode = 1;
    open(MailParts{});
    view_.shift = true;
    form_.ToolbarClick(kKeySource);
    EXPECT_FALSE(form_.headerPaneShown());
}

TEST_F(MailFormTest, RequestsGoToTheMainProgramAsExactLines) {
    open(MailParts{});
    const QString file = path_;
    // Repeats the start record with another kind in front. The mode field that follows is replaced
    // by 1 for a reply and 2 for a forward.
    const QString prefix = QStringLiteral("Send\t") + file + QStringLiteral("\t3\tme@example.jp\t");
    // Fills the three fields that were empty in the start record with an address, FromText and
    // ExtraText, between the unchanged flags and the closing 1.
    const QString tail = QStringLiteral("\tACEGHJklmqrs123+MNOQSU+WYLACEGHJdf745698+011110\ttaro@example.jp\t") +
                         form_.record().FromText + QStringLiteral("\t") + form_.record().ExtraText +
                         QStringLiteral("\t1");
    const struct {
        const char* what;
        std::function<void()> act;
        QString line;
    } cases[] = {
        {"reply button", [&] { form_.ToolbarClick(kKeyReply); }, QStringLiteral("Tran\t") + prefix + "1" + tail},
        {"forward button", [&] { form_.ToolbarClick(kKeyForward); }, QStringLiteral("Tran\t") + prefix + "2" + tail},
        {"reply menu", [&] { form_.M_F_Send(0); }, QStringLiteral("Tran\t") + prefix + "1" + tail},
        {"mail client", [&] { form_.ToolbarClick(kKeyMailer); }, QStringLiteral("Command\tMailer\ta1b2c3d4")},
        {"speak", [&] { form_.M_F_Speak(); }, QStringLiteral("Tran\tSpeak\t") + file + QStringLiteral("\t0\t\t0\t\t\t\t\t0")},
        {"write mail", [&] {
             // The blanks, the display name and the capitals must all disappear: the request
             // carries the bare address in lower case.
             view_.selection = QStringLiteral(" 山田 花子 <Hanako@Example.JP> ");
             form_.MailWrite();
         },
         QStringLiteral("Tran\tSend\t\t0\t\t0\t\thanako@example.jp\t\t\t0")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so that the comparison below covers the whole list; an action that sends its
        // line twice fails too.
        sent_.clear();
        c.act();
        EXPECT_EQ(sent_, QStringList{c.line});
    }
    // The expected tail is built from the record itself and would match an empty FromText as well.
    // This makes sure that the field was filled.
    EXPECT_TRUE(form_.record().FromText.contains(QStringLiteral("hanako@example.jp")));
}

// Just the last extension goes, so "x.y.z" gives "x.y", and an empty path gives an empty id.
TEST_F(MailFormTest, TheMailIdIsTheFileNameWithoutItsExtension) {
    const struct {
        const char* path;
        const char* id;
    } cases[] = {{"/data/受信/abc123", "abc123"}, {"/data/圧縮/abc123.lzh", "abc123"}, {"x.y.z", "x.y"}, {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(MailForm::MailIdGet(QString::fromUtf8(c.path)), QString::fromUtf8(c.id)) << c.path;
}

TEST_F(MailFormTest, OnlyAWebAddressInTheSelectionReachesTheBrowser) {
    open(MailParts{});
    const struct {
        const char* selection;
        const char* opened;  // "" none
        bool writeMail;
    } cases[] = {
        {"see http://www.example.jp/a?b=1 now", "http://www.example.jp/a?b=1", false},
        {"https://example.jp/Path", "https://example.jp/Path", false},
        {"file:///etc/passwd", "", false},
        {"FILE:C:\\WINDOWS\\SYSTEM.INI", "", false},
        {"\\\\server\\share\\x.exe", "", false},
        {"javascript:alert(1)", "", false},
        {"hanako@example.jp", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selection);
        view_.browsed.clear();
        view_.selection = QString::fromUtf8(c.selection);
        // The menu state depends on the selection at the time of the call, so the selection is set
        // first.
        const MailForm::FileMenuState menu = form_.FileMenuGet();
        EXPECT_EQ(menu.browser, *c.opened != '\0');
        EXPECT_EQ(menu.writeMail, c.writeMail);
        // Called even where the menu entry is off, since BrowserOpen has to turn down such a
        // selection by itself.
        form_.BrowserOpen();
        EXPECT_EQ(view_.browsed, *c.opened ? QStringList{QString::fromUtf8(c.opened)} : QStringList{});
    }
}

TEST_F(MailFormTest, LinksOfThePageGoOutOnlyAsWebAddresses) {
    const struct {
        const char* url;
        bool out;
    } cases[] = {
        {"http://www.example.jp/", true},   {"HTTPS://WWW.EXAMPLE.JP/Page", true}, {"http://example.jp/", true},
        {"file:///etc/passwd", false},      {"mailto:a@example.jp", false},        {"javascript:alert(1)", false},
        {"ftp://www.example.jp/", false},   {"http://localhost/", false},
    };
    for (const auto& c : cases) {
        view_.browsed.clear();
        form_.HtmlLinkFollow(QUrl(QString::fromUtf8(c.url)));
        EXPECT_EQ(view_.browsed.size(), c.out ? 1 : 0) << c.url;
    }
}

TEST_F(MailFormTest, AttachmentNamesStayInsideTheWorkFolderAndTheSaveDialog) {
    // 300 bytes of Japanese and ".txt", as a mailer encodes it.
    const QString longName = QString(QStringLiteral("長")).repeated(100) + QStringLiteral(".txt");
    // A hundred characters of three bytes and ".txt" make 304 bytes. That is beyond the 255
    // allowed below, so the name has to be shortened.
    const QByteArray longEncoded = "=?UTF-8?B?" + longName.toUtf8().toBase64() + "?=";
    const struct {
        const char* what;
        QByteArray name;
        QString expected;
    } cases[] = {
        {"parent folder", "../x", QStringLiteral("x")},
        {"the same name plainly", "x", QString()},
        {"absolute path", "/etc/passwd", QStringLiteral("passwd")},
        {"backslashes", "..\\\\..\\\\boot.ini", QString()},  // only kept plain
        {"control characters", "a\x01" "b\x1f" "c.txt", QStringLiteral("abc.txt")},
        {"long Japanese", longEncoded, PlainFileName::Reduce(longName)},
    };
    MailParts parts;
    for (const auto& c : cases) parts.attachments.append({c.name, QByteArray("data of ") + c.what});
    open(parts);
    // ASSERT, because the loops below use the row number to index the cases. Rows count from 1 and
    // cases from 0.
    ASSERT_EQ(form_.parts().rowCount(), int(std::size(cases)));
    const QString work = QDir::cleanPath(WorkFolder());
    QStringList targets;
    for (int row = 1; row <= form_.parts().rowCount(); ++row) {
        SCOPED_TRACE(cases[row - 1].what);
        form_.parts().setSelected(row, false);
        // "../x" and "x" both reduce to x, so the name alone could not keep their files apart. The
        // start of the part's data goes into the call as well.
        const QString target =
            MailEasyOutModule::PartWorkPath(form_.viewRecord().MailFile, form_.parts().cell(row, MailPartRow::kFileName),
                                            form_.parts().cell(row, MailPartRow::kDataStart).toLongLong());
        targets << target;
        // cleanPath resolves any ".." before the comparison, and the added slash keeps out a
        // neighbour whose name merely begins alike, such as WORK2 beside WORK.
        EXPECT_TRUE(QDir::cleanPath(target).startsWith(work + QLatin1Char('/'))) << target.toStdString();
        const QString name = QFileInfo(target).fileName();
        EXPECT_TRUE(PlainFileName::IsPlain(name));
        EXPECT_LE(name.toUtf8().size(), 255);
        // An empty expected name means that just the general rules are checked. The long name is
        // passed over here because the work name puts something before the underscore, which may
        // cost it more of its length.
        if (!cases[row - 1].expected.isEmpty() && cases[row - 1].expected.size() < 50) {
            EXPECT_TRUE(name.endsWith(u'_' + cases[row - 1].expected)) << name.toStdString();
        }
        // Opened, the part lands there and nowhere else.
        form_.AttachmentOpen(row);
        EXPECT_TRUE(QFile::exists(target));
    }
    targets.removeDuplicates();
    EXPECT_EQ(targets.size(), int(std::size(cases))) << "each part a file of its own";
    // This is where "../x" would end up if it were followed from the part folder as it stands.
    EXPECT_FALSE(QFile::exists(folder_.file(QStringLiteral("WORK/x")))) << "nothing beside the part folder";
    // Saving: the dialog is offered the plain name only.
    for (int row = 1; row <= form_.parts().rowCount(); ++row) form_.parts().setSelected(row, true);
    QDir().mkpath(state_.AttachFolder);
    // An empty choice stands for a cancelled dialog. Cancelling one must not end the round, so
    // there are still as many dialogs as parts.
    view_.chosen.clear();
    form_.M_T_Save(0);
    ASSERT_EQ(view_.dialogs.size(), int(std::size(cases)));
    for (int i = 0; i < view_.dialogs.size(); ++i) {
        // The view records a dialog as folder, bar and name; this takes all that follows the first
        // bar.
        const QString offered = view_.dialogs[i].section(QLatin1Char('|'), 1);
        EXPECT_TRUE(PlainFileName::IsPlain(offered)) << cases[i].what;
        if (!cases[i].expected.isEmpty()) {
            EXPECT_EQ(offered, cases[i].expected) << cases[i].what;
        }
    }
}

TEST_F(MailFormTest, TwoSavedAttachmentsAskTwiceTheSecondInTheFirstsFolder) {
    MailParts parts;
    parts.attachments = {{"a.txt", "first"}, {"b.txt", "second"}};
    open(parts);
    ASSERT_EQ(form_.parts().rowCount(), 2);
    form_.parts().setSelected(1, true);
    form_.parts().setSelected(2, true);
    QDir().mkpath(folder_.file(QStringLiteral("chosen")));
    // Both dialogs get this same answer, so the test compares the folders and names offered and
    // not the contents of the files.
    view_.chosen = folder_.file(QStringLiteral("chosen/a.txt"));
    form_.M_T_Save(0);
    ASSERT_EQ(view_.dialogs.size(), 2);
    EXPECT_EQ(view_.dialogs[0], folder_.file(QStringLiteral("saves/")) + "|a.txt");
    EXPECT_EQ(view_.dialogs[1], folder_.file(QStringLiteral("chosen/")) + "|b.txt");
    // The folder of the last choice is stored with its closing slash, as later names are joined
    // straight to it.
    EXPECT_EQ(state_.AttachFolder, folder_.file(QStringLiteral("chosen/")));
}

TEST_F(MailFormTest, SavingTheTextWritesItAndKeepsTheFolder) {
    open(MailParts{});
    QDir().mkpath(folder_.file(QStringLiteral("out")));
    view_.chosen = folder_.file(QStringLiteral("out/note.txt"));
    form_.ToolbarClick(kKeySave);
    ASSERT_EQ(view_.dialogs.size(), 1);
    EXPECT_EQ(view_.dialogs[0].section(QLatin1Char('|'), 1), QStringLiteral("春の遠足のお知らせ.txt"));
    EXPECT_FALSE(view_.pressed(kKeySave)) << "released after the save";
    EXPECT_EQ(state_.AttachFolder, folder_.file(QStringLiteral("out/")));
    EXPECT_TRUE(QFile::exists(view_.chosen));
    // Now the dialog is cancelled. The record is emptied as well, so that the count below is that
    // of this save alone.
    view_.chosen.clear();
    view_.dialogs.clear();
    form_.SaveText();
    EXPECT_EQ(view_.dialogs.size(), 1) << "cancelled: nothing written, button released";
    EXPECT_FALSE(view_.pressed(kKeySave));
}

// A text longer than a pane holds (a million characters): the text view and
// the source pane show its head up to a line end and a line that says the
// rest is left out, also when the mail is shown again from its display files;
// ファイルとして保存 writes the whole text.
TEST_F(MailFormTest, ALongTextShowsItsHeadAndIsSavedWhole) {
    state_.HeaderPaneMode = 1;
    MailParts parts;
    parts.text.clear();
    // Runs until the text has passed 1048576 characters, so the pane cannot hold it whole.
    for (int line = 0; parts.text.size() <= (qsizetype(1) << 20); ++line)
        parts.text += QStringLiteral("%1行目：遠足は四月十日です。\r\n").arg(line);
    // The text ends in a line break, so section -1 is the empty rest behind it and -2 is the last
    // real line.
    const QString lastLine = parts.text.section(QStringLiteral("\r\n"), -2, -2);
    for (const char* shown : {"opened", "shown again"}) {
        SCOPED_TRACE(shown);
        // An empty body marks the first round, which stores and opens the mail. In the second the
        // body is filled, and the same mail is opened again.
        if (view_.boxes_.body.isEmpty())
            open(parts);
        else
            reread();  // 再読込: from the display files
        const QString& body = view_.boxes_.body;
        EXPECT_TRUE(body.startsWith(QStringLiteral("0行目：遠足は四月十日です。")));
        EXPECT_TRUE(body.endsWith(QStringLiteral("です。\r\n\r\n（本文が長いため、ここまでを表示しています。"
                                                 "全文は「ファイルとして保存」で保存できます。）\r\n")))
            << body.right(120).toStdString();
        // The extra 100 characters leave room for the closing line, which is added after the cut.
        EXPECT_LE(body.size(), (qsizetype(1) << 20) + 100);
        EXPECT_FALSE(body.contains(lastLine));
        EXPECT_TRUE(view_.boxes_.source.endsWith(QStringLiteral("（メールが長いため、ここまでを表示しています。）\r\n")));
        EXPECT_LE(view_.boxes_.source.size(), (qsizetype(1) << 20) + 100);
    }
    view_.chosen = folder_.file(QStringLiteral("whole.txt"));
    form_.SaveText();
    QFile saved(view_.chosen);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The saved file is in CP932, so it is decoded before being compared.
    const QString text = Cp932::decode(saved.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("0行目：")));
    EXPECT_TRUE(text.contains(lastLine + QStringLiteral("\r\n"))) << "the whole text";
    EXPECT_FALSE(text.contains(QStringLiteral("本文が長いため")));
}

// A text of one line far longer than a piece goes into the view in pieces
// all the same: one piece of it held the window for a second.
TEST_F(MailFormTest, ALongLineGoesIntoTheViewInPieces) {
    MailParts parts;
    // At 400000 characters the line stays below the million that a pane holds, so it must arrive
    // whole and without the closing line.
    const QString line(400000, u'あ');
    parts.text = line + QStringLiteral("\r\n");
    open(parts);
    EXPECT_TRUE(view_.boxes_.body.startsWith(line));
    // max_element of an empty list gives its end, which must not be dereferenced, so the test
    // stops here if no piece was recorded.
    ASSERT_FALSE(view_.boxes_.pieces.isEmpty());
    EXPECT_LE(*std::max_element(view_.boxes_.pieces.begin(), view_.boxes_.pieces.end()), 2 * TextViewSlices::kSliceChars);
}

// The chosen file not written: the reader hears it with the cause, and the
// button is let go.
TEST_F(MailFormTest, ATextThatCannotBeSavedIsToldWithItsCause) {
    open(MailParts{});
    // Declared outside the loop, since the choices are made with this disk and it has to last
    // until the final one is tried.
    kivotest::SmallDisk disk(64);
    const std::vector<kivotest::UnwritableChoice> choices = kivotest::UnwritableChoices(folder_.path(), disk, QStringLiteral("note.txt"));
    for (const kivotest::UnwritableChoice& c : choices) {
        SCOPED_TRACE(c.what);
        view_.notices.clear();
        view_.chosen = c.path;
        form_.SaveText();
        // Compares the whole list: one notice, with the path and then the cause in full-width
        // brackets.
        EXPECT_EQ(view_.notices, QStringList{MailViewLinks::kTextNotSaved + c.path + u'（' + c.cause + u'）'});
        EXPECT_FALSE(view_.pressed(kKeySave));
    }
}

// The summary has to come first and the body last; what stands between them is left open.
TEST_F(MailFormTest, PrintingTakesTheSummaryAsTitleAndTheText) {
    open(MailParts{});
    form_.ToolbarClick(kKeyPrinter);
    ASSERT_EQ(view_.printed.size(), 1);
    EXPECT_TRUE(view_.printed[0].startsWith(view_.boxes_.header));
    EXPECT_TRUE(view_.printed[0].endsWith(view_.boxes_.body));
    EXPECT_FALSE(view_.pressed(kKeyPrinter));
}

}  // namespace
