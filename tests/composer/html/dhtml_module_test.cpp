// New compose documents and the style block of the default font.
#include "composer/html/dhtml_module.h"
#include "tests/composer/window/compose_fixture.h"
#include "composer/html/path_module.h"
#include "platform/cp932.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using DHTMLModule::DefaultFont;
using DHTMLModule::HtmlDocMake;
using DHTMLModule::StyleBlockMake;

// Each pair is a font size and the points StyleBlockMake must turn it into. Sizes 1 to 7 have a
// value of their own; 0 lies outside that range and falls back to 12 points, the same as size 3.
TEST(StyleBlockMake, TheFontSizeGivesItsPointSize) {
    const std::pair<int, int> sizes[] = {{1, 8}, {2, 10}, {3, 12}, {4, 14}, {5, 18}, {6, 24}, {7, 36}, {0, 12}};
    for (const auto& [size, points] : sizes) {
        DefaultFont font{QStringLiteral("IPAGothic"), size, QStringLiteral("#000080")};
        // The identical rule has to follow BODY and DIV, while P stays empty. The whole block is
        // compared, so the CR LF line ends, the tabs and the lack of a line break after the end
        // marker are fixed as well.
        const QString rule = QStringLiteral("{FONT-SIZE: %1pt; COLOR: #000080; FONT-FAMILY: IPAGothic}\r\n").arg(points);
        EXPECT_EQ(StyleBlockMake(font),
                  QStringLiteral("<!-- STYLE ADD START -->\r\n<STYLE TYPE=\"TEXT/CSS\">\r\n\tBODY") + rule +
                      QStringLiteral("\tDIV") + rule + QStringLiteral("\tP{}\r\n</STYLE>\r\n<!-- STYLE ADD END -->"))
            << size;
    }
}

// HtmlDocMake splits the text at its line breaks and gives each line a DIV of its own. An empty
// line, or an empty text, still gives one DIV, filled with a non-breaking space.
TEST(HtmlDocMake, OneDivALineWithTheSeparatorAndTheBaseWhenAsked) {
    struct Case {
        QString text;
        QString base;
        bool separator;
        QString body;
    };
    // In the second case three lines give three DIVs, the middle one from the blank line, and the
    // characters >, < and & come out as entities. In the third the separator puts an empty line
    // and a blue rule ahead of the text, so "x" lands in the last DIV.
    const Case cases[] = {
        {QString(), QString(), false, QStringLiteral("<BODY>\r\n<DIV>&nbsp;</DIV>\r\n</BODY>")},
        {QStringLiteral("> 一\r\n\r\na<b&c"), QString(), false,
         QStringLiteral("<BODY>\r\n<DIV>&gt; 一</DIV>\r\n<DIV>&nbsp;</DIV>\r\n<DIV>a&lt;b&amp;c</DIV>\r\n</BODY>")},
        {QStringLiteral("x"), QStringLiteral("/p/WORK/"), true,
         QStringLiteral("<BODY>\r\n<DIV>&nbsp;</DIV>\r\n<DIV><HR color=\"blue\"></DIV>\r\n<DIV>x</DIV>\r\n</BODY>")},
    };
    for (const Case& c : cases) {
        const QString doc = HtmlDocMake(c.text, c.base, QStringLiteral("<STYLE></STYLE>"), c.separator);
        EXPECT_TRUE(doc.startsWith(QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n"
                                                  "<HTML>\r\n<HEAD>\r\n")));
        // The style must be the last thing in the head: its text, one line break, then the closing
        // head tag.
        EXPECT_TRUE(doc.contains(QStringLiteral("<STYLE></STYLE>\r\n</HEAD>\r\n"))) << c.text.toStdString();
        EXPECT_TRUE(doc.contains(c.body)) << doc.toStdString();
        EXPECT_TRUE(doc.endsWith(QStringLiteral("</BODY>\r\n</HTML>\r\n")));
        // Comparing two truth values checks both directions: with a base the tag must be there,
        // without one it must not. The folder "/p/WORK/" brings its own leading slash, hence three
        // slashes after "file:".
        EXPECT_EQ(doc.contains(QStringLiteral("<BASE href=\"file:///p/WORK/\">")), !c.base.isEmpty()) << doc.toStdString();
    }
}

}  // namespace

namespace {

using namespace DHTMLModule;

const QString kCrLf = QStringLiteral("\r\n");

// Positions count from 1, and 0 means not found. The result is not where the tag begins but the
// place just after its name: in the first case the tag starts at 7 and "<base" is 5 long, which
// gives 12.
TEST(TagPosGet, TagsInsideCommentsAreNotFound) {
    struct Case {
        const char* text;
        const char* tag;
        int start;
        int expected;
    };
    // Comments nest in the third case: the first "-->" closes only the inner one, so the BASE
    // after it is still hidden and the one at 34 counts, giving 39. In the fifth a start of 2
    // steps over the META at 1 and finds the one at 9, giving 14.
    const Case cases[] = {
        {"<head><BASE href>", "<base", 1, 12},
        {"<!-- <BASE x> --><base y>", "<BASE", 1, 23},
        {"<!-- a <!-- <BASE> --> <BASE> --><BASE>", "<BASE", 1, 39},
        {"<!-- <BASE> -->", "<BASE", 1, 0},
        {"<META a><META b>", "<META", 2, 14},
        {"no tag", "<BASE", 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TagPosGet(QString::fromLatin1(c.text), QString::fromLatin1(c.tag), c.start), c.expected) << c.text;
}

TEST(TextReplaceAll, IgnoresCaseLeftToRight) {
    EXPECT_EQ(TextReplaceAll(QStringLiteral("<p></P><P></p>x"), QStringLiteral("<P></P>"), QStringLiteral("<DIV></DIV>")),
              QStringLiteral("<DIV></DIV><DIV></DIV>x"));
    // Matches do not overlap: the first two letters become "b", and the single "a" left over is
    // too short to match.
    EXPECT_EQ(TextReplaceAll(QStringLiteral("aaa"), QStringLiteral("aa"), QStringLiteral("b")), QStringLiteral("ba"));
}

TEST(StyleBlockSet, OneBlockReplacedOrPutBeforeTheHeadsEnd) {
    const QString block = StyleBlockMake({QStringLiteral("IPAGothic"), 9, QStringLiteral("#FF0000")});
    EXPECT_TRUE(block.contains(QStringLiteral("BODY{FONT-SIZE: 12pt; COLOR: #FF0000; FONT-FAMILY: IPAGothic}")))
        << "size 9 is 12 points";
    const QString doc = QStringLiteral("<HTML><HEAD>\r\n<TITLE></TITLE>\r\n</HEAD><BODY></BODY></HTML>");
    const QString once = StyleBlockSet(doc, block);
    EXPECT_EQ(once, QStringLiteral("<HTML><HEAD>\r\n<TITLE></TITLE>\r\n") + block + kCrLf +
                        QStringLiteral("</HEAD><BODY></BODY></HTML>"));
    const QString other = StyleBlockMake({QStringLiteral("Sans"), 7, QStringLiteral("0")});
    // The start and end markers let the second call find the block of the first and swap it, so
    // changing the font again leaves a single block. The two blocks differ in family, size and
    // colour, so finding the new one shows that the swap took place.
    const QString twice = StyleBlockSet(once, other);
    EXPECT_EQ(twice.count(QStringLiteral("<!-- STYLE ADD START -->")), 1);
    EXPECT_TRUE(twice.contains(other));
    // A document with no head offers no place for the block and comes back unchanged.
    const QString noHead = QStringLiteral("<html><body>x</body></html>");
    EXPECT_EQ(StyleBlockSet(noHead, block), noHead);
    const QString cut = QStringLiteral("<HEAD><!-- STYLE ADD START --> old</HEAD>");
    EXPECT_EQ(StyleBlockSet(cut, block), cut) << "without its end marker the block stays";
}

// Gives each test an empty folder of its own, which is deleted with its contents when the fixture
// goes.
class HtmlDocPrepareTest : public ::testing::Test {
protected:
    QTemporaryDir dir_;
    // The trailing slash matters: the tests append file names directly to this text and compare it
    // character by character with the returned base folder.
    QString folder() const { return dir_.path() + u'/'; }
};

// The charset meta goes in right after the head tag, but only when the source has none. The BASE
// block goes before the title or, without a title, after the head tag; a BASE already there
// outside a comment stays and no block is added. An empty P pair becomes a DIV pair.
TEST_F(HtmlDocPrepareTest, BaseMetaAndParagraphsOfRealShapedDocuments) {
    const QString base = folder();
    const QString meta = QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">");
    const QString block = QStringLiteral("<!-- HTMLEDITOR BASE ADD START -->\r\n<BASE href=\"file://") + base +
                          QStringLiteral("\">\r\n<!-- HTMLEDITOR BASE ADD END -->");
    struct Case {
        const char* name;
        QString source;
        int flags;
        QString expected;
        QString baseOut;
    };
    // Flag 1 makes the body open with a blank DIV, as in the second case; the third already starts
    // with one and gets no second. The last case has no body tag, so the flag changes nothing
    // there.
    const Case cases[] = {
        {"title gets the block before it, head the meta line",
         QStringLiteral("<html>\r\n<head>\r\n<title>t</title></head><body><p></p></body></html>"), 0,
         QStringLiteral("<html>\r\n<head>\r\n") + meta + kCrLf + block + kCrLf +
             QStringLiteral("<title>t</title></head><body><DIV></DIV></body></html>"),
         base},
        {"without a title after the head tag; a charset meta stays alone",
         QStringLiteral("<HTML><HEAD><META content=\"text/html; charset=euc-jp\"></HEAD><BODY>x</BODY></HTML>"), 1,
         QStringLiteral("<HTML><HEAD>\r\n") + block +
             QStringLiteral("<META content=\"text/html; charset=euc-jp\"></HEAD><BODY>\r\n<DIV>&nbsp;</DIV>x</BODY></HTML>"),
         base},
        {"a BASE in a comment is not taken",
         QStringLiteral("<html><head><!-- <BASE href=\"file:///nowhere/\"> --><title></title></head><body><DIV>&nbsp;</DIV></body></html>"), 1,
         QStringLiteral("<html><head>\r\n") + meta + kCrLf + QStringLiteral("<!-- <BASE href=\"file:///nowhere/\"> -->") + block +
             kCrLf + QStringLiteral("<title></title></head><body><DIV>&nbsp;</DIV></body></html>"),
         base},
        {"its own BASE names the folder when it exists",
         QStringLiteral("<html><head><base href=\"file://") + base + QStringLiteral("sub\"><meta charset=\"utf-8\"></head><body></body></html>"), 0,
         QStringLiteral("<html><head><base href=\"file://") + base + QStringLiteral("sub\"><meta charset=\"utf-8\"></head><body></body></html>"),
         base + QStringLiteral("sub/")},
        {"a BASE of a missing folder leaves the base",
         QStringLiteral("<html><head><base href=\"file:///no/such/\"><meta charset=\"utf-8\"></head><body></body></html>"), 0,
         QStringLiteral("<html><head><base href=\"file:///no/such/\"><meta charset=\"utf-8\"></head><body></body></html>"), base},
        {"no head, no body: nothing to insert", QStringLiteral("just text <p></p>"), 1,
         QStringLiteral("just text <DIV></DIV>"), base},
    };
    // The folder must exist before the loop, or the fourth case would turn out like the fifth and
    // report the passed base. Its BASE ends in "sub" without a slash, yet the returned folder ends
    // in "sub/".
    QDir().mkpath(base + QStringLiteral("sub"));
    for (const Case& c : cases) {
        // With kSourceIsText the first argument is the document itself, not a path. The folder
        // passed last is the one returned unless the document names an existing folder of its own.
        const Prepared p = HtmlDocPrepare(c.source, c.flags | kSourceIsText, base);
        EXPECT_EQ(p.document, c.expected) << c.name;
        EXPECT_EQ(p.baseFolder, c.baseOut) << c.name;
    }
}

// A forwarded mail's refresh would take the editor away from its document.
TEST_F(HtmlDocPrepareTest, AMetaRefreshNeverComesAlong) {
    struct Case {
        const char* name;
        QString head;
        QString kept;  // "" when the tag goes
    };
    // Letter case, the kind of quotes, spaces around the equals sign or inside the value, and the
    // order of attributes must not hide a refresh. The whole value has to match, so "refresh-rate"
    // stays, and so do the same words outside a meta tag.
    const Case cases[] = {
        {"quoted", QStringLiteral("<meta http-equiv=\"refresh\" content=\"1\">"), {}},
        {"upper case, a web address", QStringLiteral("<META HTTP-EQUIV=\"Refresh\" CONTENT=\"0;URL=http://example.org/\">"), {}},
        {"single quotes, spaces", QStringLiteral("<meta content='5' http-equiv = ' refresh ' />"), {}},
        {"unquoted", QStringLiteral("<meta http-equiv=refresh content=0>"), {}},
        {"another http-equiv stays", QStringLiteral("<meta http-equiv=\"refresh-rate\" content=\"1\">"),
         QStringLiteral("<meta http-equiv=\"refresh-rate\" content=\"1\">")},
        {"the word in the text stays", QStringLiteral("<title>http-equiv=refresh</title>"),
         QStringLiteral("<title>http-equiv=refresh</title>")},
    };
    for (const Case& c : cases) {
        // The second refresh sits in the body and carries content "2", a value no head case uses,
        // so the check for it cannot be met by the wrong tag. The text before it shows that the
        // removal takes only the tag.
        const QString source = QStringLiteral("<html><head>") + c.head +
                               QStringLiteral("<meta charset=\"utf-8\"></head><body>本文<meta http-equiv=\"refresh\" content=\"2\"></body></html>");
        const Prepared p = HtmlDocPrepare(source, kSourceIsText, folder());
        EXPECT_FALSE(p.document.contains(QStringLiteral("content=\"2\""))) << c.name << ": one in the body goes too";
        EXPECT_TRUE(p.document.contains(QStringLiteral("本文"))) << c.name;
        if (c.kept.isEmpty())
            EXPECT_FALSE(p.document.contains(c.head)) << c.name;
        else
            EXPECT_TRUE(p.document.contains(c.kept)) << c.name;
    }
}

TEST_F(HtmlDocPrepareTest, AFileIsReadFromShiftJisWithItsFolderAsBase) {
    const QString path = folder() + QStringLiteral("雛型.htm");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Cp932::encode(QStringLiteral("<HTML><HEAD><TITLE>春</TITLE></HEAD><BODY>桜</BODY></HTML>")));
    // Closing writes out the buffered bytes, so the file is complete when HtmlDocPrepare opens it
    // by its path.
    f.close();
    // No folder is passed and kSourceIsText is absent, so the first argument is read as a path and
    // the base comes from the folder the file lies in.
    const Prepared p = HtmlDocPrepare(path, kBodyStartsEmpty);
    EXPECT_TRUE(p.readable);
    EXPECT_EQ(p.baseFolder, folder());
    EXPECT_TRUE(p.document.contains(QStringLiteral("<BASE href=\"file://") + folder() + QStringLiteral("\">")));
    EXPECT_TRUE(p.document.contains(QStringLiteral("<BODY>\r\n<DIV>&nbsp;</DIV>桜")));
    // A missing file is reported through the readable flag, with no exception expected.
    EXPECT_FALSE(HtmlDocPrepare(folder() + QStringLiteral("none.htm"), 0).readable);
}

TEST(TableMarkup, AttributesCarryBorderAndSpacing) {
    EXPECT_EQ(TableAttrs(0, 5), QStringLiteral("border=0 cellPadding=1 cellSpacing=5 width=95%"));
    // The first two arguments are rows and columns: 2 and 3 give two rows of three blank cells.
    // Border and spacing are both 1 here, so only the TableAttrs check above tells their order.
    // The caption is escaped like other text.
    EXPECT_EQ(TableMarkup(2, 3, 1, 1, QStringLiteral("新規<")),
              QStringLiteral("<TABLE border=1 cellPadding=1 cellSpacing=1 width=95%><CAPTION>新規&lt;</CAPTION><TBODY>"
                             "<TR><TD>&nbsp;</TD><TD>&nbsp;</TD><TD>&nbsp;</TD></TR>"
                             "<TR><TD>&nbsp;</TD><TD>&nbsp;</TD><TD>&nbsp;</TD></TR></TBODY></TABLE>"));
}

TEST(PathModule, RelativePathsAndBaseReferences) {
    struct Rel {
        const char* base;
        const char* target;
        const char* expected;
    };
    // Whatever follows the last slash of the base is dropped before comparing. Folders are matched
    // whole and without regard to case: "bc" and "b" share no folder, which gives "../b/x.gif".
    // When not even the first folder is shared, the full target path comes back.
    const Rel rels[] = {
        {"/a/b/doc.htm", "/a/c/x.gif", "../c/x.gif"},
        {"/a/b/", "/A/B/x.gif", "x.gif"},
        {"/a/b/c/", "/a/x.gif", "../../x.gif"},
        {"/home/doc.htm", "/srv/x.gif", "/srv/x.gif"},
        {"/a/bc/doc.htm", "/a/b/x.gif", "../b/x.gif"},
    };
    for (const Rel& r : rels)
        EXPECT_EQ(PathModule::RelativePathGet(QString::fromLatin1(r.base), QString::fromLatin1(r.target)),
                  QString::fromLatin1(r.expected))
            << r.base << " " << r.target;

    struct Ref {
        const char* text;
        const char* expected;
    };
    const Ref refs[] = {
        {"<BASE href=\"file:///a/b/\">", "/a/b/"},
        {"<BASE href=file:///a/b/>", "/a/b/"},
        {"<BASE href=\"file:///a/\r\n   my b/\">", "/a/my b/"},
        {"<BASE href=file://\"/x/\">", "/x/"},
        {"<BASE href=\"file:///open", ""},
        {"<BASE href=\"/a/\">", ""},
    };
    for (const Ref& r : refs)
        EXPECT_EQ(PathModule::BaseFolderGet(QString::fromLatin1(r.text), 1), QString::fromLatin1(r.expected)) << r.text;
}

}  // namespace
