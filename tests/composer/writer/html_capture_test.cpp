// The HTML part taken from the editor's document: the BASE block cut, the
// pictures of this mail turned into cid parts a mail program shows, and
// nothing else on disk read.
#include "composer/writer/html_capture.h"

#include "composer/html/dhtml_module.h"
#include "maillib/mime/attachments.h"
#include "maillib/mime/display_files.h"

#include "foundation/channel/channel_words.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "platform/cp932.h"
#include "platform/jconv/jconv.h"
#include "tests/composer/writer/sent_html_mail.h"
#include "tests/support/outside_tool.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <functional>

namespace {

using namespace OutgoingMail;

// Fills n bytes from a formula rather than at random, so a failing comparison can be repeated. The
// first byte is the seed itself, the second is seed + 31. Two arrays made with different small
// seeds differ at every shared position, so a part carrying the wrong file's bytes cannot pass by
// chance.
QByteArray Bytes(int n, int seed) {
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i) b[i] = char((i * 31 + seed) & 0xff);
    return b;
}

// Sets up a mail folder in a temporary place with an existing work folder, because the tests write
// extracted mail parts there before they capture the document. GoogleTest builds a new fixture
// object for each test, so files written by one test are not left in the folder_ of the next.
class HtmlCaptureTest : public ::testing::Test {
public:
    void SetUp() override {
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test goes on
        // with paths that were not set to the temporary folder.
        ASSERT_TRUE(MailFolderSet(folder_.path()));
        QDir().mkpath(WorkFolder());
    }

    // Creates the parent folders first, so callers may name paths several levels deep. The path
    // comes back unchanged for use in a document or in the list of chosen files. The QFile closes
    // when the function returns, so the bytes are written out before a caller captures the
    // document.
    QString write(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // The document as the browser gives it back: lower-case tags, LF lines,
    // the editor's BASE block naming the work folder.
    QString document(const QString& body, const QString& bodyAttributes = QString()) const {
        // The body goes in without escaping, so a caller writes finished HTML. The attributes
        // follow "<body" directly and must bring their own leading space, as in " background=...".
        // The charset is named as Shift_JIS, which the capture has to change.
        return QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\n<html><head>\n"
                              "<!-- HTMLEDITOR BASE ADD START -->\n<base href=\"file://") +
               WorkFolder() +
               QStringLiteral("\">\n<!-- HTMLEDITOR BASE ADD END -->\n<meta http-equiv=\"Content-Type\" "
                              "content=\"text/html; charset=Shift_JIS\">\n<title></title>\n</head>\n<body") +
               bodyAttributes + u'>' + body + QStringLiteral("</body></html>");
    }

    kivotest::TempProgramFolder folder_;
};

// Takes the captured bytes back from JIS through Shift-JIS to a QString, so the tests can search
// the HTML as text.
QString Html(const HtmlBody& body) { return Cp932::decode(JConv::JisToSjis(body.jisHtml)); }

TEST(HtmlCaptureParts, PathsPercentsAndTheBaseBlock) {
    EXPECT_EQ(UrlPathGet(QStringLiteral("file:///My%20Pics/a.gif")), QStringLiteral("/My%20Pics/a.gif"));
    EXPECT_EQ(UrlPathGet(QStringLiteral("a/b.gif")), QStringLiteral("a/b.gif"));
    // Hex digits count in either case, so "%2f" becomes "/". "%2G" has a digit that is not hex and
    // "%4" ends too early, so both stay as written. "%e3%81%82" becomes three raw bytes, which is
    // why the result is compared as bytes and not as text.
    EXPECT_EQ(PercentDecode("My%20Pics%2fa%2Gb%e3%81%82%4"), QByteArray("My Pics/a%2Gb\xe3\x81\x82%4"));

    // The end marker is in lower case here on purpose: the markers are found whatever their case.
    // The cut runs from the start of the first comment to the end of the second, so the CR LF
    // before the block remains, and "</head>" follows it at once.
    const QString html = QStringLiteral("<html><head>\r\n<!-- HTMLEDITOR BASE ADD START -->\r\n<BASE href=\"file:///w/\">\r\n"
                                        "<!-- htmleditor base add end --></head></html>");
    EXPECT_EQ(BaseMarkerCut(html), QStringLiteral("<html><head>\r\n</head></html>"));
    // A start marker without its end marker gives no range to cut, so the document must come back
    // unchanged rather than lose everything after the marker.
    const QString open = QStringLiteral("<head><!-- HTMLEDITOR BASE ADD START --><BASE></head>");
    EXPECT_EQ(BaseMarkerCut(open), open);
}

TEST_F(HtmlCaptureTest, OnlyThisMailsPicturesGoOutAsPartsAPythonReaderShows) {
    KIVO_SKIP_WITHOUT_TOOL("python3");
    // Each file has its own length and its own seed, so the byte comparison further down also
    // shows which file landed in which part.
    const QByteArray photo = Bytes(5000, 1), forwarded = Bytes(700, 2), backdrop = Bytes(900, 3), png = Bytes(300, 4);
    const QString pictures = folder_.file(QStringLiteral("写真"));
    // The space, the Japanese name and the upper-case extension are deliberate: the path is
    // referred to both with "%20" and as plain text, and both forms have to lead to this one file.
    const QString inserted = write(pictures + QStringLiteral("/My Pics/旅行.JPG"), photo);
    const QString insertedPng = write(pictures + QStringLiteral("/p.png"), png);
    const QString background = write(pictures + QStringLiteral("/bg.gif"), backdrop);
    const QString fromMail = write(WorkFolder() + QStringLiteral("m1.parts/pic.gif"), forwarded);
    // A picture on disk the family member never chose: a forwarded mail's
    // reference to it must not carry it off.
    const QString foreign = write(folder_.file(QStringLiteral("private/secret.jpg")), Bytes(100, 5));
    const QString notAPicture = write(WorkFolder() + QStringLiteral("m1.parts/run.sh"), "echo\n");

    // The references cover the cases in turn. The photo appears as a file URL and as a bare path,
    // the forwarded picture as a relative and as an absolute path, the PNG in an unquoted
    // attribute. After these come the references that must survive untouched: one inside a
    // comment, files outside the chosen list and the work folder, web and server addresses, a
    // foreign cid, a shell script and a picture that does not exist.
    const QString body =
        QStringLiteral("<div>旅行の写真&amp;地図</div>"
                       "<div><img src=\"file://") + QString(inserted).replace(u' ', QStringLiteral("%20")) +
        QStringLiteral("\"></div><div><img src=\"") + inserted +
        QStringLiteral("\" alt=\"again\"></div>"
                       "<div><img src=\"m1.parts/pic.gif\"><img src=\"") + fromMail + QStringLiteral("\"></div>"
        "<div><img src=") + insertedPng + QStringLiteral(" width=10></div>"
        "<!-- <img src=\"m1.parts/pic.gif\"> -->"
        "<div><img src=\"") + foreign + QStringLiteral("\"><img src=\"../private/secret.jpg\">"
        "<img src=\"http://example.com/a.gif\"><img src=\"cid:old@x\"><embed src=\"m1.parts/run.sh\">"
        "<img src=\"file://server/share/a.gif\"><img src=\"\\\\server\\a.gif\"><img src=\"m1.parts/none.gif\"></div>");
    const QString doc = document(body, QStringLiteral(" background=\"") + background + u'"');

    // The 2 is the box of an outgoing mail; with 6, the memo box, no pictures are taken. The list
    // names the files chosen in the window, and the work folder is the other place a picture may
    // come from. The forwarded picture qualifies by its folder alone, as it is not in the list.
    const HtmlBody html = HtmlBodyMake(doc, 2, {{inserted, insertedPng, background}, WorkFolder()});
    const QString text = Html(html);
    EXPECT_FALSE(text.contains(QStringLiteral("HTMLEDITOR"))) << "the editor's BASE block stays home";
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[^\r]\n")))) << "CR LF lines";
    for (const QString& kept : {foreign, QStringLiteral("../private/secret.jpg"), QStringLiteral("http://example.com/a.gif"),
                                QStringLiteral("cid:old@x"), QStringLiteral("m1.parts/run.sh"),
                                QStringLiteral("file://server/share/a.gif"), QStringLiteral("m1.parts/none.gif"),
                                QStringLiteral("<!-- <img src=\"m1.parts/pic.gif\"> -->")})
        EXPECT_TRUE(text.contains(kept)) << "left as it stands: " << kept.toStdString();
    std::vector<QString> files;
    for (const HtmlPicture& p : html.pictures) files.push_back(p.file);
    // Six references lead to four files. The photo and the forwarded picture are both named twice
    // and still make one entry apiece, placed where the first reference stands.
    EXPECT_EQ(files, (std::vector<QString>{background, inserted, fromMail, insertedPng}))
        << "background first, then the images in order, one part a file";

    QString error;
    const QString path = composetest::WriteHtmlMail(QStringLiteral("写真です。\r\n"), html, &error);
    ASSERT_FALSE(path.isEmpty()) << error.toStdString();
    const auto out = kivotest::RunTool(QStringLiteral("python3"),
                                       {QStringLiteral(KIVO_SOURCE_DIR "/tests/composer/writer/read_mail.py")},
                                       path.toUtf8());
    ASSERT_TRUE(out);
    const QJsonObject mail = QJsonDocument::fromJson(*out).array()[0].toObject();
    const QJsonObject related = mail[u"body"].toObject();
    ASSERT_EQ(related[u"type"].toString(), QStringLiteral("multipart/related"));
    const QJsonObject alternative = related[u"parts"].toArray()[0].toObject();
    ASSERT_EQ(alternative[u"type"].toString(), QStringLiteral("multipart/alternative"));
    const QJsonArray parts = alternative[u"parts"].toArray();
    // Six parts are the plain text, the HTML and the four pictures. The fatal check comes before
    // the loop that reads parts[2] to parts[5].
    ASSERT_EQ(parts.size(), 6);
    EXPECT_EQ(parts[0].toObject()[u"type"].toString(), QStringLiteral("text/plain"));
    EXPECT_EQ(parts[1].toObject()[u"type"].toString(), QStringLiteral("text/html"));
    const QString shown = parts[1].toObject()[u"text"].toString();
    EXPECT_TRUE(shown.contains(QStringLiteral("旅行の写真&amp;地図")));

    // Every cid: of the HTML names a part, each part holds its file's bytes.
    QSet<QString> referenced;
    // The pattern accepts ids ending in "@localhost", the form made for this mail's own pictures.
    // The old "cid:old@x" from the source document therefore stays out of the set, as it has no
    // part here.
    const QRegularExpression cidRef(QStringLiteral("\"cid:([^\"]+@localhost)\""));
    for (auto it = cidRef.globalMatch(shown); it.hasNext();) referenced.insert(it.next().captured(1));
    // Same order as the file list checked above: background, photo, forwarded picture, PNG. Entry
    // i belongs to parts[i + 2], past the text and the HTML.
    const QByteArray expected[] = {backdrop, photo, forwarded, png};
    QSet<QString> ids;
    for (int i = 0; i < 4; ++i) {
        const QJsonObject part = parts[i + 2].toObject();
        const QString id = part[u"cid"].toString();
        ASSERT_TRUE(id.startsWith(u'<') && id.endsWith(u'>')) << id.toStdString();
        // A Content-ID header carries angle brackets and a cid: link does not, so the first and
        // last characters are dropped before the sets are compared: "<a@localhost>" becomes
        // "a@localhost".
        ids.insert(id.mid(1, id.size() - 2));
        EXPECT_EQ(part[u"hex"].toString().toLatin1(), expected[i].toHex()) << i;
        EXPECT_TRUE(part[u"defects"].toArray().isEmpty());
    }
    // Equal sets settle both directions: no link points at a missing part, and no picture part
    // goes out without a link to it.
    EXPECT_EQ(referenced, ids);
    EXPECT_EQ(shown.count(QStringLiteral("cid:")), 7) << "background, two of one photo, two of one part, the png, the old cid";
    EXPECT_TRUE(shown.contains(QStringLiteral("alt=\"again\"")));
}

TEST_F(HtmlCaptureTest, AMemoKeepsItsBaseAndPathsWithoutParts) {
    const QString picture = write(WorkFolder() + QStringLiteral("a.gif"), Bytes(10, 1));
    const QString doc = document(QStringLiteral("<img src=\"a.gif\">"));
    // The picture is both chosen and under the work folder, so in a mail it would become a part.
    // Box 6 alone makes the difference.
    const HtmlBody memo = HtmlBodyMake(doc, 6, {{picture}, WorkFolder()});
    EXPECT_TRUE(memo.pictures.empty());
    // The expected text is the whole input with two changes, the line ends and the charset name.
    // Comparing all of it proves that the BASE block and the relative path are still there.
    // QString(doc) makes a copy because replace() changes the string it is called on.
    EXPECT_EQ(Html(memo),
              QString(doc).replace(u'\n', QStringLiteral("\r\n")).replace(QStringLiteral("Shift_JIS"), QStringLiteral("iso-2022-jp")));
}

// The page names the charset its part is written in, in a sent mail and in
// a memo: the editor's document says Shift_JIS, the part is ISO-2022-JP.
TEST_F(HtmlCaptureTest, ThePageNamesTheCharsetOfItsPart) {
    const QString doc = document(QStringLiteral("<div>日本語</div>"));
    for (const int box : {2, 6}) {
        const QString html = Html(HtmlBodyMake(doc, box, {{}, WorkFolder()}));
        EXPECT_TRUE(html.contains(QStringLiteral("content=\"text/html; charset=iso-2022-jp\""))) << box << html.toStdString();
        EXPECT_FALSE(html.contains(QStringLiteral("Shift_JIS"), Qt::CaseInsensitive)) << box;
        // The text must survive together with the new charset name: naming ISO-2022-JP is of use
        // only if the bytes really are in it.
        EXPECT_TRUE(html.contains(QStringLiteral("<div>日本語</div>"))) << box;
    }
}

TEST_F(HtmlCaptureTest, AForwardedDocumentNamingLocalFilesAttachesNothing) {
    // A received mail's HTML pointing at files of this machine, forwarded as
    // it came: nothing was chosen in this window, nothing is under WORK.
    const QString home = folder_.file(QStringLiteral("home"));
    // Both files exist and have picture extensions, so a missing file or an unknown type cannot be
    // what keeps them out.
    const QString a = write(home + QStringLiteral("/a.jpg"), Bytes(10, 1));
    const QString b = write(home + QStringLiteral("/b.gif"), Bytes(10, 2));
    const QString doc = document(QStringLiteral("<img src=\"file://") + a + QStringLiteral("\"><embed src=\"") + b +
                                     QStringLiteral("\"><script src=\"") + b + QStringLiteral("\"></script>"),
                                 QStringLiteral(" background=\"") + a + u'"');
    // With an empty list and no reference under the work folder, neither way of becoming a part is
    // open, whichever tag names the file.
    const HtmlBody html = HtmlBodyMake(doc, 2, {{}, WorkFolder()});
    EXPECT_TRUE(html.pictures.empty());
    EXPECT_FALSE(Html(html).contains(QStringLiteral("cid:")));
}

// A received HTML mail forwarded as it came: its pictures go out once, as
// the parts the HTML shows; the attachment list keeps only what the HTML does
// not show.
TEST_F(HtmlCaptureTest, AForwardedMailsPicturesGoOutOnceAsItsHtmlParts) {
    KIVO_SKIP_WITHOUT_TOOL("python3");
    const QByteArray picture = Bytes(600, 7), other = Bytes(400, 8), archive = Bytes(300, 9);
    // Builds one stored part with its headers. The Content-ID line is left out for an empty id, as
    // with the archive. The base64 stands on a single line, at most 800 characters for the 600
    // bytes of the largest file.
    const auto part = [](const QByteArray& type, const QByteArray& name, const QByteArray& id, const QByteArray& data) {
        return "Content-Type: " + type + "; name=\"" + name + "\"\r\nContent-Transfer-Encoding: base64\r\n" +
               (id.isEmpty() ? QByteArray() : "Content-ID: <" + id + ">\r\n") + "\r\n" + data.toBase64() + "\r\n";
    };
    // The page shows p@x twice and never mentions q@x. The first picture must therefore go out as
    // one part of the HTML, the second as an ordinary attachment.
    const QByteArray related = "Content-Type: multipart/related; boundary=\"rr\"\r\n\r\n--rr\r\n"
                               "Content-Type: text/html\r\n\r\n<html><body>trip<img src=\"cid:p@x\">"
                               "<img src=\"cid:p@x\"></body></html>\r\n--rr\r\n" +
                               part("image/gif", "p.gif", "p@x", picture) + "--rr\r\n" +
                               part("image/jpeg", "q.jpg", "q@x", other) + "--rr--\r\n";
    const QByteArray stored = "From: jiro@example.jp\r\nSubject: pics\r\nMIME-Version: 1.0\r\n"
                              "Content-Type: multipart/mixed; boundary=\"mm\"\r\n\r\n--mm\r\n" +
                              related + "\r\n--mm\r\n" + part("application/zip", "a.zip", {}, archive) + "--mm--\r\n";
    const QString mailPath = folder_.file(QStringLiteral("受信/0123456789abcdef0123456789abcdef"));
    folder_.put(QStringLiteral("受信/0123456789abcdef0123456789abcdef"), stored);

    // The compose window's way in: the mail opened, its cids pointed at the
    // extracted parts, the document prepared for the editor.
    Table parts;
    // The steps depend on each other. Opening the mail fills the parts table and names the HTML
    // file; the link change needs both and puts the page into source; the editor's preparation
    // turns that into the document that is captured. The tests take -1 as the success value of the
    // first two calls.
    MailEasyOutModule::MailViewRecord view;
    view.SrcFile = mailPath;
    view.NoUI = -1;
    view.TmpList = &parts;
    CompanionRecord opened;
    ASSERT_EQ(MailEasyOutModule::MailFileOpen(view, opened), -1);
    ASSERT_EQ(parts.rowCount(), 3) << "two pictures and the archive";
    QString source = QStringLiteral("-");
    ASSERT_EQ(MailEasyOutModule::HtmlCidLinkChg(view.HtmlFile, parts, source), -1);
    const DHTMLModule::Prepared prepared = DHTMLModule::HtmlDocPrepare(source, DHTMLModule::kSourceIsText, WorkFolder());
    // Nothing was chosen in the window, so p.gif can become a part only because its extracted copy
    // lies under the work folder.
    const HtmlBody html = HtmlBodyMake(prepared.document, 2, {{}, WorkFolder()});
    ASSERT_EQ(html.pictures.size(), 1u);

    QString error;
    // The whole table is passed, including the row of the picture the HTML already carries.
    // Leaving that row out is the writer's work, and the leaf list below checks it.
    const QString path = composetest::WriteHtmlMail(QStringLiteral("転送します。\r\n"), html, &error, &parts);
    ASSERT_FALSE(path.isEmpty()) << error.toStdString();
    const auto out = kivotest::RunTool(QStringLiteral("python3"),
                                       {QStringLiteral(KIVO_SOURCE_DIR "/tests/composer/writer/read_mail.py")},
                                       path.toUtf8());
    ASSERT_TRUE(out);
    const QJsonObject mixed = QJsonDocument::fromJson(*out).array()[0].toObject()[u"body"].toObject();
    ASSERT_EQ(mixed[u"type"].toString(), QStringLiteral("multipart/mixed"));
    // Every leaf part's bytes, in order.
    QStringList leaves;
    // The lambda calls itself through the reference it captures, which needs a named
    // std::function. Containers are walked child by child, and leaves are recorded where the
    // reader gives a "hex" value. Parser complaints are reported for containers and leaves alike
    // without stopping the walk.
    std::function<void(const QJsonObject&)> walk = [&](const QJsonObject& p) {
        if (p.contains(u"parts"))
            for (const QJsonValue& child : p[u"parts"].toArray()) walk(child.toObject());
        else if (p.contains(u"hex"))
            leaves << p[u"hex"].toString();
        for (const QJsonValue& d : p[u"defects"].toArray()) ADD_FAILURE() << d.toString().toStdString();
    };
    walk(mixed);
    EXPECT_EQ(leaves, (QStringList{QString::fromLatin1(picture.toHex()), QString::fromLatin1(other.toHex()),
                                   QString::fromLatin1(archive.toHex())}))
        << "the shown picture once as the HTML's part; the unshown picture and the archive attached";
    const QJsonArray top = mixed[u"parts"].toArray();
    // The three entries are the alternative, q.jpg and a.zip. p.gif does not show at this level
    // because it lies inside the alternative.
    ASSERT_EQ(top.size(), 3);
    EXPECT_EQ(top[0].toObject()[u"type"].toString(), QStringLiteral("multipart/alternative"));
}

}  // namespace
