// Attachments back out of their mail: where they are written, byte for byte,
// never runnable; the single-part and packed cases; the cid: rewrite.
#include "foundation/tables/rows/mail_part_row.h"
#include "foundation/tables/table.h"
#include "maillib/html/html_charset.h"
#include "maillib/lha/mail_easy_out_module.h"
#include "maillib/mime/attachments.h"
#include "maillib/mime/pane_text.h"
#include "platform/cp932.h"
#include "tests/maillib/mime/opened_mail.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

using namespace MailEasyOutModule;
using mimetest::OpenMail;
using mimetest::OpenedMail;

// Names the mail file, and so also its unpacked copy in WORK and its ".parts" folder. A forwarded
// mail without a name takes its file name from here as well.
const QString kMailName = QStringLiteral("fedcba9876543210fedcba9876543210");

// Joins ready-made parts into one multipart mail. Each part must bring its own headers, the blank
// line and its body, and must not contain a line starting with "--bb", which would end it early.
// The type is the multipart subtype; the tests whose HTML part refers to pictures beside it pass
// "related".
QByteArray mailOf(const QList<QByteArray>& parts, const QByteArray& type = "mixed") {
    QByteArray mail = "From: taro@example.jp\r\nSubject: files\r\nMIME-Version: 1.0\r\n"
                      "Content-Type: multipart/" + type + "; boundary=\"bb\"\r\n\r\n";
    // The line end added after a part belongs to the delimiter that follows, not to the body. A
    // part ending in "end" therefore has to come out as "end", without a CRLF.
    for (const QByteArray& part : parts) mail += "--bb\r\n" + part + "\r\n";
    return mail + "--bb--\r\n";
}

// The extra text is put inside the header block, so it must be whole header lines, each ending in
// CRLF. A missing line end would run it into the blank line that closes the headers. The body is a
// single unbroken base64 line.
QByteArray base64Part(const QByteArray& name, const QByteArray& data, const QByteArray& extra = {}) {
    return "Content-Type: application/octet-stream; name=\"" + name +
           "\"\r\nContent-Transfer-Encoding: base64\r\n" + extra + "\r\n" + data.toBase64() + "\r\n";
}

// A file that cannot be opened reads as empty bytes, just like an empty file. Comparing with
// non-empty bytes therefore also proves that the file exists; comparing with empty bytes would
// not.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Puts recorders in place of the program's dialogs and its opening of files, so a test can tell
// what the user would have seen. The lists only grow within a test, which is why tests with
// several cases clear them between steps.
class Attachments : public ::testing::Test {
protected:
    void SetUp() override {
        AttachmentUi ui;
        ui.openFile = [this](const QString& path) { opened << path; };
        ui.notice = [this](const QString& text) { notices << text; };
        // Answers with whatever the test has put in chosen at the time of the call, since the
        // lambda reads the member through this. An empty answer stands for a cancelled dialog.
        ui.saveDialog = [this](const QString& folder, const QString& name) {
            asked << name;
            initialFolders << folder;
            return chosen;
        };
        InstallAttachmentUi(ui);
        // The folder of the last save is state outside the fixture, so a save made by an earlier
        // test would otherwise show through here.
        LastSaveFolder.clear();
    }
    // The installed callbacks hold a pointer to this fixture, so they have to be replaced before
    // it is destroyed.
    void TearDown() override { InstallAttachmentUi({}); }

    // Every mail of a test is opened under the same name. Cases that run in a loop therefore
    // delete the display file at their end, so that the next mail is decoded instead of being
    // taken for the one already shown.
    OpenedMail open(const QByteArray& mail) { return OpenMail(folder, mail, kMailName); }
    // Path of an extracted part. With an empty name it gives the part folder itself with a
    // trailing slash, which is used below both for comparing folders and for removing the whole
    // folder.
    QString partPath(const QString& name) const { return folder.file(QStringLiteral("WORK/") + kMailName + ".parts/" + name); }

    kivotest::TempProgramFolder folder;
    QStringList opened, notices, asked, initialFolders;
    // Stays empty unless a test sets it, so dialogs count as cancelled by default.
    QString chosen;
};

TEST_F(Attachments, Base64PartIsDecodedIntoTheMailsOwnFolderWithoutExecuteBits) {
    // The length is given because the bytes contain a NUL, at which a plain literal would be cut
    // off. The 16 bytes are the 15 written ones and the literal's closing NUL; repeated 100 times
    // they make 1600 bytes.
    const QByteArray data = QByteArray("\xff\xd8\xff\xe0 picture \x00\x01", 16).repeated(100);
    OpenedMail mail = open(mailOf({"Content-Type: text/plain\r\n\r\nhi", base64Part("p.jpg", data)}));
    // The text part is the body of the mail and gets no row, so the picture is row 1.
    ASSERT_EQ(mail.parts->rowCount(), 1);
    // The second argument picks the action: 2 extracts only, 1 extracts and opens, 0 and 3 go
    // through the save dialog. The third is the row, counted from 1.
    TmpFileExec(*mail.parts, 2, 1);
    EXPECT_EQ(fileBytes(partPath("p.jpg")), data);
    // Only the three execute bits are looked at; the read and write bits may be whatever the
    // system gives.
    EXPECT_EQ(QFileInfo(partPath("p.jpg")).permissions() &
                  (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    EXPECT_TRUE(opened.isEmpty());

    // Opening hands over the path of the extracted file in the part folder, so the program that is
    // started sees the decoded bytes and not the mail.
    TmpFileExec(*mail.parts, 1, 1);
    EXPECT_EQ(opened, QStringList{partPath("p.jpg")});
}

TEST_F(Attachments, UnencodedPartIsExtractedByteForByte) {
    // Looks like quoted-printable, but is not declared so.
    const QByteArray data = "a=41b\r\nline two =\r\nend";
    OpenedMail mail = open(mailOf({"Content-Type: application/octet-stream; name=\"raw.dat\"\r\n"
                                   "Content-Transfer-Encoding: 8bit\r\n\r\n" + data}));
    ASSERT_EQ(mail.parts->rowCount(), 1);
    TmpFileExec(*mail.parts, 2, 1);
    EXPECT_EQ(fileBytes(partPath("raw.dat")), data);
}

TEST_F(Attachments, NamesFromTheMailCannotLeaveThePartFolder) {
    // A name made plain is marked with the part's place in the mail, so it
    // cannot take the file of a part that is named so plainly.
    struct Case {
        QByteArray name;
        QString written;
        // True when the name had to be changed to be usable, which puts the part's place in front
        // of it. The last case is a harmless name and must come out unmarked.
        bool marked;
    } cases[] = {
        {"../../../escape.txt", QStringLiteral("escape.txt"), true},
        {"/etc/cron.d/evil", QStringLiteral("evil"), true},
        {"..", QStringLiteral("DummyTmpFile"), true},
        {"0123456789abcdef.txt", QStringLiteral("0123456789abcdef.txt"), false},
    };
    for (const Case& c : cases) {
        OpenedMail mail = open(mailOf({base64Part(c.name, "payload")}));
        ASSERT_EQ(mail.parts->rowCount(), 1) << c.name.toStdString();
        TmpFileExec(*mail.parts, 2, 1);
        // The mark is the row's data start cell followed by an underscore. The cell is padded,
        // hence the trim: a cell reading " 120" would turn "../../../escape.txt" into
        // "120_escape.txt".
        const QString written =
            c.marked ? mail.parts->cell(1, MailPartRow::kDataStart).trimmed() + u'_' + c.written : c.written;
        EXPECT_EQ(fileBytes(partPath(written)), "payload") << c.name.toStdString();
        EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("escape.txt"))));
        // The next case opens a different mail under the same name, so the display file of this
        // one has to go.
        QFile::remove(mail.view.TxtFile);
    }
}

// Names and a boundary in the form of RFC 2231, as mail programs write
// names that are not plain ASCII.
TEST_F(Attachments, Rfc2231NamesAndBoundaryAreRead) {
    // The boundary is written in the extended form with charset and language left empty, so its
    // value is what follows the two quotes, "=_b1". The file name is percent-encoded Shift_JIS: 8E
    // 91 and 97 BF are the two characters of 資料.
    const QByteArray mail = "From: taro@example.jp\r\nSubject: files\r\nMIME-Version: 1.0\r\n"
                            "Content-Type: multipart/mixed;\r\n boundary*=''=_b1\r\n\r\n"
                            "--=_b1\r\nContent-Type: text/plain\r\n\r\nsee the file\r\n\r\n"
                            "--=_b1\r\nContent-Type: application/pdf\r\nContent-Transfer-Encoding: base64\r\n"
                            "Content-Disposition: attachment;\r\n filename*=shift_jis''%8E%91%97%BF.pdf\r\n\r\n" +
                            QByteArray("%PDF-1.4 data").toBase64() + "\r\n--=_b1--\r\n";
    // This local hides the fixture's list of opened files for the rest of the test.
    OpenedMail opened = open(mail);
    // Success is -1 throughout these calls, and failure is 0.
    ASSERT_EQ(opened.result, -1);
    // The body ends in two line ends. The second belongs to the delimiter, so one remains.
    EXPECT_EQ(opened.txt, "see the file\r\n");
    ASSERT_EQ(opened.parts->rowCount(), 1);
    // The first column is the title shown to the user: the decoded name followed by an opening
    // parenthesis. Only the start is compared.
    EXPECT_TRUE(opened.parts->cell(1, 0).startsWith(QStringLiteral("資料.pdf("))) << opened.parts->cell(1, 0).toStdString();
    TmpFileExec(*opened.parts, 2, 1);
    EXPECT_EQ(fileBytes(partPath(QStringLiteral("資料.pdf"))), "%PDF-1.4 data");
}

// A part counts as a program by its name or by its content. "notes.txt" has a harmless name but
// starts with "#!", while "run.sh" has no such line and is told by its name alone.
TEST_F(Attachments, ProgramsAreOfferedForSavingNeverOpened) {
    const struct {
        QByteArray name;
        QByteArray data;
    } cases[] = {
        {"setup.exe", "MZ\x90\x00"},
        {"notes.txt", "#!/bin/sh\nrm -rf ~\n"},
        {"run.sh", "echo hi\n"},
    };
    // With a target set the dialog is answered instead of cancelled, so the save goes through and
    // its result can be checked.
    chosen = folder.file(QStringLiteral("saved.bin"));
    for (const auto& c : cases) {
        opened.clear();
        notices.clear();
        OpenedMail mail = open(mailOf({base64Part(c.name, c.data)}));
        // Asks for opening, not saving. The part must nevertheless end up at the dialog, with one
        // notice and nothing opened.
        TmpFileExec(*mail.parts, 1, 1);
        EXPECT_TRUE(opened.isEmpty()) << c.name.toStdString();
        EXPECT_EQ(notices.size(), 1) << c.name.toStdString();
        EXPECT_EQ(fileBytes(chosen), c.data) << c.name.toStdString();
        EXPECT_FALSE(QFileInfo(chosen).isExecutable()) << c.name.toStdString();
        QFile::remove(mail.view.TxtFile);
        // Removed so that the next case cannot pass on the file saved by this one.
        QFile::remove(chosen);
    }
}

TEST_F(Attachments, SaveDialogChoosesTheTargetAndRemembersItsFolder) {
    OpenedMail mail = open(mailOf({base64Part("doc.pdf", "%PDF-1.4 data")}));
    // The target is still empty here, so the dialog is cancelled.
    TmpFileExec(*mail.parts, 0, 1);  // cancelled
    EXPECT_EQ(asked, QStringList{QStringLiteral("doc.pdf")});
    // A cancelled save must leave nothing behind, not even the part folder.
    EXPECT_FALSE(QDir(folder.file(QStringLiteral("WORK/") + kMailName + ".parts")).exists());

    QDir().mkpath(folder.file(QStringLiteral("out")));
    chosen = folder.file(QStringLiteral("out/mine.pdf"));
    // Row 0 in the next call names no part of its own, so the selected row is the one that gets
    // saved.
    mail.parts->setSelected(1, true);
    TmpFileExec(*mail.parts, 3, 0);
    EXPECT_EQ(fileBytes(chosen), "%PDF-1.4 data");
    // The folder is remembered with its trailing slash and without the file name, although the
    // dialog returned a full path.
    EXPECT_EQ(LastSaveFolder, folder.file(QStringLiteral("out/")));
}

// A uuencoded block in a single-part mail is listed under the name on its
// "begin" line and comes out decoded, whatever the mail's line ends.
TEST_F(Attachments, UuencodedBlockOfASinglePartMailIsDecoded) {
    // The length is given because of the NUL after the exclamation mark: 23 bytes of text, 3
    // binary bytes and 12 more of text make 38.
    const QByteArray data("Hello, uuencoded world!\x00\xff\x10 binary tail", 38);
    // The first character of a uuencoded line holds its byte count plus 32. "F" is 70, so the line
    // carries 38 bytes, the size of the data above. The line with a single backquote counts zero
    // bytes and ends the data.
    QByteArray uu = "From: a@b\r\nSubject: uu\r\n\r\ntext\r\nbegin 644 data.bin\r\n"
                    "F2&5L;&\\L('5U96YC;V1E9\"!W;W)L9\"$`_Q`@8FEN87)Y('1A:6P`\r\n`\r\nend\r\n";
    chosen = folder.file(QStringLiteral("saved.bin"));
    // The last entry is a reversed pair, which has to be read as one line end like the others.
    for (const char* lineEnd : {"\r\n", "\n", "\r", "\n\r"}) {
        opened.clear();
        // The replacement works on a copy, so each round starts again from the CRLF form.
        OpenedMail mail = open(QByteArray(uu).replace("\r\n", lineEnd));
        ASSERT_EQ(mail.parts->rowCount(), 1);
        EXPECT_EQ(mail.parts->cell(1, 1), QStringLiteral("data.bin"));
        EXPECT_EQ(mail.parts->cell(1, 4), QStringLiteral(" 0"));
        TmpFileExec(*mail.parts, 2, 1);
        EXPECT_EQ(fileBytes(partPath("data.bin")), data) << QByteArray(lineEnd).toHex().toStdString();
        TmpFileExec(*mail.parts, 3, 1);  // save as
        EXPECT_EQ(fileBytes(chosen), data) << QByteArray(lineEnd).toHex().toStdString();
        // The mail, the extracted part and the saved copy go together. If one stayed, the next
        // kind of line end could pass on bytes decoded in this round.
        QFile::remove(mail.view.TxtFile);
        QFile::remove(partPath("data.bin"));
        QFile::remove(chosen);
    }
}

TEST_F(Attachments, PackedMailIsUnpackedBeforeItsPartIsDecoded) {
    const QByteArray mailBytes = mailOf({base64Part("p.png", "png bytes")});
    folder.put(QStringLiteral("pack/") + kMailName, mailBytes);
    QDir().mkpath(folder.file(QStringLiteral("圧縮")));
    // Packs the mail the way the packed box holds it. The target is given without its extension,
    // which is passed separately and appended, as the path opened below shows.
    ASSERT_EQ(LzhPack(0, folder.file(QStringLiteral("pack/") + kMailName), folder.file(QStringLiteral("圧縮/") + kMailName),
                      0, QStringLiteral(".lzh")),
              -1);
    OpenedMail mail = mimetest::OpenMailFile(folder.file(QStringLiteral("圧縮/") + kMailName + ".lzh"));
    ASSERT_EQ(mail.result, -1);
    ASSERT_EQ(mail.parts->rowCount(), 1);
    // Column 9 holds the file that the parts are read from. For a packed mail that is the unpacked
    // copy in WORK, not the archive.
    EXPECT_EQ(mail.parts->cell(1, 9), folder.file(QStringLiteral("WORK/") + kMailName));

    // With the unpacked copy gone, the part can be extracted only if the archive is unpacked once
    // more.
    QFile::remove(folder.file(QStringLiteral("WORK/") + kMailName));
    TmpFileExec(*mail.parts, 2, 1);
    EXPECT_EQ(fileBytes(partPath("p.png")), "png bytes");
}

TEST_F(Attachments, CidReferencesPointAtTheExtractedParts) {
    // Three forms of reference: without quotes, with the scheme in capitals, and one whose id
    // belongs to no part. The first two must lead to the same file; the third must stay as
    // written.
    const QByteArray html = "Content-Type: text/html\r\n\r\n<img src=cid:one@x><img src=\"CID:one@x\"><img src=\"cid:two@x\">";
    // The page and its pictures sit in a related multipart inside the mixed one, while "two.png"
    // lies beside it at the top level and carries no Content-ID.
    const QByteArray mail = mailOf({"Content-Type: multipart/related; boundary=\"rr\"\r\n\r\n--rr\r\n" + html +
                                        "\r\n--rr\r\n" + base64Part("one.png", "ONE", "Content-ID: <one@x>\r\n") +
                                        "\r\n--rr\r\n" + base64Part("inline.png", "INLINE") + "\r\n--rr--\r\n",
                                    base64Part("two.png", "TWO")});
    OpenedMail opened = open(mail);
    ASSERT_EQ(opened.parts->rowCount(), 3);
    // Starts with a filler so that a call which leaves the text alone cannot be mistaken for one
    // that set it.
    QString text = QStringLiteral("x");
    EXPECT_EQ(HtmlCidLinkChg(opened.view.HtmlFile, *opened.parts, text), -1);
    const QString one = partPath("one.png");
    // Quotes are added around the path even where the reference had none. The expected page goes
    // through the same charset step as the rewritten one, because the result is stored in that
    // charset.
    EXPECT_EQ(text, HtmlCharset::ShiftJisDeclared(
                        QStringLiteral("<img src=\"%1\"><img src=\"%1\"><img src=\"cid:two@x\">").arg(one)));
    // The rewritten page is also written back to the display file, so file and returned text must
    // agree.
    EXPECT_EQ(Cp932::decode(fileBytes(opened.view.HtmlFile)), text);
    EXPECT_EQ(fileBytes(one), "ONE");
    // Inline parts of a nested multipart are extracted without a reference;
    // a top-level part without one is not.
    EXPECT_EQ(fileBytes(partPath("inline.png")), "INLINE");
    EXPECT_FALSE(QFile::exists(partPath("two.png")));

    // On the second pass the known references are already paths. The call still succeeds but
    // leaves the text empty, which is how a caller sees that nothing was rewritten. A missing page
    // is a failure instead and gives 0.
    QString untouched;
    EXPECT_EQ(HtmlCidLinkChg(opened.view.HtmlFile, *opened.parts, untouched), -1);
    EXPECT_TRUE(untouched.isEmpty());
    EXPECT_EQ(HtmlCidLinkChg(folder.file(QStringLiteral("WORK/missing.html")), *opened.parts, untouched), 0);
}

// A page the part paths would make longer than the HTML views show (a few
// bytes of reference, a path of hundreds of escaped characters): the rewrite
// stops, the page stays as it was, its part unextracted, and the length the
// page would have reached is told. A page longer than the bound already is
// not read.
TEST_F(Attachments, ACidRewriteThatWouldPassThePageBoundStops) {
    // Small before the rewrite: 20000 references of 6 bytes and the 7 bytes of the paragraph tags
    // are 120007 bytes.
    constexpr int kReferences = 20000;
    const QByteArray page = "<p>" + QByteArray("cid:a ").repeated(kReferences) + "</p>";
    // The name has 255 characters, the longest that common Linux file systems take. Each "&" grows
    // to the 5 characters of "&amp;" in HTML, so the escaped name alone takes 1259.
    const QByteArray picture = base64Part(QByteArray(251, '&') + ".png", "PNG", "Content-ID: <a>\r\n");
    OpenedMail opened = open(mailOf({"Content-Type: text/html\r\n\r\n" + page, picture}, "related"));
    ASSERT_EQ(opened.parts->rowCount(), 1);
    const QByteArray before = fileBytes(opened.view.HtmlFile);
    const QString local = PartWorkPath(*opened.parts, 1).toHtmlEscaped();
    QString text = QStringLiteral("x");
    qint64 tooLong = 0;
    EXPECT_EQ(HtmlCidLinkChg(opened.view.HtmlFile, *opened.parts, text, &tooLong), -1);
    // Each "cid:a" of 5 bytes gives way to the escaped path and 2 quotes. A path of 1300 bytes
    // would add 1297 per reference, or 25,940,000 over the whole page.
    EXPECT_EQ(tooLong, before.size() + qint64(kReferences) * (Cp932::encode(local).size() + 2 - 5));
    EXPECT_GT(tooLong, kMostShownPageBytes);
    // The call reports success even though it stopped, so the unchanged page and the length told
    // are what set this case apart.
    EXPECT_EQ(fileBytes(opened.view.HtmlFile), before);
    EXPECT_FALSE(QFile::exists(PartWorkPath(*opened.parts, 1)));

    // Seven bytes over the bound, from the tags around the filler.
    QByteArray longPage = "<p>" + QByteArray("x").repeated(kMostShownPageBytes) + "</p>";
    {
        // The block closes the file, so the long page is fully written before the call looks at
        // it.
        QFile file(opened.view.HtmlFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(longPage), longPage.size());
    }
    EXPECT_EQ(HtmlCidLinkChg(opened.view.HtmlFile, *opened.parts, text, &tooLong), -1);
    // No reference is counted here; the length told is that of the file as it stands.
    EXPECT_EQ(tooLong, longPage.size());
}

// Inline pictures without names: each gets a file of its own, so that each
// reference shows its own picture.
TEST_F(Attachments, UnnamedInlinePartsGetFilesOfTheirOwn) {
    // Builds a part with a type and an id but without a name in either header, so a name has to be
    // made up for it.
    auto unnamed = [](const QByteArray& type, const QByteArray& data, const QByteArray& id) {
        return "Content-Type: " + type + "\r\nContent-Transfer-Encoding: base64\r\nContent-ID: <" + id + ">\r\n\r\n" +
               data.toBase64() + "\r\n";
    };
    const QByteArray mail = mailOf({"Content-Type: text/html\r\n\r\n<img src=\"cid:a@x\"><img src=\"cid:b@x\">",
                                    unnamed("image/png", "PNG ONE", "a@x"), unnamed("image/jpeg", "JPEG TWO", "b@x"),
                                    unnamed("application/octet-stream", "RAW", "c@x")},
                                   "related");
    OpenedMail opened = open(mail);
    ASSERT_EQ(opened.parts->rowCount(), 3);
    const QStringList names = {opened.parts->cell(1, 1), opened.parts->cell(2, 1), opened.parts->cell(3, 1)};
    // The number is the part's place in the mail: the HTML part is the first, so the pictures
    // start at 2. The extension comes from the declared type, and a type that says nothing about
    // the content gets none.
    EXPECT_EQ(names, (QStringList{QStringLiteral("DummyTmpFile2.png"), QStringLiteral("DummyTmpFile3.jpg"),
                                  QStringLiteral("DummyTmpFile4")}));
    // The title tells the user that no file name is given, while the made-up name appears only in
    // the second column.
    for (int row = 1; row <= 3; ++row)
        EXPECT_TRUE(opened.parts->cell(row, 0).startsWith(QStringLiteral("ファイル名が登録されていません。(")));
    QString text = QStringLiteral("x");
    ASSERT_EQ(HtmlCidLinkChg(opened.view.HtmlFile, *opened.parts, text), -1);
    EXPECT_EQ(text, HtmlCharset::ShiftJisDeclared(
                        QStringLiteral("<img src=\"%1\"><img src=\"%2\">").arg(partPath(names[0]), partPath(names[1]))));
    EXPECT_EQ(fileBytes(partPath(names[0])), "PNG ONE");
    EXPECT_EQ(fileBytes(partPath(names[1])), "JPEG TWO");
}

// Parts of one mail under the same name (two phone pictures both
// "image.jpg"): each comes out into a file of its own with its own bytes,
// each cid: reference shows its own picture, a name no other part has stays
// plain, and saving offers the plain name.
TEST_F(Attachments, PartsSharingANameComeOutIntoFilesOfTheirOwn) {
    // One attachment of a case. The flag for a plain name is checked only where it is set; for the
    // others the test asks just that the files differ and lie in the part folder.
    struct Part {
        QByteArray name;
        QByteArray data;
        QByteArray id;      // referred to by the HTML part when not empty
        bool plain = false;  // written under its own name
    };
    const struct {
        const char* what;
        QList<Part> parts;
    } cases[] = {
        {"two attachments", {{"image.jpg", "FIRST", ""}, {"image.jpg", "SECOND", ""}, {"note.txt", "NOTE", "", true}}},
        {"two inline pictures", {{"image.jpg", "FIRST", "a@x"}, {"image.jpg", "SECOND", "b@x"}}},
        {"three, one made plain",
         {{"image.jpg", "ONE", "a@x"}, {"DCIM/image.jpg", "TWO", "b@x"}, {"image.jpg", "THREE", "c@x"}}},
        {"different names", {{"a.jpg", "A", "a@x", true}, {"b.jpg", "B", "b@x", true}}},
        {"a script twice", {{"run.sh", "echo one\n", ""}, {"run.sh", "echo two\n", ""}}},
    };
    // Captures what stands between the quotes of each src, which after the rewrite is a file path.
    const QRegularExpression source(QStringLiteral("src=\"([^\"]*)\""));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray html;
        QList<QByteArray> parts;
        for (const Part& part : c.parts) {
            // A case has an HTML part only if one of its parts has an id, and this text then also
            // decides between "related" and "mixed" below.
            if (!part.id.isEmpty()) html += "<img src=\"cid:" + part.id + "\">";
            parts << base64Part(part.name, part.data, part.id.isEmpty() ? QByteArray() : "Content-ID: <" + part.id + ">\r\n");
        }
        // The leading part is the mail's body and is not listed, so row 1 is the first entry of
        // the case.
        parts.prepend(html.isEmpty() ? "Content-Type: text/plain\r\n\r\nfiles" : "Content-Type: text/html\r\n\r\n" + html);
        OpenedMail mail = open(mailOf(parts, html.isEmpty() ? "mixed" : "related"));
        ASSERT_EQ(mail.parts->rowCount(), c.parts.size());

        if (!html.isEmpty()) {
            QString text = QStringLiteral("x");
            ASSERT_EQ(HtmlCidLinkChg(mail.view.HtmlFile, *mail.parts, text), -1);
            QStringList shown;
            for (const QRegularExpressionMatch& m : source.globalMatch(text)) shown << m.captured(1);
            ASSERT_EQ(shown.size(), c.parts.size());
            // References were written in the order of the parts, so the path at each index must
            // lead to that part's bytes. Two references to one shared file would fail here for at
            // least one of them.
            for (int i = 0; i < c.parts.size(); ++i) EXPECT_EQ(fileBytes(shown[i]), c.parts[i].data) << i;
        }

        QStringList files;
        for (int row = 1; row <= c.parts.size(); ++row) {
            const Part& part = c.parts[row - 1];
            opened.clear();
            asked.clear();
            TmpFileExec(*mail.parts, 1, row);
            // Asked for after the extraction, this must name the very file that was written. For
            // pages it is also the file that the rewrite has already filled.
            const QString file = PartWorkPath(*mail.parts, row);
            files << file;
            // The part must lie directly in the mail's folder. A name such as "DCIM/image.jpg"
            // must not create a folder below it.
            EXPECT_EQ(QFileInfo(file).absolutePath() + u'/', partPath(QString()));
            EXPECT_EQ(fileBytes(file), part.data) << row;
            if (part.plain) {
                EXPECT_EQ(file, partPath(QString::fromLatin1(part.name)));
            }
            // The last piece of the name in the mail, so "DCIM/image.jpg" is offered as
            // "image.jpg", without the mark that its file may carry.
            const QString plainName = QFileInfo(QString::fromLatin1(part.name)).fileName();
            // A program is offered for saving instead of being opened.
            EXPECT_EQ(opened.isEmpty() ? asked : opened, QStringList{opened.isEmpty() ? plainName : file}) << row;
            asked.clear();
            TmpFileExec(*mail.parts, 0, row);  // cancelled
            EXPECT_EQ(asked, QStringList{plainName}) << row;
        }
        // Two parts written to the same path would leave fewer entries than there are parts.
        files.removeDuplicates();
        EXPECT_EQ(files.size(), c.parts.size()) << "each part a file of its own";
        QFile::remove(mail.view.TxtFile);
        // The cases reuse names such as "image.jpg", so the whole folder goes, not just the files
        // known here.
        QDir(partPath(QString())).removeRecursively();
    }
}

// A mail forwarded as an attachment is listed under its name and opens with
// the program for mail.
TEST_F(Attachments, ForwardedMailOpensAsAMail) {
    const QByteArray inner = "From: jiro@example.jp\r\nSubject: inner\r\n\r\ninner body\r\n";
    // The second case shows that the extension is added to the file name but not to the title. The
    // third has no name at all: the file is called after the mail that holds it, and the title is
    // a fixed text.
    const struct {
        QByteArray header;
        QString fileName;
        QString title;
    } cases[] = {
        {"Content-Type: message/rfc822; name=\"fwd.eml\"", QStringLiteral("fwd.eml"), QStringLiteral("fwd.eml(")},
        {"Content-Type: message/rfc822\r\nContent-Disposition: attachment; filename=\"Re: plan\"",
         QStringLiteral("Re: plan.eml"), QStringLiteral("Re: plan(")},
        {"Content-Type: message/rfc822", kMailName + QStringLiteral(".eml"), QStringLiteral("添付メール(")},
    };
    for (const auto& c : cases) {
        opened.clear();
        OpenedMail mail = open(mailOf({"Content-Type: text/plain\r\n\r\nsee below", c.header + "\r\n\r\n" + inner}));
        ASSERT_EQ(mail.parts->rowCount(), 1) << c.header.toStdString();
        EXPECT_EQ(mail.parts->cell(1, 1), c.fileName) << c.header.toStdString();
        EXPECT_TRUE(mail.parts->cell(1, 0).startsWith(c.title)) << mail.parts->cell(1, 0).toStdString();
        TmpFileExec(*mail.parts, 1, 1);
        EXPECT_EQ(opened, QStringList{partPath(c.fileName)}) << c.header.toStdString();
        // The forwarded mail must come out whole, with its own headers and its last line end,
        // since the CRLF added after it belongs to the delimiter.
        EXPECT_EQ(fileBytes(partPath(c.fileName)), inner) << c.header.toStdString();
        QFile::remove(mail.view.TxtFile);
    }
}

}  // namespace
