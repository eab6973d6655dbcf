// Opening hand-made mails: which parts are shown, listed or dropped, the
// reuse of the display files, and hostile mails that must open quietly.
#include "foundation/tables/table.h"
#include "maillib/html/html_charset.h"
#include "maillib/html/html_frames.h"
#include "maillib/html/html_still.h"
#include "platform/cp932.h"
#include "tests/maillib/mime/opened_mail.h"
#include "tests/support/encoded_text.h"
#include "tests/support/peak_memory.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using mimetest::OpenMail;
using mimetest::OpenedMail;

// Ends after a complete header line, not after the blank line that closes the header. A caller
// adds further header lines and then an empty line, or just "\r\n" for a mail with no more fields.
const QByteArray kHead = "From: taro@example.jp\r\nTo: hanako@example.jp\r\nSubject: test\r\n";

// Each part brings its own header, blank line and body; the helper adds the delimiter line before
// it and a line break after it. That added break belongs to the next delimiter, so a part ending
// in "\r\n" is shown with that one break and not two. Lines in extraHead must end in "\r\n", since
// MIME-Version follows directly.
QByteArray multipart(const QByteArray& type, const QByteArray& boundary, const QList<QByteArray>& parts,
                     const QByteArray& extraHead = {}, const QByteArray& preamble = {}, bool close = true) {
    // The preamble stands between the blank line of the header and the first delimiter. Nothing is
    // put after it, so it must end with its own line break or the first delimiter would not begin
    // a line.
    QByteArray mail = kHead + extraHead + "MIME-Version: 1.0\r\nContent-Type: multipart/" + type +
                      "; boundary=\"" + boundary + "\"\r\n\r\n" + preamble;
    for (const QByteArray& part : parts) mail += "--" + boundary + "\r\n" + part + "\r\n";
    // Without the closing delimiter the mail simply stops after the last part, or after the header
    // when there are no parts, and a caller can append a broken part by hand.
    if (close) mail += "--" + boundary + "--\r\n";
    return mail;
}

// Eighteen bytes: two escapes of three, five characters of two and the line break. In Shift-JIS
// the same text is 10 + 2 = 12 bytes, so the title note.txt(0.012KB) further down counts the
// converted text (12 / 1024) and not the bytes in the mail.
const QByteArray kJisHello = "\x1b$B$3$s$K$A$O\x1b(B\r\n";  // こんにちは
const QString kHello = QStringLiteral("こんにちは\r\n");

// Lines given in extra go into the part's header, so they must end in "\r\n"; the blank line is
// added here. Plain ASCII bodies can pass through as well, because ISO-2022-JP starts out in ASCII
// until an escape comes.
QByteArray textPart(const QByteArray& body, const QByteArray& extra = {}) {
    return "Content-Type: text/plain; charset=ISO-2022-JP\r\n" + extra + "\r\n" + body;
}

// The 48 base64 characters decode to 36 bytes, and 36 / 1024 rounds to the 0.035KB expected in the
// title. Changing the data changes that title.
QByteArray imagePart(const QByteArray& name) {
    return "Content-Type: image/jpeg; name=\"" + name +
           "\"\r\nContent-Transfer-Encoding: base64\r\n\r\n/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAgGBgcGBQgHBwcJ\r\n";
}

// Decodes the display files' Shift-JIS so that expectations can be written as ordinary strings.
// Tests whose text is pure ASCII compare the raw bytes instead.
QString text(const QByteArray& cp932) { return Cp932::decode(cp932); }

TEST(DisplayFiles, PlainJisMailGivesShiftJisTextOnlyAndIsReusedOnTheNextOpen) {
    kivotest::TempProgramFolder folder;
    const QByteArray mail = kHead + "Content-Type: text/plain; charset=ISO-2022-JP\r\n\r\n" + kJisHello;
    OpenedMail opened = OpenMail(folder, mail);
    ASSERT_EQ(opened.result, -1);
    EXPECT_EQ(text(opened.txt), kHello);
    // With no part to list, no list file is written; the table test below ties the two together in
    // the same way.
    EXPECT_FALSE(opened.infExists);
    EXPECT_FALSE(opened.htmlExists);
    EXPECT_EQ(opened.view.Digest, kHello);
    EXPECT_EQ(opened.record.SubjectText, QStringLiteral("test"));

    // A second open reads the text file, not the mail.
    folder.put(QStringLiteral("受信/0123456789abcdef0123456789abcdef"), kHead + "\r\nchanged\r\n");
    // Opened by its path, because going through OpenMail would store the first mail again. Had the
    // mail been parsed anew, the digest and the text would hold the word put in its place.
    OpenedMail again = mimetest::OpenMailFile(opened.view.SrcFile);
    EXPECT_EQ(again.result, -1);
    EXPECT_EQ(again.view.Digest, kHello);
    EXPECT_EQ(text(again.txt), kHello);
}

// A mail's page is written as the mail holds it, decoded (naming the charset
// of its bytes): the rules for showing it go only into what a browser is
// given. A page kept from when they went into the page file is made again
// when the mail is opened; a kept page of the mail is shown again.
TEST(DisplayFiles, APageIsWrittenAsTheMailHoldsItAndAKeptPageWithTheRulesIsMadeAgain) {
    kivotest::TempProgramFolder folder;
    // Holds one thing for each rule: a marquee and keyframes for standing still, and a frame for
    // sandboxing. The kept page made below therefore differs from the page as the mail holds it.
    const QByteArray page = "<p>本文</p><marquee>お知らせ</marquee><style>@keyframes a{}</style>"
                            "<iframe srcdoc=\"<meta http-equiv=refresh content=0>\"></iframe>";
    const QByteArray mail = kHead + "MIME-Version: 1.0\r\nContent-Type: text/html; charset=UTF-8\r\n\r\n" + page;
    const OpenedMail opened = OpenMail(folder, mail);
    ASSERT_EQ(opened.result, -1);
    ASSERT_TRUE(opened.htmlExists);
    EXPECT_EQ(opened.html, Cp932::encode(HtmlCharset::ShiftJisDeclared(QString::fromUtf8(page))));

    // Overwrites the page file between two opens. The assertions return from the lambda and not
    // from the test, so a failed write is reported but the lines after the call still run.
    const auto keep = [&](const QByteArray& bytes) {
        QFile kept(opened.view.HtmlFile);
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(kept.write(bytes), bytes.size());
    };
    // The rules are applied in this order, frames first and then stillness, to imitate a page file
    // that carries them. Opening must discard it and arrive at the same bytes as the first open.
    keep(Cp932::encode(HtmlStill::Stilled(HtmlFrames::Sandboxed(QString::fromUtf8(page)))));
    const OpenedMail again = mimetest::OpenMailFile(opened.view.SrcFile);
    EXPECT_EQ(again.result, -1);
    EXPECT_EQ(again.html, opened.html);

    // A page unlike the mail's but without marks of the rules has to come back untouched. This
    // shows that a kept page is judged by the rules found in it, not by comparing it with the
    // mail.
    keep("<p>kept</p>");
    const OpenedMail shownAgain = mimetest::OpenMailFile(opened.view.SrcFile);
    EXPECT_EQ(shownAgain.result, -1);
    EXPECT_EQ(shownAgain.html, QByteArray("<p>kept</p>"));
}

// Each case: the mail, the text file, the HTML file, the titles of the listed parts.
struct ShownCase {
    const char* name;
    QByteArray mail;
    // Compared after decoding from Shift-JIS. For a mail with HTML but no readable text it holds
    // the words taken from the page.
    QString txt;
    // The page as it stands in the mail; the test adds the charset declaration itself. Empty means
    // that no page file may exist.
    QByteArray html;
    // Name and size in the order of the table's rows. An empty list also means that no list file
    // may exist.
    QStringList titles;
};

TEST(DisplayFiles, WhichPartsAreShownListedOrDropped) {
    // 53 bytes long, which gives the 0.052KB (53 / 1024) in the titles of the attached-mail cases.
    const QByteArray rfc822Inner = "From: jiro@example.jp\r\nSubject: inner\r\n\r\ninner body\r\n";
    // Neighbouring cases differ in one detail that decides the outcome: filename= lists a text
    // part while name= alone does not, and a message/rfc822 is listed inside a multipart but shown
    // with its headers when it is the mail itself. In the PostPet case the preamble loses its line
    // break, which counts as part of the delimiter after it, so the text follows on the same line.
    const ShownCase cases[] = {
        {"text and image", multipart("mixed", "b1", {textPart(kJisHello), imagePart("photo.jpg")}), kHello, {},
         {QStringLiteral("photo.jpg(0.035KB)")}},
        {"alternative: first HTML kept",
         multipart("alternative", "b2",
                   {textPart(kJisHello), "Content-Type: text/html\r\n\r\n<p>one</p>",
                    "Content-Type: text/html\r\n\r\n<p>two</p>"}),
         kHello, "<p>one</p>", {}},
        {"text with filename= is listed and shown",
         multipart("mixed", "b3",
                   {textPart(kJisHello, "Content-Disposition: attachment; filename=\"note.txt\"\r\n")}),
         kHello, {}, {QStringLiteral("note.txt(0.012KB)")}},
        {"text with name= only is shown",
         multipart("mixed", "b4", {"Content-Type: text/plain; charset=ISO-2022-JP; name=\"n.txt\"\r\n\r\n" + kJisHello}),
         kHello, {}, {}},
        {"unnamed attached mail",
         multipart("mixed", "b5", {textPart(kJisHello), "Content-Type: message/rfc822\r\n\r\n" + rfc822Inner}), kHello,
         {}, {QStringLiteral("添付メール(0.052KB)")}},
        {"attached mail with a name",
         multipart("mixed", "b9",
                   {textPart(kJisHello), "Content-Type: message/rfc822; name=\"fwd.eml\"\r\n\r\n" + rfc822Inner}),
         kHello, {}, {QStringLiteral("fwd.eml(0.052KB)")}},
        {"top-level message/rfc822 with a name is shown whole",
         kHead + "Content-Type: message/rfc822; name=\"fwd.eml\"\r\n\r\n" + rfc822Inner,
         text(kHead + "Content-Type: message/rfc822; name=\"fwd.eml\"\r\n\r\n" + rfc822Inner), {}, {}},
        {"preamble of another mailer is not shown",
         multipart("mixed", "b6", {textPart(kJisHello)}, {}, "Look at this before the parts.\r\n"), kHello, {}, {}},
        {"preamble of a PostPet mail is shown",
         multipart("mixed", "b7", {textPart(kJisHello)}, "X-Mailer: PostPet Ver.2.0\r\n",
                   "Look at this before the parts.\r\n"),
         QStringLiteral("Look at this before the parts.") + kHello, {}, {}},
        {"top-level message/rfc822 is shown whole",
         kHead + "Content-Type: message/rfc822\r\n\r\n" + rfc822Inner,
         text(kHead + "Content-Type: message/rfc822\r\n\r\n" + rfc822Inner), {}, {}},
        {"HTML alone: the text of its page is shown",
         kHead + "MIME-Version: 1.0\r\nContent-Type: text/html\r\n\r\n<p>one</p><p>two&amp;three</p>",
         QStringLiteral("one\r\n\r\ntwo&three\r\n"), "<p>one</p><p>two&amp;three</p>", {}},
        {"an empty text part beside the HTML: the page's text",
         multipart("alternative", "b10", {textPart("\r\n"), "Content-Type: text/html\r\n\r\n<p>one</p>"}),
         QStringLiteral("\r\none\r\n"), "<p>one</p>", {}},
        {"rich text replaces the text before it",
         multipart("mixed", "b8", {textPart(kJisHello), "Content-Type: text/enriched\r\n\r\n<bold>x</bold>"}),
         QStringLiteral("<bold>x</bold>"), {}, {}},
    };
    for (const ShownCase& c : cases) {
        // A new folder for each case: display files are reused on a later open, so a shared folder
        // could show one case the files of another.
        kivotest::TempProgramFolder folder;
        OpenedMail opened = OpenMail(folder, c.mail);
        EXPECT_EQ(opened.result, -1) << c.name;
        EXPECT_EQ(text(opened.txt), c.txt) << c.name;
        // The page is written as it came, naming the charset of its bytes.
        EXPECT_EQ(opened.html,
                  c.html.isEmpty() ? c.html : Cp932::encode(HtmlCharset::ShiftJisDeclared(Cp932::decode(c.html))))
            << c.name;
        EXPECT_EQ(opened.htmlExists, !c.html.isEmpty()) << c.name;
        QStringList titles;
        // Table rows count from 1, and column 0 holds the title with the size.
        for (int row = 1; row <= opened.parts->rowCount(); ++row) titles << opened.parts->cell(row, 0);
        EXPECT_EQ(titles, c.titles) << c.name;
        EXPECT_EQ(opened.infExists, !c.titles.isEmpty()) << c.name;
    }
}

// An attached mail without a name takes the name of the mail file plus ".eml", here abc.eml in
// column 1. Column 9 holds the path of the mail the part came from, which is what extraction later
// works from.
TEST(DisplayFiles, AttachedMailIsNamedAfterTheMailFile) {
    kivotest::TempProgramFolder folder;
    const QByteArray mail =
        multipart("mixed", "b1", {"Content-Type: message/rfc822\r\n\r\nFrom: a@b\r\n\r\nhi\r\n"});
    OpenedMail opened = OpenMail(folder, mail, QStringLiteral("abc"));
    ASSERT_EQ(opened.parts->rowCount(), 1);
    EXPECT_EQ(opened.parts->cell(1, 1), QStringLiteral("abc.eml"));
    EXPECT_EQ(opened.parts->cell(1, 9), folder.file(QStringLiteral("受信/abc")));
}

// The notice goes into the digest alone. Opening still reports -1, so the missing text file and
// not the result tells a split mail from an ordinary one.
TEST(DisplayFiles, SplitMailShowsTheNoticeAndWritesNoText) {
    kivotest::TempProgramFolder folder;
    OpenedMail opened = OpenMail(
        folder, kHead + "Content-Type: message/partial; id=\"x@y\"; number=1; total=2\r\n\r\nFrom: a\r\n\r\nhalf\r\n");
    EXPECT_EQ(opened.result, -1);
    EXPECT_FALSE(opened.txtExists);
    EXPECT_EQ(opened.view.Digest, QStringLiteral("これは分割メールです。\r\n\tメールを結合してください！"));
}

// A bad date costs just the date: the result stays -1 and the body is shown.
TEST(DisplayFiles, DateThatCannotBeReadLeavesTheDateEmpty) {
    kivotest::TempProgramFolder folder;
    OpenedMail opened = OpenMail(folder, kHead + "Date: the day after tomorrow, maybe\r\n\r\nbody\r\n");
    EXPECT_EQ(opened.result, -1);
    EXPECT_EQ(opened.record.DateText, QString());
    EXPECT_EQ(text(opened.txt), QStringLiteral("body\r\n"));
}

TEST(DisplayFiles, LfCrMailIsCutAtDoubledLfCr) {
    kivotest::TempProgramFolder folder;
    QByteArray mail = multipart("mixed", "b1", {textPart(kJisHello), imagePart("photo.jpg")});
    // A header now ends in LF CR LF CR, which has a CR LF in its middle. Cutting at CR LF would
    // therefore split one byte off, while the shown text must still come out with CR LF.
    mail.replace("\r\n", "\n\r");
    OpenedMail opened = OpenMail(folder, mail);
    EXPECT_EQ(opened.result, -1);
    EXPECT_EQ(text(opened.txt), kHello);
    EXPECT_EQ(opened.parts->rowCount(), 1);
}

// Nesting: levels 0 to 10 are read; the eleventh boundary is not kept, so the
// parts inside it are passed over as the body of a tenth-level part.
TEST(DisplayFiles, ElevenNestedMultipartsOpen) {
    kivotest::TempProgramFolder folder;
    // Built innermost first, since each level has to contain the finished text of the one below
    // it.
    QByteArray inner = multipart("mixed", "level11", {textPart("deepest\r\n")});
    // Cuts off the mail header lines from kHead, so that what is left starts with MIME-Version and
    // can serve as a part with its own multipart type.
    inner = inner.mid(inner.indexOf("MIME-Version"));
    // Wraps from level 10 out to level 1, and level0 is added afterwards as the mail itself. Each
    // level holds a short text followed by the next level. The boundary level1 is also the
    // beginning of level10 and level11, so a delimiter has to be matched as a whole and not by how
    // it begins.
    for (int level = 10; level >= 1; --level) {
        const QByteArray boundary = "level" + QByteArray::number(level);
        QByteArray part = "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
        part += "--" + boundary + "\r\n" + textPart("at " + QByteArray::number(level) + "\r\n") + "\r\n";
        part += "--" + boundary + "\r\n" + inner + "\r\n--" + boundary + "--\r\n";
        inner = part;
    }
    const QByteArray mail = multipart("mixed", "level0", {inner});
    OpenedMail opened = OpenMail(folder, mail);
    ASSERT_EQ(opened.result, -1);
    // The line break is part of the search; without it "at 1" would also be found in "at 10".
    EXPECT_TRUE(opened.txt.contains("at 1\r\n")) << opened.txt.toStdString();
    EXPECT_TRUE(opened.txt.contains("at 10\r\n")) << opened.txt.toStdString();
    // The text at level 10 is the last one shown. The level 11 multipart is still there in the
    // mail, but its boundary is not kept and its text must not leak out.
    EXPECT_FALSE(opened.txt.contains("deepest")) << opened.txt.toStdString();
}

// Hostile mails: each opens, and shows what can be shown.
struct HostileCase {
    const char* name;
    QByteArray mail;
    // Raw bytes of the text file. The cases are ASCII throughout, so no decoding is needed.
    QByteArray txt;
    // Rows in the part table; a shown text without a file name adds none.
    int rows;
};

TEST(DisplayFiles, HostileMailsOpenQuietly) {
    // Some expectations worked out: in base64 the characters ! and @ are skipped, leaving aGVsbG8,
    // which is "hello"; in quoted-printable the lone = stays and =3D becomes =, giving "a = b=". A
    // declared boundary that does not occur makes the whole mail, header included, the text. The
    // delimiter --abc begins with --ab, so the inner multipart must not be taken for a delimiter
    // of the outer one.
    const HostileCase cases[] = {
        {"boundary never closes: the last part runs to the end",
         multipart("mixed", "open", {textPart("first\r\n"), imagePart("cut.jpg")}, {}, {}, false), "first\r\n", 1},
        {"boundary is the first part of another",
         multipart("mixed", "ab",
                   {"Content-Type: multipart/alternative; boundary=\"abc\"\r\n\r\n--abc\r\n" + textPart("inner\r\n") +
                        "\r\n--abc--\r\n",
                    textPart("outer\r\n")}),
         "inner\r\nouter\r\n", 0},
        {"part without a header", multipart("mixed", "nohead", {"\r\nbare text\r\n"}), "bare text\r\n", 0},
        {"declared boundary never used", kHead + "Content-Type: multipart/mixed; boundary=zzz\r\n\r\nplain\r\n",
         kHead + "Content-Type: multipart/mixed; boundary=zzz\r\n\r\nplain\r\n", 0},
        {"base64 with garbage",
         multipart("mixed", "g", {"Content-Type: text/plain\r\nContent-Transfer-Encoding: base64\r\n\r\naGVs!!bG8@@\r\n"}),
         "hello", 0},
        {"quoted-printable with a bare =",
         multipart("mixed", "q",
                   {"Content-Type: text/plain\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\na = b=3D\r\n"}),
         "a = b=\r\n", 0},
        {"header never ends", kHead + "Subject: no body", {}, 0},
        {"part header never ends", multipart("mixed", "h", {}, {}, {}, false) + "--h\r\nContent-Type: text/plain\r\n",
         {}, 0},
        {"uuencode and BinHex inside text",
         kHead + "\r\ntext\r\nbegin 644 a.bin\r\n#86)C\r\n`\r\nend\r\n(This file must be converted with BinHex 4.0)\r\n:!!\r\n",
         "text\r\nbegin 644 a.bin\r\n#86)C\r\n`\r\nend\r\n(This file must be converted with BinHex 4.0)\r\n:!!\r\n", 1},
        {"CR-only line ends", QByteArray(kHead + "\r\nline one\r\nline two\r\n").replace("\r\n", "\r"),
         "line one\r\nline two\r\n", 0},
        {"empty mail", {}, {}, 0},
    };
    for (const HostileCase& c : cases) {
        kivotest::TempProgramFolder folder;
        OpenedMail opened = OpenMail(folder, c.mail);
        // An empty mail is the one case that gives 0; broken structure alone does not make opening
        // fail.
        EXPECT_EQ(opened.result, c.mail.isEmpty() ? 0 : -1) << c.name;
        EXPECT_EQ(opened.txt, c.txt) << c.name;
        EXPECT_EQ(opened.parts->rowCount(), c.rows) << c.name;
    }
}

// A part in a charset the station reads is shown as any other, UTF-16 and
// UTF-32 among them with or without a byte-order mark; one it cannot read
// shows its text as well as it can, after a line that says so.
TEST(DisplayFiles, EveryCharsetShowsItsText) {
    // The page names utf-16 in its own meta tag. The page file is in Shift-JIS, so the declaration
    // must be replaced there, which is what ShiftJisDeclared supplies in the expected values.
    const QString page = QStringLiteral("<html><head><meta charset=\"utf-16\"></head><body><p>遠足のお知らせ</p></body></html>");
    const QString words = QStringLiteral("四月十日に遠足です。\r\n");
    using kivotest::Encoded;
    // Base64 keeps the encoded bytes whole on their way through the mail: UTF-16 and UTF-32 text
    // contains NUL bytes and separate CR and LF bytes that would upset reading by lines.
    const auto part = [](const QByteArray& type, const QByteArray& body) {
        return "Content-Type: " + type + "\r\nContent-Transfer-Encoding: base64\r\n\r\n" + body.toBase64();
    };
    // The notice is a line of the text file itself and stands before the text it speaks of. It
    // quotes the charset as the part names it.
    const QString unread = QStringLiteral("（この部分の文字コード「x-unknown」を読めないため、読める限りで表示しています。）\r\n");
    // Used when the part names no charset and its bytes do not settle one, so there is no name to
    // quote.
    const QString unnamed = QStringLiteral("（この部分は文字コードが分からないため、読める限りで表示しています。）\r\n");
    struct Case {
        const char* name;
        QByteArray mail;
        QString txt;
        QString html;  // the page as the page file holds it
    };
    // Lengths are given with the literals because they contain a NUL: "to", NUL, "day" and the
    // line break make 8 bytes. The literals are split after \x00 since the d or b that follows
    // would be read as another hex digit. The NUL is dropped from what is shown, giving "today"
    // and "ab". The two texts beside the page are both shown, hence words twice.
    const Case cases[] = {
        {"an HTML mail in UTF-16 with a mark",
         kHead + "MIME-Version: 1.0\r\n" + part("text/html; charset=\"UTF-16\"", Encoded(page, QStringConverter::Utf16LE, true)),
         QStringLiteral("遠足のお知らせ\r\n"), HtmlCharset::ShiftJisDeclared(page)},
        {"texts in UTF-16LE without a mark and UTF-32BE beside a page in UTF-16BE",
         multipart("alternative", "w",
                   {part("text/plain; charset=utf-16le", Encoded(words, QStringConverter::Utf16LE, false)),
                    part("text/plain; charset=UTF-32", Encoded(words, QStringConverter::Utf32BE, false)),
                    part("text/html; charset=utf-16", Encoded(page, QStringConverter::Utf16BE, false))}),
         words + words, HtmlCharset::ShiftJisDeclared(page)},
        {"a text in a charset the station cannot read",
         kHead + "Content-Type: text/plain; charset=x-unknown\r\n\r\n" + QByteArray("to\x00" "day\r\n", 8),
         unread + QStringLiteral("today\r\n"), {}},
        {"a page in bytes of no charset, alone",
         multipart("mixed", "u", {"Content-Type: text/html\r\n\r\n" + QByteArray("<p>a\x00" "b</p>", 10)}),
         unnamed + QStringLiteral("ab\r\n"), HtmlCharset::ShiftJisDeclared(QStringLiteral("<p>ab</p>"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kivotest::TempProgramFolder folder;
        const OpenedMail opened = OpenMail(folder, c.mail);
        EXPECT_EQ(opened.result, -1);
        EXPECT_EQ(text(opened.txt).toStdString(), c.txt.toStdString());
        EXPECT_EQ(opened.htmlExists, !c.html.isEmpty());
        EXPECT_EQ(text(opened.html).toStdString(), c.html.toStdString());
    }
}

TEST(DisplayFiles, HeaderOfOneMegabyteIsRead) {
    kivotest::TempProgramFolder folder;
    QByteArray mail = "Subject: big\r\n";
    // 102 bytes a line, so about 10,280 lines are needed to pass one megabyte. The subject comes
    // before them and the body after, and finding both shows that the header was read from end to
    // end.
    const QByteArray line = "X-Filler: " + QByteArray(90, 'x') + "\r\n";
    while (mail.size() < 1024 * 1024) mail += line;
    mail += "\r\nbody\r\n";
    OpenedMail opened = OpenMail(folder, mail);
    EXPECT_EQ(opened.result, -1);
    EXPECT_EQ(opened.record.SubjectText, QStringLiteral("big"));
    EXPECT_EQ(opened.txt, "body\r\n");
}

TEST(DisplayFiles, ThirtyMegabyteAttachmentStaysWithinFewCopiesOfTheMail) {
    kivotest::TempProgramFolder folder;
    QByteArray body;
    const QByteArray line = QByteArray(76, 'A') + "\r\n";
    // The loop stops at the first size of 30 MiB or more, which can overshoot by less than one
    // line. Reserving one line extra keeps the array from being reallocated at the end.
    body.reserve(30 * 1024 * 1024 + line.size());
    while (body.size() < 30 * 1024 * 1024) body += line;
    QByteArray mail = multipart(
        "mixed", "big", {textPart("see the file\r\n"), "Content-Type: application/octet-stream; name=\"big.bin\"\r\n"
                                                       "Content-Transfer-Encoding: base64\r\n\r\n" + body});
    // The test's own copies are let go before measuring. The size has to be taken from mail before
    // it is emptied too.
    body = QByteArray();
    folder.put(QStringLiteral("受信/big"), mail);
    const qint64 mailKiB = mail.size() / 1024;
    mail = QByteArray();
    const QString path = folder.file(QStringLiteral("受信/big"));
    // Order matters: the reset comes after the copies are released, and the value read right after
    // it is the base for the growth. Opening by path keeps the test from holding the mail in
    // memory meanwhile.
    kivotest::ResetPeakResident();
    const qint64 before = kivotest::PeakResidentKiB();
    OpenedMail opened = mimetest::OpenMailFile(path);
    EXPECT_EQ(opened.result, -1);
    EXPECT_EQ(opened.txt, "see the file\r\n");
    ASSERT_EQ(opened.parts->rowCount(), 1);
    // Where the peak cannot be measured sensibly the test still checks that the mail opens.
    // Otherwise the limit is three times the mail: about 30,720 KiB of mail allows less than
    // 92,160 KiB of growth.
    if (kivotest::kPeakMemoryMeaningful) {
        EXPECT_LT(kivotest::PeakResidentKiB() - before, 3 * mailKiB) << "kilobytes of peak growth";
    }
}

}  // namespace
