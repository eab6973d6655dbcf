/*
 * Writes complete mails and memos with MakeSendMailFile and looks at the files that result.
 * record() supplies the fields, the attachments_ table supplies the files, and an optional
 * HtmlBody supplies the page with its pictures. Before the call BodyText holds the text of the
 * mail; after a successful call it holds the path of the written file, which the tests open
 * directly or give to Python's mail parser. After a failure the box must be empty and an error
 * text set. The coding of long lines is also tested on its own, without a mail.
 */
#include "composer/writer/outgoing_header.h"
#include "composer/writer/outgoing_mail.h"
#include "composer/writer/part_coding.h"

#include "foundation/channel/channel_words.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/rows/mail_part_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/text/md5.h"
#include "maillib/msg_string.h"
#include "platform/cp932.h"
#include "platform/jconv/jconv.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/outside_tool.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

namespace {

using namespace OutgoingMail;

// Ends in CR LF already. The writer adds one more after the text, so the expected bodies below are
// this text with a second CR LF.
const QString kBody = QStringLiteral("こんにちは。\r\n本文です。\r\n");

// The members are public because AFailedWriteLeavesNothingInTheBox passes the fixture to plain
// lambdas, which call attach() and fill attachments_ from outside the class.
class OutgoingMailTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_TRUE(MailFolderSet(folder_.path()));
        // The columns must exist before attach() sets cells in them, so the table is prepared here
        // for all tests of the fixture.
        AllDEF::SetTableColumns(TableKinds::kMailPart, attachments_);
    }

    // Returns a new record on each call. That matters because a successful write replaces
    // BodyText: a record used once no longer holds its text. Box 2 takes sent mail and box 6
    // memos.
    CompanionRecord record(int box = 2) const {
        CompanionRecord r;
        r.Kind = ChannelWord::SendMail;
        r.BoxNo = qint16(box);
        r.SentFlag = 1;
        r.FromText = QStringLiteral("山田 太郎 <taro@example.jp>");
        r.ToText = QStringLiteral("花子 <hanako@example.com>,jiro@example.net");
        r.CcText = QStringLiteral("saburo@example.org");
        r.SubjectText = QStringLiteral("会議の件について");
        r.BodyText = MsgString::JisTextChg(kBody);
        return r;
    }

    // The files go into a folder of their own beside the mail boxes, so they never appear in
    // boxFiles(). The file is closed on return, ready for the writer to read.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = folder_.file(QStringLiteral("files/") + name);
        QDir().mkpath(folder_.file(QStringLiteral("files")));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    // Describes a file on disk: the full path as file name and "0" as data start. A part taken
    // from a stored mail is described differently, by byte positions and the name of the mail
    // file.
    void attach(const QString& path) {
        const int row = attachments_.addRow(QFileInfo(path).fileName());
        attachments_.setCell(row, MailPartRow::kFileName, path);
        attachments_.setCell(row, MailPartRow::kDataStart, QStringLiteral("0"));
    }

    QStringList boxFiles(int box = 2) const {
        // Hidden files are listed too, so a leftover temporary file whose name starts with a dot
        // would also make the "nothing in the box" checks fail.
        return QDir(MailBoxPath(box)).entryList(QDir::Files | QDir::Hidden);
    }

    QByteArray read(const QString& path) const {
        QFile f(path);
        // A file that cannot be opened reads as empty, which makes the comparison that follows
        // fail without ending the test here.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    kivotest::TempProgramFolder folder_;
    Table attachments_;
};

// All 256 byte values can occur, zero bytes and line ends among them, so a step that treats the
// data as text would damage it. The values change from run to run.
QByteArray randomBytes(int n) {
    QByteArray bytes(n, Qt::Uninitialized);
    for (char& c : bytes) c = char(QRandomGenerator::global()->bounded(256));
    return bytes;
}

// What Python's email package reads of the mails.
std::optional<QJsonArray> pythonReads(const QStringList& paths) {
    // The paths go in one to a line, and the answer is an array with one entry per mail in the
    // same order. No value means the tool gave no output; output that is not valid JSON gives an
    // empty array, which the callers catch by checking the size.
    const auto out = kivotest::RunTool(QStringLiteral("python3"),
                                       {QStringLiteral(KIVO_SOURCE_DIR "/tests/composer/writer/read_mail.py")},
                                       paths.join(u'\n').toUtf8());
    if (!out) return std::nullopt;
    return QJsonDocument::fromJson(*out).array();
}

TEST_F(OutgoingMailTest, APlainMailIsOnePartNamedByItsHeader) {
    CompanionRecord r = record();
    QString error;
    ASSERT_TRUE(MakeSendMailFile(attachments_, r, nullptr, &error)) << error.toStdString();
    // MakeMailHeader writes the new id into the record it is given, but a caller of
    // MakeSendMailFile does not find it there afterwards.
    EXPECT_TRUE(r.MessageIdText.isEmpty());
    // One file and nothing beside it: whatever the writer used on the way must be gone or renamed
    // by the time it returns.
    ASSERT_EQ(boxFiles(), QStringList{QFileInfo(r.BodyText).fileName()});
    EXPECT_EQ(QFileInfo(r.BodyText).path() + u'/', MailBoxPath(2));

    const QByteArray bytes = read(r.BodyText);
    const QByteArray textLines =
        "Content-Type: text/plain; charset=iso-2022-jp\r\nContent-Transfer-Encoding: 7bit\r\n\r\n";
    // The two part lines and the empty line after them end the header, so their position divides
    // the file into head and body.
    const qsizetype headEnd = bytes.indexOf(textLines);
    ASSERT_GT(headEnd, 0);
    const QByteArray head = bytes.left(headEnd + textLines.size());
    // The file name is the MD5 of the complete head, including the empty line that closes it.
    // Latin-1 maps each byte to one character, so the head passes through QString without loss.
    EXPECT_EQ(QFileInfo(r.BodyText).fileName(), MD5::MD5TextGet(QString::fromLatin1(head)));
    EXPECT_EQ(bytes.mid(head.size()), MsgString::JisTextChgBytes(kBody) + "\r\n");
    EXPECT_FALSE(bytes.contains("Bcc"));
}

TEST_F(OutgoingMailTest, AttachmentTypesFollowTheExtension) {
    struct Case {
        const char* name;
        const char* type;
    };
    // Upper and lower case are treated alike, and the whole extension after the last dot must
    // match: "a.tar.zip" is a zip, "a.pngx" is unknown. A dot in a folder name does not count, so
    // "dir.jpg/file" has no extension. Anything unknown becomes application/octet-stream.
    const Case cases[] = {
        {"photo.JPG", "image/jpeg"},      {"a.bmp", "image/bmp"},      {"a.gif", "image/gif"},
        {"a.mid", "audio/mid"},           {"a.Mp3", "audio/mp3"},      {"a.mpg", "video/mpeg"},
        {"a.mpeg", "video/mpeg"},         {"a.zip", "application/zip"}, {"a.lzh", "application/lzh"},
        {"data", "application/octet-stream"}, {"a.png", "image/png"},
        {"a.PNG", "image/png"},            {"a.jpeg", "image/jpeg"},    {"a.JPEG", "image/jpeg"},
        {"a.pngx", "application/octet-stream"},
        {"dir.jpg/file", "application/octet-stream"}, {"a.tar.zip", "application/zip"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContentTypeOf(QString::fromLatin1(c.name)),
                  QStringLiteral("Content-Type: ") + QString::fromLatin1(c.type) + u';')
            << c.name;
}

TEST_F(OutgoingMailTest, PythonReadsEveryLayoutAsWritten) {
    KIVO_SKIP_WITHOUT_TOOL("python3");
    const QByteArray photo = randomBytes(70000);
    const QByteArray text = "plain text\r\nwith lines\r\n";
    const QString photoPath = writeFile(QStringLiteral("photo.JPG"), photo);
    const QString japanesePath = writeFile(QStringLiteral("資料一覧.zip"), text);
    // An empty file is a case of its own: it must still become a part with its name and type,
    // holding no bytes.
    const QString emptyPath = writeFile(QStringLiteral("data"), QByteArray());

    CompanionRecord plain = record();
    // Written before anything is attached, since the same table serves the later mails. Moving the
    // attach() calls above this line would turn the plain mail into a multipart one.
    ASSERT_TRUE(MakeSendMailFile(attachments_, plain, nullptr));

    attach(photoPath);
    attach(japanesePath);
    attach(emptyPath);
    CompanionRecord withFiles = record();
    ASSERT_TRUE(MakeSendMailFile(attachments_, withFiles, nullptr));

    const QByteArray picture = randomBytes(3000);
    HtmlBody html;
    html.jisHtml = MsgString::JisTextChgBytes(
        QStringLiteral("<HTML><BODY><DIV>画像です<IMG src=\"cid:abc@localhost\"></DIV></BODY></HTML>"));
    // The id is stored without angle brackets and is the same as the one in the page's cid: link.
    // The writer puts the brackets on for the Content-ID header, as checked further down.
    html.pictures.push_back({writeFile(QStringLiteral("pic.gif"), picture), QStringLiteral("abc@localhost")});
    CompanionRecord htmlMail = record();
    htmlMail.HtmlFlag = 1;
    ASSERT_TRUE(MakeSendMailFile(attachments_, htmlMail, &html));
    // attachments_ holds three files by now, so the mail with HTML alone needs an empty table of
    // its own.
    Table none;
    AllDEF::SetTableColumns(TableKinds::kMailPart, none);
    CompanionRecord htmlOnly = record();
    htmlOnly.HtmlFlag = 1;
    ASSERT_TRUE(MakeSendMailFile(none, htmlOnly, &html));

    const auto mails = pythonReads({plain.BodyText, withFiles.BodyText, htmlMail.BodyText, htmlOnly.BodyText});
    ASSERT_TRUE(mails);
    ASSERT_EQ(mails->size(), 4);
    // The layout of the body must not affect the header, so the same fields are expected of all
    // four mails. The names and the subject are compared after Python has decoded them.
    for (const QJsonValue& value : *mails) {
        const QJsonObject mail = value.toObject();
        EXPECT_EQ(mail[u"subject"].toString(), QStringLiteral("会議の件について"));
        EXPECT_EQ(mail[u"from"].toArray(), QJsonArray{QStringLiteral("taro@example.jp")});
        EXPECT_EQ(mail[u"from_names"].toArray(), QJsonArray{QStringLiteral("山田 太郎")});
        EXPECT_EQ(mail[u"to"].toArray(), (QJsonArray{QStringLiteral("hanako@example.com"), QStringLiteral("jiro@example.net")}));
        EXPECT_EQ(mail[u"cc"].toArray(), QJsonArray{QStringLiteral("saburo@example.org")});
        EXPECT_FALSE(mail[u"bcc"].toBool());
        EXPECT_FALSE(mail[u"date"].toString().isEmpty());
        EXPECT_TRUE(mail[u"message_id"].toString().endsWith(QStringLiteral("@example.jp>")));
    }
    // The index follows the order of the paths given to pythonReads: 0 plain, 1 with files, 2 HTML
    // with files, 3 HTML alone.
    const auto body = [&](int i) { return (*mails)[i].toObject()[u"body"].toObject(); };
    const auto partsOf = [](const QJsonObject& part) { return part[u"parts"].toArray(); };
    const QString bodyText = kBody + QStringLiteral("\r\n");

    EXPECT_EQ(body(0)[u"type"].toString(), QStringLiteral("text/plain"));
    EXPECT_EQ(body(0)[u"text"].toString(), bodyText);

    const QJsonObject mixed = body(1);
    EXPECT_EQ(mixed[u"type"].toString(), QStringLiteral("multipart/mixed"));
    const QJsonArray parts = partsOf(mixed);
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(parts[0].toObject()[u"text"].toString(), bodyText);
    const struct {
        const char16_t* name;
        const char* type;
        QByteArray bytes;
    } files[] = {{u"photo.JPG", "image/jpeg", photo}, {u"資料一覧.zip", "application/zip", text},
                 {u"data", "application/octet-stream", QByteArray()}};
    // Part 0 is the text, so file i stands at parts[i + 1]. The hex form compares the decoded
    // content exactly, line ends in the text file included.
    for (int i = 0; i < 3; ++i) {
        const QJsonObject part = parts[i + 1].toObject();
        EXPECT_EQ(part[u"filename"].toString(), QString::fromUtf16(files[i].name));
        EXPECT_EQ(part[u"type"].toString(), QString::fromLatin1(files[i].type));
        EXPECT_EQ(part[u"hex"].toString().toLatin1(), files[i].bytes.toHex()) << "byte for byte";
        EXPECT_TRUE(part[u"defects"].toArray().isEmpty());
    }

    // HTML with attachments: the alternative first, then the files.
    const QJsonArray htmlParts = partsOf(body(2));
    ASSERT_EQ(htmlParts.size(), 4);
    const QJsonArray alternative = partsOf(htmlParts[0].toObject());
    EXPECT_EQ(htmlParts[0].toObject()[u"type"].toString(), QStringLiteral("multipart/alternative"));
    ASSERT_EQ(alternative.size(), 3);
    EXPECT_EQ(alternative[0].toObject()[u"text"].toString(), bodyText);
    EXPECT_TRUE(alternative[1].toObject()[u"text"].toString().contains(QStringLiteral("画像です")));
    EXPECT_EQ(alternative[2].toObject()[u"cid"].toString(), QStringLiteral("<abc@localhost>"));
    EXPECT_EQ(alternative[2].toObject()[u"hex"].toString().toLatin1(), picture.toHex());

    // HTML alone: related, holding the alternative.
    EXPECT_EQ(body(3)[u"type"].toString(), QStringLiteral("multipart/related"));
    // The related container has a single child. The picture sits inside the alternative beside the
    // text and the page, which gives that inner part its three entries, just as in the mail with
    // attachments.
    ASSERT_EQ(partsOf(body(3)).size(), 1);
    EXPECT_EQ(partsOf(partsOf(body(3))[0].toObject()).size(), 3);
}

// SMTP carries lines of at most 998 octets. A text or HTML part with a
// longer line goes as quoted-printable, so that no line of the mail passes
// the limit and the recipient decodes the very bytes written; every other
// part goes as 7bit, its bytes as they stand.
TEST_F(OutgoingMailTest, APartWithALineTooLongForSmtpGoesQuotedPrintable) {
    KIVO_SKIP_WITHOUT_TOOL("python3");
    // One line of several thousand bytes without a break. Its "=" signs matter as well, since "="
    // is the escape character of quoted-printable and must itself be escaped.
    const QString minified = QStringLiteral("<div><a href=\"https://x.example.jp/?a=1&amp;b=2\">商品のご案内</a> </div>").repeated(100);
    struct Case {
        const char* name;
        QString text;
        QString html;  // null: a plain mail
        const char* textCoding;
        const char* htmlCoding;
    };
    // The limit counts the line without its CR LF: 998 letters still go as 7bit, 999 do not. The
    // Japanese paragraph has 1000 characters on one line, about 2000 bytes, and adds a space at a
    // line end and a line starting with "=", both of which quoted-printable has to escape. In the
    // last case the text stays 7bit while the page does not: the choice is made for each part by
    // itself.
    const Case cases[] = {
        {"ordinary plain", kBody, {}, "7bit", nullptr},
        {"a line of exactly the limit", QString(998, u'a') + QStringLiteral("\r\nnext"), {}, "7bit", nullptr},
        {"a line one over the limit", QString(999, u'a') + QStringLiteral("\r\nnext"), {}, "quoted-printable", nullptr},
        {"a long Japanese paragraph", QStringLiteral("一行目\r\n") + QStringLiteral("長い段落、").repeated(200) +
                                          QStringLiteral(" \r\n= 終わり"), {}, "quoted-printable", nullptr},
        {"ordinary HTML", kBody, QStringLiteral("<HTML><BODY><DIV>こんにちは</DIV>\r\n</BODY></HTML>"), "7bit", "7bit"},
        {"a minified page", kBody, QStringLiteral("<HTML><BODY>") + minified + QStringLiteral("</BODY></HTML>\r\n"),
         "7bit", "quoted-printable"},
    };
    QStringList paths;
    std::vector<QByteArray> files;
    for (const Case& c : cases) {
        CompanionRecord r = record();
        r.BodyText = MsgString::JisTextChg(c.text);
        HtmlBody html;
        if (!c.html.isNull()) {
            r.HtmlFlag = 1;
            html.jisHtml = MsgString::JisTextChgBytes(c.html);
        }
        // The page is passed only for the HTML cases, together with HtmlFlag; a plain mail gets a
        // null pointer.
        ASSERT_TRUE(MakeSendMailFile(attachments_, r, c.html.isNull() ? nullptr : &html)) << c.name;
        paths << r.BodyText;
        files.push_back(read(r.BodyText));
        // Splitting at LF leaves the CR on the line, so the bound is 999: 998 octets and the CR.
        // The check covers the whole file, with its headers and boundaries.
        for (const QByteArray& line : files.back().split('\n'))
            EXPECT_LE(line.size(), 999) << c.name << ": a line of " << line.size() << " octets";
    }
    const auto mails = pythonReads(paths);
    ASSERT_TRUE(mails);
    ASSERT_EQ(mails->size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const QJsonObject body = (*mails)[qsizetype(i)].toObject()[u"body"].toObject();
        // In an HTML mail without attachments the outer part is the related container; its first
        // child is the alternative, with the text at 0 and the page at 1. A plain mail has no
        // parts, and its body is the text itself.
        const QJsonArray alternative = c.html.isNull() ? QJsonArray{} : body[u"parts"].toArray()[0].toObject()[u"parts"].toArray();
        const QJsonObject text = c.html.isNull() ? body : alternative[0].toObject();
        // The text gets the writer's extra CR LF; the page, compared further down, does not.
        const QByteArray jisText = MsgString::JisTextChgBytes(c.text) + "\r\n";
        EXPECT_EQ(text[u"encoding"].toString(), QLatin1String(c.textCoding));
        EXPECT_EQ(text[u"text_hex"].toString().toLatin1(), jisText.toHex()) << "the text byte for byte";
        EXPECT_TRUE(text[u"defects"].toArray().isEmpty());
        // A part that goes as 7bit stands in the file as it is written.
        if (QLatin1String(c.textCoding) == QLatin1String("7bit")) {
            EXPECT_TRUE(files[i].contains(jisText));
        }
        if (c.html.isNull()) continue;
        const QJsonObject page = alternative[1].toObject();
        const QByteArray jisHtml = MsgString::JisTextChgBytes(c.html);
        EXPECT_EQ(page[u"encoding"].toString(), QLatin1String(c.htmlCoding));
        EXPECT_EQ(page[u"text_hex"].toString().toLatin1(), jisHtml.toHex()) << "the page byte for byte";
        EXPECT_EQ(page[u"text"].toString(), c.html);
        EXPECT_TRUE(page[u"defects"].toArray().isEmpty());
    }
}

// The coding chosen from the bytes alone, whatever their charset: Shift-JIS
// bytes (a "=" or a bare LF among them) come back as they were.
TEST(PartCodingOf, ShiftJisAndLineEndsComeBackAsTheyWere) {
    // Nine bytes repeated 200 times make a line of 1800, past the limit. In Shift-JIS the second
    // byte of 表 and of ソ is the backslash, which careless text handling tends to alter. The line
    // also ends in a space, followed by a line with "=" and one that ends in LF without CR.
    const QByteArray sjis = Cp932::encode(QStringLiteral("表示＝ソ ").repeated(200)) + "\r\nA=B\nC\r\n";
    const PartCoding coded = TextPartCoding(sjis);
    EXPECT_EQ(coded.transferLine, QStringLiteral("Content-Transfer-Encoding: quoted-printable"));
    EXPECT_FALSE(HasLongLine(coded.body));
    // Decoding must return the input exactly, so the soft line breaks put in to shorten the lines
    // have to disappear, and the bare LF must not become CR LF.
    EXPECT_EQ(JConv::QuotedToChar(coded.body), sjis);
    const QByteArray ordinary = Cp932::encode(QStringLiteral("表示＝ソ")) + "\r\n";
    // Below the limit the bytes are passed on untouched, even those above 127: the length of the
    // lines decides, not the characters in them.
    EXPECT_EQ(TextPartCoding(ordinary).body, ordinary);
    EXPECT_EQ(TextPartCoding(ordinary).transferLine, QStringLiteral("Content-Transfer-Encoding: 7bit"));
}

TEST_F(OutgoingMailTest, APartOfAStoredMailIsCarriedByteForByte) {
    const QByteArray part =
        "Content-Type: application/octet-stream;\r\n name=\"old.bin\"\r\nContent-Transfer-Encoding: base64\r\n\r\n"
        "AAECAwQFBgcICQ==\r\n";
    const QByteArray stored = "From: a@example.jp\r\nContent-Type: multipart/mixed; boundary=\"b\"\r\n\r\n--b\r\n"
                              "Content-Type: text/plain\r\n\r\ntext\r\n--b\r\n" +
                              part + "--b--\r\n";
    // The mail lies in box 1 while the new one goes to box 2, so the writer has to find the source
    // by its name alone.
    QFile f(MailBoxPath(1) + QStringLiteral("storedmail"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(stored);
    f.close();
    // The row gives byte positions within the stored file. The start is the first byte of the
    // part's own headers, and the end is one past its last byte, start + size.
    const qsizetype start = stored.indexOf(part);
    const int row = attachments_.addRow(QStringLiteral("old.bin"));
    attachments_.setCell(row, MailPartRow::kFileName, QStringLiteral("old.bin"));
    attachments_.setCell(row, MailPartRow::kDataStart, QString::number(start));
    attachments_.setCell(row, MailPartRow::kDataEnd, QString::number(start + part.size()));
    attachments_.setCell(row, MailPartRow::kMailFile, QStringLiteral("storedmail"));
    // A row with data kind 1 stands for the HTML body of the received mail. It is not counted as
    // an attachment and must not be written as one.
    const int html = attachments_.addRow(QStringLiteral("html"));
    attachments_.setCell(html, MailPartRow::kDataKind, QStringLiteral("1"));
    EXPECT_EQ(AttachmentCount(attachments_), 1);

    CompanionRecord r = record();
    QString error;
    ASSERT_TRUE(MakeSendMailFile(attachments_, r, nullptr, &error)) << error.toStdString();
    const QByteArray written = read(r.BodyText);
    // The part follows the new boundary line directly with its old headers and base64 text, not
    // decoded and encoded again.
    EXPECT_TRUE(written.contains("\r\n------=NO_0000_Zaho_Mail_Boundary_Data\r\n" + part));
    // The search text has six dashes: two of the delimiter and four of the boundary. The
    // boundary="..." parameter in the header has four and is not counted, while the closing line
    // is. A fourth match would mean that the html row had been written too.
    EXPECT_EQ(written.count("--" + OutgoingHeader::MakeBoundary(0).toLatin1()), 3) << "text, part, closing";
}

TEST_F(OutgoingMailTest, AFailedWriteLeavesNothingInTheBox) {
    struct Case {
        const char* name;
        // A function for each case, because the faults are set up differently: two name a path
        // through attach(), one fills in a row for a stored mail by hand.
        std::function<void(OutgoingMailTest&)> arrange;
    };
    const Case cases[] = {
        {"an attachment that is gone",
         [](OutgoingMailTest& t) { t.attach(t.folder_.file(QStringLiteral("files/none.jpg"))); }},
        {"a stored mail that is gone",
         [](OutgoingMailTest& t) {
             const int row = t.attachments_.addRow(QStringLiteral("x"));
             t.attachments_.setCell(row, MailPartRow::kDataStart, QStringLiteral("10"));
             t.attachments_.setCell(row, MailPartRow::kDataEnd, QStringLiteral("20"));
             t.attachments_.setCell(row, MailPartRow::kMailFile, QStringLiteral("nosuchmail"));
         }},
        {"an attachment that is a folder",
         [](OutgoingMailTest& t) { t.attach(t.folder_.file(QStringLiteral("WORK"))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table is prepared again for each case, before that case adds its own row.
        AllDEF::SetTableColumns(TableKinds::kMailPart, attachments_);
        c.arrange(*this);
        CompanionRecord r = record();
        const QString body = r.BodyText;
        QString error;
        EXPECT_FALSE(MakeSendMailFile(attachments_, r, nullptr, &error));
        EXPECT_FALSE(error.isEmpty());
        // BodyText must still be the text and not a path, so the same record can be used for
        // another attempt.
        EXPECT_EQ(r.BodyText, body);
        EXPECT_TRUE(boxFiles().isEmpty()) << boxFiles().join(u' ').toStdString();
    }
}

TEST_F(OutgoingMailTest, AFullDiskOrAMissingBoxLeavesNothingHalfWritten) {
    // The attachment is written before the size limit is set, since the limit would stop this file
    // as well. At 200000 bytes it is four times the 50000 allowed, so the write breaks off in the
    // middle.
    attach(writeFile(QStringLiteral("big.bin"), randomBytes(200000)));
    {
        // The limit holds within this block, and the box is looked at after the block has ended.
        kivotest::FileSizeLimit full(50000);
        CompanionRecord r = record();
        QString error;
        EXPECT_FALSE(MakeSendMailFile(attachments_, r, nullptr, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_TRUE(boxFiles().isEmpty()) << boxFiles().join(u' ').toStdString();

    ASSERT_TRUE(QDir(MailBoxPath(2)).removeRecursively());
    // The box path ends in a slash, which chopped(1) takes off to get the folder's own name. With
    // a file of that name in its place, the folder can neither be used nor created again.
    ASSERT_TRUE(QFile(MailBoxPath(2).chopped(1)).open(QIODevice::WriteOnly)) << "送信 is a file now";
    CompanionRecord r = record();
    QString error;
    EXPECT_FALSE(MakeSendMailFile(attachments_, r, nullptr, &error));
    EXPECT_FALSE(error.isEmpty());
}

// A mail or memo that cannot be written says why after the station's own
// words, so that the family knows whether to make room or look at the disk.
TEST_F(OutgoingMailTest, AFailedWriteSaysWhy) {
    struct Case {
        const char* name;
        int box;
        bool readOnly;
        const char* cause;
    };
    const Case cases[] = {
        {"a memo on a full disk", 6, false, "（ディスクがいっぱいです）"},
        {"a mail on a read-only disk", 2, true, "（読み取り専用のディスクです）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kivotest::SmallDisk disk;
        // GTEST_SKIP leaves the whole test, not just this case: where no small disk can be set up,
        // neither cause can be produced.
        if (!disk.skip().isEmpty()) GTEST_SKIP() << disk.skip().toStdString();
        kivotest::ScopedEnvironment station("KIVO_PROGRAM_FOLDER");
        station.set(disk.path() + u'/');
        ASSERT_TRUE(MailFolderSet(disk.path() + u'/'));
        // The disk is filled or made read-only after the mail folder has been set on it, so that
        // the fault meets the writing of the mail and not the preparation.
        ASSERT_TRUE(c.readOnly ? disk.readOnly() : disk.fill());
        CompanionRecord r = record(c.box);
        QString error;
        EXPECT_FALSE(MakeSendMailFile(attachments_, r, nullptr, &error));
        // The message is checked at both ends: it opens with the station's sentence and the folder
        // of the box concerned, and closes with the cause in brackets.
        EXPECT_TRUE(error.startsWith(QString::fromUtf16(u"メールを書き込めませんでした：") + MailBoxPath(c.box)))
            << error.toStdString();
        EXPECT_TRUE(error.endsWith(QString::fromUtf8(c.cause))) << error.toStdString();
        EXPECT_TRUE(boxFiles(c.box).isEmpty()) << boxFiles(c.box).join(u' ').toStdString();
    }
}

TEST_F(OutgoingMailTest, AMemoGoesToTheMemoBox) {
    // BoxNo is the one field that differs from a mail, and it alone decides the folder. The file
    // must not appear in the sent box as well.
    CompanionRecord r = record(6);
    ASSERT_TRUE(MakeSendMailFile(attachments_, r, nullptr));
    EXPECT_EQ(QFileInfo(r.BodyText).path() + u'/', MailBoxPath(6));
    EXPECT_EQ(boxFiles(6).size(), 1);
    EXPECT_TRUE(boxFiles(2).isEmpty());
}

}  // namespace
