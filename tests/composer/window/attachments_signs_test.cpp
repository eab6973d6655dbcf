// The compose window's attachment list, signature files and reply prefix,
// driven through its rules: rows of added and dropped files, removing, the
// dialog's folder, a forward's parts going out unchanged, a new account's
// signature made from the common one, the prefix replacing itself, and the
// tool bar's picture list.
#include "composer/window/compose_texts.h"
#include "composer/window/mail_send_frm.h"
#include "composer/window/send_toolbar.h"
#include "composer/writer/outgoing_mail.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/rows/mail_part_row.h"
#include "platform/cp932.h"
#include "tests/composer/window/compose_fixture.h"
#include "tests/support/outside_tool.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

using composetest::ComposeFixture;
using ComposeWindow::MailSendFrm;

// The value steps by 31 modulo 256, and the seed shifts the start: Bytes(900, 2) begins 14, 45,
// 76, while seeds 3 and 4 begin at 21 and 28. Since 31 is odd, 256 bytes in a row take in all byte
// values, control and high bytes included. A size of 0 gives an empty array.
QByteArray Bytes(int n, int seed) {
    QByteArray bytes(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i) bytes[i] = char((i * 31 + seed * 7) & 0xff);
    return bytes;
}

// Adds one file by path and checks the resulting table row cell by cell. Column numbers and row
// numbers both come from the table's own scheme, in which the first row is 1.
TEST(ComposeAttachments, AnAddedFileIsARowTheWriterEncodesItself) {
    struct Case {
        QString name;
        int size;
        QString title;
    };
    // The title carries the size divided by 1024: 1500 / 1024 = 1.4648 shows as 1.465, and 2048
    // gives a bare 2 with no decimals. The empty file must still become a row, with 0KB.
    const Case cases[] = {
        {QStringLiteral("x.bin"), 1500, QStringLiteral("x.bin(1.465KB)")},
        {QStringLiteral("家族の写真 ①.jpg"), 2048, QStringLiteral("家族の写真 ①.jpg(2KB)")},
        {QStringLiteral("empty"), 0, QStringLiteral("empty(0KB)")},
    };
    for (const Case& c : cases) {
        // A new fixture and window for each case keep the added file in row 1; with a shared
        // window the second case would land in row 2 and the checks below would read the wrong
        // file.
        ComposeFixture fx;
        MailSendFrm form(fx.editor, fx.links());
        form.Load();
        fx.folder.put(QStringLiteral("files/") + c.name, Bytes(c.size, 1));
        const QString path = fx.folder.file(QStringLiteral("files/") + c.name);
        EXPECT_EQ(form.TmpFileAppendMailSend(path), 1);
        const Table& t = form.attachments().rows();
        EXPECT_EQ(t.cell(1, MailPartRow::kTitle), c.title);
        // Each pair is a column number, held as text so that both halves fit one QString array,
        // and the cell's expected text. The message range counts from 1 and spans the whole file,
        // so 1500 bytes give 1 to 1500 and the empty file gives 1 to 0.
        const QString expected[][2] = {
            {QString::number(MailPartRow::kFileName), path}, {QString::number(MailPartRow::kFileId), QString()},
            {QString::number(MailPartRow::kSize), QString::number(c.size)},
            {QString::number(MailPartRow::kDataStart), QStringLiteral("0")},
            {QString::number(MailPartRow::kDataEnd), QStringLiteral("0")},
            {QString::number(MailPartRow::kMsgStart), QStringLiteral("1")},
            {QString::number(MailPartRow::kMsgEnd), QString::number(c.size)},
            {QString::number(MailPartRow::kConvertMode), QStringLiteral("64")},
            {QString::number(MailPartRow::kMailFile), path},
            {QString::number(MailPartRow::kDataLevel), QStringLiteral("00")},
            {QString::number(MailPartRow::kDataKind), QStringLiteral("0")},
        };
        // Numbers stand as the part table writes them, with a sign place.
        for (const auto& [column, value] : expected)
            EXPECT_EQ(t.cell(1, column.toInt()).trimmed(), value) << c.name.toStdString() << " column " << column.toStdString();
    }
}

// One window goes through a cancelled dialog and then an accepted one. The folder variable is
// passed in and out: it tells the dialog where to open and comes back holding the folder of the
// chosen files.
TEST(ComposeAttachments, TheDialogAddsEveryChosenFileAndKeepsItsFolder) {
    ComposeFixture fx;
    // The dialog link captures this list by reference, so the test changes the dialog's answer by
    // filling it later, after the window exists. While it is empty the dialog counts as cancelled.
    QStringList chosen;
    QString openedIn;
    ComposeWindow::ComposeLinks links = fx.links();
    // The link is replaced before the window is constructed from it. The captured variables are
    // declared ahead of the window, so they outlive it.
    links.attachDialog = [&](const QString& folder) {
        openedIn = folder;
        return chosen;
    };
    MailSendFrm form(fx.editor, links);
    form.Load();
    // The names are deliberately out of alphabetical order, so a list that sorted its files would
    // fail the order check at the end.
    for (const char* name : {"c.txt", "a.txt", "b.txt"}) fx.folder.put(QStringLiteral("pick/") + name, "x");
    QString folder = QStringLiteral("/start/");
    // Cancelled: nothing added, the folder kept.
    EXPECT_EQ(form.AppendTmpFile(folder), 0);
    EXPECT_EQ(folder, QStringLiteral("/start/"));
    EXPECT_EQ(openedIn, QStringLiteral("/start/"));
    for (const char* name : {"c.txt", "a.txt", "b.txt"}) chosen << fx.folder.file(QStringLiteral("pick/") + name);
    EXPECT_EQ(form.AppendTmpFile(folder), 3);
    // The folder comes back with its closing slash, in the same form as the "/start/" that went
    // in.
    EXPECT_EQ(folder, fx.folder.file(QStringLiteral("pick/")));
    ASSERT_EQ(form.attachments().rows().rowCount(), 3);
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(form.attachments().rows().cell(row, MailPartRow::kFileName), chosen[row - 1]) << "the dialog's order";
}

// The dialog opens in the family member's home, never in the station's own
// data folder (its accounts and engine are nothing to attach), and then where
// they last attached from.
TEST(ComposeAttachments, TheDialogStartsInTheHomeThenWhereTheLastFilesCameFrom) {
    ComposeFixture fx;
    const QString home = QDir::homePath() + u'/';
    fx.folder.put(QStringLiteral("写真/a.jpg"), "x");
    // This folder has to exist while the window loads, because a stored folder that is gone falls
    // back to the home. QTemporaryDir removes it when the test ends.
    QTemporaryDir photos;
    const QString elsewhere = photos.path() + u'/';
    struct Case {
        const char* name;
        QString stored;  // "" none stored
        QString opened;
    };
    // Only the last case keeps what was stored. The subfolder case shows that being anywhere below
    // the data folder is enough to be turned away, even though that folder exists and holds a
    // file.
    const Case cases[] = {
        {"nothing stored", {}, home},
        {"the data folder", fx.folder.path(), home},
        {"a folder inside it", fx.folder.file(QStringLiteral("写真/")), home},
        {"a folder that is gone", QStringLiteral("/nowhere/at/all/"), home},
        {"where the last files came from", elsewhere, elsewhere},
    };
    const QString app = QString::fromUtf16(ComposeWindow::Texts::kApplication);
    const QString section = QString::fromUtf16(ComposeWindow::Texts::kWindowSection);
    const QString key = QString::fromUtf16(ComposeWindow::Texts::kKeyAttachFolder);
    for (const Case& c : cases) {
        // The setting is saved before the window is built and loaded, since the check reads what
        // loading made of it. The cases share one fixture, and each overwrites the same key; the
        // first saves an empty text.
        SettingsStore::SaveSetting(app, section, key, c.stored);
        MailSendFrm form(fx.editor, fx.links());
        form.Load();
        EXPECT_EQ(form.settings().AttachFolder, c.opened) << c.name;
    }
}

// Four addresses are dropped and one qualifies. The others are passed over without stopping the
// drop, and the return value counts the rows added, not the addresses given.
TEST(ComposeAttachments, OnlyFilesOfThisMachineAreTakenFromADrop) {
    ComposeFixture fx;
    MailSendFrm form(fx.editor, fx.links());
    form.Load();
    // These four bytes explain the title checked below: 4 / 1024 = 0.0039, shown to three decimals
    // as 0.004KB.
    fx.folder.put(QStringLiteral("drop/メモ.txt"), "memo");
    // Writing this file is what makes drop/sub a real folder. It would show up as a second row if
    // a dropped folder were searched for files.
    fx.folder.put(QStringLiteral("drop/sub/inner.txt"), "inner");
    const QList<QUrl> urls = {
        QUrl::fromLocalFile(fx.folder.file(QStringLiteral("drop/メモ.txt"))),
        QUrl::fromLocalFile(fx.folder.file(QStringLiteral("drop/sub"))),          // a folder
        QUrl(QStringLiteral("https://example.org/a.txt")),                        // not a file here
        QUrl::fromLocalFile(fx.folder.file(QStringLiteral("drop/gone.txt"))),     // missing
    };
    EXPECT_EQ(form.FilesDropped(urls), 1);
    ASSERT_EQ(form.attachments().rows().rowCount(), 1);
    EXPECT_EQ(form.attachments().rows().cell(1, MailPartRow::kTitle), QStringLiteral("メモ.txt(0.004KB)"));
    // An empty drop is valid input and adds nothing.
    EXPECT_EQ(form.FilesDropped({}), 0);
}

// TmpFileDel removes the selected rows and returns whether the list should now hide. That is so
// only when the removal leaves no rows and the list isn't forced to stay.
TEST(ComposeAttachments, RemovingTakesEverySelectedRowAndTheListHidesUnlessForced) {
    struct Case {
        const char* name;
        std::vector<int> selected;
        int force;
        QStringList left;
        bool hide;
    };
    // The adjacent pair catches row numbers that go stale during removal: once row 2 (b) is gone,
    // c moves up to row 2, and removing row 3 next would take d and leave a and c.
    const Case cases[] = {
        {"two adjacent", {2, 3}, 0, {QStringLiteral("a"), QStringLiteral("d")}, false},
        {"first and last", {1, 4}, 0, {QStringLiteral("b"), QStringLiteral("c")}, false},
        {"all, list hides", {1, 2, 3, 4}, 0, {}, true},
        {"all, list forced", {1, 2, 3, 4}, 1, {}, false},
        {"none selected", {}, 0, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")},
         false},
    };
    for (const Case& c : cases) {
        ComposeFixture fx;
        MailSendFrm form(fx.editor, fx.links());
        form.Load();
        form.settings().ForceAttachList = c.force;
        // Rows 1 to 4 hold a to d in this order, which is what the selected numbers in the cases
        // refer to.
        for (const char* name : {"a", "b", "c", "d"}) {
            fx.folder.put(QString::fromLatin1(name), "1");
            form.TmpFileAppendMailSend(fx.folder.file(QString::fromLatin1(name)));
        }
        // The view's selection as it last changed replaces any earlier one.
        form.attachments().select({1, 2, 3, 4});
        // This call must drop the selection of all four rows made just before. If selections added
        // up, each case would empty the list.
        form.attachments().select(QList<int>(c.selected.begin(), c.selected.end()));
        EXPECT_EQ(form.TmpFileDel(), c.hide) << c.name;
        // The cells hold full paths, so only the piece after the last slash is compared. Rows run
        // from 1 up to and including rowCount().
        QStringList left;
        for (int row = 1; row <= form.attachments().rows().rowCount(); ++row)
            left << form.attachments().rows().cell(row, MailPartRow::kFileName).section(u'/', -1);
        EXPECT_EQ(left, c.left) << c.name;
        // The attachment menu items follow the rows, not the list's visibility: in the forced case
        // the list stays shown but the items are off.
        EXPECT_EQ(form.AttachMenuItemsEnabled(), !c.left.isEmpty()) << c.name;
    }
}

// A mail with an HTML part and two attachments, one of them a name that
// tries to leave the work folder.
QByteArray ForwardedMail(const QByteArray& first, const QByteArray& second) {
    // Each attachment goes in as one unbroken base64 line, because toBase64 adds no line breaks.
    // The forward test relies on this when it looks for a part by its whole encoded text.
    return "From: mother@example.org\r\nTo: taro@example.jp\r\nSubject: photos\r\n"
           "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"b1\"\r\n\r\n"
           "--b1\r\nContent-Type: text/html; charset=us-ascii\r\n\r\n<html><body>hi</body></html>\r\n"
           "--b1\r\nContent-Type: application/octet-stream; name=\"one.bin\"\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\n" +
           first.toBase64() +
           "\r\n--b1\r\nContent-Type: application/octet-stream; name=\"../../two.bin\"\r\n"
           "Content-Transfer-Encoding: base64\r\n\r\n" +
           second.toBase64() + "\r\n--b1--\r\n";
}

// The station's writer (plain mail), keeping the record and the refusal.
auto RealWriter(CompanionRecord& written, QString& reason) {
    // The returned writer holds references to the caller's record and reason, so both must outlive
    // the window that calls it.
    return [&written, &reason](CompanionRecord& r, const Table& attachments, const ComposeWindow::HtmlMail&,
                               QString* error) {
        r.MessageIdText = QStringLiteral("<fw1@example.jp>");
        const bool ok = OutgoingMail::MakeSendMailFile(attachments, r, nullptr, error);
        // The record is copied after the writer has run, so the test sees what the writer put into
        // it; the forward test then opens the file named by its BodyText. The copy is made on
        // failure too.
        written = r;
        reason = error ? *error : QString();
        return ok;
    };
}

// Forwards a mail with two attachments, adds a third file and sends. The result is checked twice:
// as raw bytes against the forwarded mail, and as decoded parts through a Python script.
TEST(ComposeAttachments, AForwardSendsTheMailsPartsUnchangedWithTheAddedFile) {
    KIVO_SKIP_WITHOUT_TOOL("python3");
    ComposeFixture fx;
    // Different seeds and lengths make the three contents distinct, so swapped or repeated parts
    // can't pass the comparison.
    const QByteArray first = Bytes(900, 2), second = Bytes(400, 3), added = Bytes(1500, 4);
    const QByteArray mail = ForwardedMail(first, second);
    const QString base = fx.putMail(QStringLiteral("fw1"), mail);
    CompanionRecord written;
    QString reason;
    ComposeWindow::ComposeLinks links = fx.links();
    links.writeMail = RealWriter(written, reason);
    QDir().mkpath(MailBoxPath(2));
    MailSendFrm form(fx.editor, links);
    form.Load();
    // StartCom fills the list with the forwarded mail's attachments. The new file is added
    // afterwards and so comes third, the order the decoded parts are compared in.
    form.StartCom(ComposeFixture::SendLine(base, 2, 0, QStringLiteral("taro@example.jp")));
    ASSERT_EQ(form.attachments().rows().rowCount(), 2) << "the two attachments; the HTML part is shown, not listed";
    fx.folder.put(QStringLiteral("files/x.bin"), added);
    form.TmpFileAppendMailSend(fx.folder.file(QStringLiteral("files/x.bin")));
    form.recipients().setTo(QStringLiteral("hanako@example.jp"));
    fx.editor.text = QStringLiteral("転送します。");
    ASSERT_TRUE(form.PostCom()) << fx.seen.notices.join(u'|').toStdString();
    // A file that can't be opened gives an empty array, and the containment checks below then fail
    // instead of the test stopping here.
    const QByteArray sent = [&] {
        QFile f(written.BodyText);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Each part of the forwarded mail, header and all, stands in the new one as it was.
    for (const QByteArray& encoded : {first.toBase64(), second.toBase64()}) {
        // Searching backwards from the base64 text finds the nearest Content-Type line, which is
        // that part's own header. The slice from there to the end of the base64 must occur in the
        // sent mail byte for byte, so a part that was decoded and encoded again with line breaks
        // would fail.
        const qsizetype at = mail.indexOf(encoded);
        const qsizetype partStart = mail.lastIndexOf("Content-Type:", at);
        EXPECT_TRUE(sent.contains(mail.mid(partStart, at + encoded.size() - partStart)));
    }
    EXPECT_FALSE(sent.contains("<html><body>hi")) << "the HTML part is never attached";

    const auto out = kivotest::RunTool(QStringLiteral("python3"),
                                       {QStringLiteral(KIVO_SOURCE_DIR "/tests/composer/writer/read_mail.py")},
                                       written.BodyText.toUtf8());
    ASSERT_TRUE(out);
    const QJsonArray parts =
        QJsonDocument::fromJson(*out).array()[0].toObject()[u"body"].toObject()[u"parts"].toArray();
    // Four parts are the typed text at index 0 followed by the three attachments, which is why the
    // loop below reads parts[i + 1]. The size is asserted first because the indexes depend on it.
    ASSERT_EQ(parts.size(), 4);
    const QByteArray expected[] = {first, second, added};
    for (int i = 0; i < 3; ++i) {
        // The script reports each decoded body as hex, so binary content can be compared through
        // JSON without loss.
        EXPECT_EQ(parts[i + 1].toObject()[u"hex"].toString().toLatin1(), expected[i].toHex()) << i;
        EXPECT_TRUE(parts[i + 1].toObject()[u"defects"].toArray().isEmpty()) << i;
    }
    EXPECT_EQ(parts[3].toObject()[u"filename"].toString(), QStringLiteral("x.bin"));
}

// A refusal by the writer has to reach the family as the single notice, word for word, and leave
// no mail file behind.
TEST(ComposeAttachments, AnUnreadableFileStopsTheSendWithItsName) {
    ComposeFixture fx;
    CompanionRecord written;
    QString reason;
    ComposeWindow::ComposeLinks links = fx.links();
    links.writeMail = RealWriter(written, reason);
    MailSendFrm form(fx.editor, links);
    form.Load();
    form.StartCom(ComposeFixture::SendLine(QString(), 0, 0, QStringLiteral("taro@example.jp"), QStringLiteral("件名"),
                                           QStringLiteral("hanako@example.jp")));
    // The file exists when it is added, so it gets its row, and is removed before the send. The
    // failure therefore comes up in PostCom, when the writer needs the content.
    fx.folder.put(QStringLiteral("files/gone.bin"), "1");
    form.TmpFileAppendMailSend(fx.folder.file(QStringLiteral("files/gone.bin")));
    QFile::remove(fx.folder.file(QStringLiteral("files/gone.bin")));
    fx.editor.text = QStringLiteral("本文");
    EXPECT_FALSE(form.PostCom());
    EXPECT_TRUE(reason.contains(QStringLiteral("gone.bin"))) << reason.toStdString();
    EXPECT_EQ(fx.seen.notices, QStringList{reason});
    // A refused send must not be announced as a sent one, and the mailbox folder checked next must
    // hold no partly written mail.
    EXPECT_TRUE(fx.seen.notified.empty());
    EXPECT_TRUE(QDir(MailBoxPath(2)).entryList(QDir::Files).isEmpty());
}

// Builds the expected prefix for the fixed sender. Kind 0 puts the display name before the
// separator, kind 1 the part of the address before the @, and kind 2 the separator alone: "母 | ",
// "mother>" and "> " in the cases below.
QString GetRepMojiOf(int kind, const QString& separator) {
    return ComposeWindow::GetRepMoji(kind, separator, QStringLiteral("\"母\" <mother@example.org>"));
}

// SignEdit(0) opens the common file and SignEdit(1) the file of the account shown as sender, which
// is first created as a copy of the common one if it is missing.
TEST(ComposeSignatures, TheAccountsFileStartsAsTheCommonOneAndGoesToTheEditor) {
    struct Case {
        const char* name;
        QByteArray common;  // "" no common file
        QString sender;
        int index;
        QString path;      // under the program folder
        QByteArray after;  // the per-account file afterwards ("" none)
    };
    // These bytes are not valid UTF-8, so a copy that passed through a text conversion would
    // change them and fail the comparison.
    const QByteArray sign = "-- \r\n\x91\xbe\x98\x59\r\n";  // Shift-JIS, kept as bytes
    // With no common file, the editor is still given the account's path, though nothing is created
    // there. The second case also shows that the account is recognised when the sender carries a
    // display name.
    const Case cases[] = {
        {"common", sign, QStringLiteral("taro@example.jp"), 0, QStringLiteral("Sign.ini"), {}},
        {"account, made from the common one", sign, QStringLiteral("\"太郎\" <taro@example.jp>"), 1,
         QStringLiteral("署名/Sign0001.txt"), sign},
        {"account, no common file: nothing made", {}, QStringLiteral("taro@example.jp"), 1,
         QStringLiteral("署名/Sign0001.txt"), {}},
        {"a sender that is no account: the common one", sign, QStringLiteral("other@example.org"), 1,
         QStringLiteral("Sign.ini"), {}},
    };
    for (const Case& c : cases) {
        ComposeFixture fx;
        QStringList edited;
        ComposeWindow::ComposeLinks links = fx.links();
        links.editTextFile = [&](const QString& path) { edited << path; };
        MailSendFrm form(fx.editor, links);
        form.Load();
        // An empty content means the file is not written at all, so the case runs with no common
        // signature, not with an empty one.
        if (!c.common.isEmpty()) fx.folder.put(QStringLiteral("Sign.ini"), c.common);
        form.SetShownSender(c.sender);
        form.SignEdit(c.index);
        EXPECT_EQ(edited, QStringList{fx.folder.file(c.path)}) << c.name;
        // Where no account file is expected, the read must come back empty.
        EXPECT_EQ(fx.folder.get(QStringLiteral("署名/Sign0001.txt")), c.after) << c.name;
    }
    // An existing account file is left as the family member wrote it.
    ComposeFixture fx;
    MailSendFrm form(fx.editor, fx.links());
    fx.folder.put(QStringLiteral("Sign.ini"), sign);
    fx.folder.put(QStringLiteral("署名/Sign0001.txt"), "mine");
    form.SetShownSender(QStringLiteral("taro@example.jp"));
    EXPECT_EQ(form.GetSignFileName(1), fx.folder.file(QStringLiteral("署名/Sign0001.txt")));
    // Asking for the file's name may create a missing file, so this makes sure that it doesn't
    // copy the common signature over one already there.
    EXPECT_EQ(fx.folder.get(QStringLiteral("署名/Sign0001.txt")), QByteArray("mine"));
}

// The account's signature cannot be made (a file stands where its folder
// goes): the family is told with the path and the cause, and an insert puts
// in the common signature the account's would have started as.
TEST(ComposeSignatures, AnAccountsSignatureThatCannotBeMadeIsToldAndTheCommonOneIsInserted) {
    ComposeFixture fx;
    // The file is stored in code page 932, while the text expected in the editor is Unicode, so
    // the insert has to decode it.
    fx.folder.put(QStringLiteral("Sign.ini"), Cp932::encode(QStringLiteral("--\r\n山田 太郎\r\n")));
    fx.folder.put(QStringLiteral("署名"), "a file, not the folder");
    MailSendFrm form(fx.editor, fx.links());
    form.Load();
    form.SetShownSender(QStringLiteral("taro@example.jp"));
    form.SignInsert(1);
    const QString path = fx.folder.file(QStringLiteral("署名/Sign0001.txt"));
    EXPECT_EQ(fx.seen.notices, QStringList{ComposeWindow::T(ComposeWindow::Texts::kSignNotMade) + path +
                                           QStringLiteral("（途中のフォルダがファイルになっています）")});
    // The inserted text starts with a line break of its own, which sets the signature apart from
    // whatever stands before it.
    EXPECT_EQ(fx.editor.pasted, QStringList{QStringLiteral("\r\n--\r\n山田 太郎\r\n")});
}

// Sets the default prefix on a two-line reply, then changes it through the dialog and checks the
// pane, the stored settings and the pane's own prefix together, since all three must agree for the
// next change to find the old prefix.
TEST(ComposeReplyPrefix, TheDialogsChoiceReplacesTheOldPrefixOnEveryLine) {
    struct Case {
        const char* name;
        // The first character is the kind and all the rest is the separator, spaces included: "0 |
        // " means kind 0 with " | ".
        QString answer;  // the dialog's ("" cancelled)
        QString typed;   // a last line the family typed into the pane
        QString pane;
        int kind;
        QString separator;
    };
    // The answered mail is from "母" <mother@example.org>; the pane starts with "> ".
    const Case cases[] = {
        {"nickname", QStringLiteral("0 | "), {}, QStringLiteral("母 | 一行目\r\n母 | 二行目\r\n"), 0, QStringLiteral(" | ")},
        {"user name", QStringLiteral("1>"), {}, QStringLiteral("mother>一行目\r\nmother>二行目\r\n"), 1,
         QStringLiteral(">")},
        {"a typed line without the prefix keeps its letters", QStringLiteral("1>"), QStringLiteral("了解です"),
         QStringLiteral("mother>一行目\r\nmother>二行目\r\nmother>了解です"), 1, QStringLiteral(">")},
        {"same again: untouched", QStringLiteral("2> "), {}, QStringLiteral("> 一行目\r\n> 二行目\r\n"), 2,
         QStringLiteral("> ")},
        {"cancelled", QString(), {}, QStringLiteral("> 一行目\r\n> 二行目\r\n"), 2, QStringLiteral("> ")},
    };
    for (const Case& c : cases) {
        ComposeFixture fx;
        QString answer = c.answer;
        ComposeWindow::ComposeLinks links = fx.links();
        // No kind is -1, so the value would still be there if the dialog had not been asked.
        int askedKind = -1;
        links.repSetDialog = [&](int kind, const QString&) {
            askedKind = kind;
            return answer;
        };
        MailSendFrm form(fx.editor, links);
        form.Load();
        form.replyPane().setBaseSender(QStringLiteral("\"母\" <mother@example.org>"));
        // The text ends with a line break. The empty piece after it gets no prefix, as the
        // expected panes show.
        form.replyPane().setText(QStringLiteral("一行目\r\n二行目\r\n"));
        // With 0 the prefix in the settings is applied and the dialog's answer isn't used; the -1
        // further down is the call that asks the dialog.
        form.RepMojiChg(0);
        ASSERT_EQ(form.replyPane().text(), QStringLiteral("> 一行目\r\n> 二行目\r\n")) << "the default \"2> \"";
        // The pane already ends in a line break, so the typed text becomes a third line without ">
        // ". Cutting two characters from it regardless would turn 了解です into です.
        if (!c.typed.isEmpty()) form.ReplyPaneEdit(form.replyPane().text() + c.typed);
        form.RepMojiChg(-1);
        // The dialog must be offered the kind in force, which is the default 2, even when the
        // answer changes it.
        EXPECT_EQ(askedKind, 2) << c.name;
        EXPECT_EQ(form.replyPane().text(), c.pane) << c.name;
        EXPECT_EQ(form.settings().PrefixKind, c.kind) << c.name;
        EXPECT_EQ(form.settings().PrefixSeparator, c.separator) << c.name;
        EXPECT_EQ(form.replyPane().quotePrefix(), GetRepMojiOf(c.kind, c.separator)) << c.name;
    }
}

}  // namespace

namespace {

// ToolbarImagesLoad needs only a program folder, so no window is built. It returns pairs of key
// and picture path, leaving out list entries whose picture file isn't there.
TEST(ComposeToolbarPictures, TheListIsWrittenWhenMissingAndNamesOnlyPicturesThatAreThere) {
    struct Case {
        const char* name;
        QByteArray list;  // "" missing
        QStringList pictures;
        QStringList keys;
    };
    // The second case gives the pictures in one order and expects the keys in another, so the
    // order of the list decides. In the third, Bld.bmp exists but the family's list doesn't name
    // it, and UNDO drops out because gone.png is absent.
    const Case cases[] = {
        {"missing: written, no pictures yet", {}, {}, {}},
        {"missing: the pictures there", {}, {QStringLiteral("Bld.bmp"), QStringLiteral("Mail16a.ico")},
         {QStringLiteral("MAILSEND"), QStringLiteral("BOLD")}},
        {"the family's own list is kept", "\"BOLD\",\"mine.png\"\r\n\"UNDO\",\"gone.png\"\r\n",
         {QStringLiteral("mine.png"), QStringLiteral("Bld.bmp")}, {QStringLiteral("BOLD")}},
    };
    for (const Case& c : cases) {
        kivotest::TempProgramFolder folder;
        if (!c.list.isEmpty()) folder.put(QStringLiteral("sendimage.ini"), c.list);
        for (const QString& picture : c.pictures) folder.put(QStringLiteral("画像/") + picture, "pic");
        const auto loaded = ComposeWindow::ToolbarImagesLoad(folder.path());
        QStringList keys;
        for (const auto& [key, path] : loaded) {
            keys << key;
            EXPECT_TRUE(QFileInfo(path).isFile()) << c.name;
        }
        EXPECT_EQ(keys, c.keys) << c.name;
        const QByteArray written = folder.get(QStringLiteral("sendimage.ini"));
        if (!c.list.isEmpty()) {
            // An existing list must stay byte for byte the same, even with an entry whose picture
            // is missing. The checks after this are for the default list only.
            EXPECT_EQ(written, c.list) << c.name;
            continue;
        }
        // Splitting at the line feed leaves the carriage return on each line, and the final line
        // feed yields one empty piece, so 27 lines give 28 pieces. The full list is written even
        // when no picture exists.
        const QList<QByteArray> lines = written.split('\n');
        ASSERT_EQ(lines.size(), 28) << c.name << ": 27 lines and the end";
        EXPECT_EQ(lines[0], QByteArray("\"MAILSEND\",\"Mail16a.ico\"\r"));
        EXPECT_EQ(lines[3], QByteArray("\"TEXT\",\"Prop.bmp\"\r"));
        EXPECT_EQ(lines[26], QByteArray("\"OUTDENT\",\"Tab-left.bmp\"\r"));
    }
}

}  // namespace
