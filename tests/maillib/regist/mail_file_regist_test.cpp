// Registration of mail files into the boxes: the completed header, the name
// by the digest, the index row, duplicates, move mode and refusals.
#include "foundation/tables/table_file.h"
#include "foundation/text/md5.h"
#include "foundation/text/msg_string_text.h"
#include "foundation/channel/companion_record.h"
#include "maillib/lha/mail_easy_out_module.h"
#include "maillib/mime/display_files.h"
#include "maillib/regist/mail_file_regist.h"
#include "maillib/regist/mail_header_info.h"
#include "platform/cp932.h"
#include "tests/maillib/regist/station_boxes.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

using kivotest::StationBoxes;

// The header is complete, so registration has nothing to add to it and the stored file can be
// compared with this text byte for byte.
const QByteArray kPlainMail =
    "From: taro@example.jp\r\n"
    "To: hanako@example.jp\r\n"
    "Subject: hello\r\n"
    "Date: Mon, 7 Dec 2026 10:00:00 +0900\r\n"
    "Message-Id: <abc.123@example.jp>\r\n"
    "\r\n"
    "body line\r\n";

// The + 2 keeps the line break of the last header line but not the blank line, which is the form
// HeaderText has after registration. The mail must contain a blank line: without one, indexOf
// gives -1 and a single byte would be left.
QByteArray headerOf(const QByteArray& mail) { return mail.left(mail.indexOf("\r\n\r\n") + 2); }

// The three things a call gives back: the result, which is -1 for a registered mail and 0 for a
// refused one, the record it filled, and the answer as the call left it.
struct Registration {
    int result = 0;
    MailRegistRecord record;
    std::int32_t answer = 11;
};

// A copy is asked for with -1 and a move with 0 in the sixth argument of MailFileRegist. The
// default saveIndex of -1 has the index file written along with the row; the test that passes 0
// finds no such file.
Registration regist(StationBoxes& s, int box, const QString& path, bool copy = true, const QString& prompt = {},
                    std::int32_t answer = 11, std::int16_t saveIndex = -1) {
    Registration r;
    // The answer goes in and comes out through the same variable, so it is set before the call and
    // read from r afterwards.
    r.answer = answer;
    r.result = MailModule::MailFileRegist(s.box(box), box, r.record, path, 0, copy ? -1 : 0, saveIndex, prompt,
                                          r.answer);
    return r;
}

// The sources lie in a folder of their own, outside the boxes, so a file found in a box was put
// there by the registration.
QString put(StationBoxes& s, const QString& name, const QByteArray& bytes) {
    s.folder().put(QStringLiteral("in/") + name, bytes);
    return s.folder().file(QStringLiteral("in/") + name);
}

// A file that cannot be opened reads as empty, so a comparison with a real mail fails instead of
// stopping the test.
QByteArray stored(int box, const QString& name) {
    QFile file(MailBoxPath(box) + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(MailFileRegist, CopyStoresUnderTheDigestOfTheHeaderAndAppendsTheRow) {
    StationBoxes s;
    const QString path = put(s, QStringLiteral("a.eml"), kPlainMail);
    const Registration r = regist(s, 0, path);
    ASSERT_EQ(r.result, -1);
    const QString header = Cp932::decode(headerOf(kPlainMail));
    // headerOf leaves out the blank line, but the digest covers it, so its line break is added
    // back before hashing.
    EXPECT_EQ(r.record.MailId, MD5::MD5TextGet(header + QStringLiteral("\r\n")));
    EXPECT_EQ(r.record.HeaderText, header);
    EXPECT_EQ(stored(0, r.record.MailId), kPlainMail);
    EXPECT_EQ(r.record.Row, 1);
    EXPECT_EQ(s.box(0).cell(1, 9), r.record.MailId);
    EXPECT_EQ(s.box(0).cell(1, 0), QStringLiteral("hello"));
    EXPECT_EQ(s.box(0).cell(1, 23), QStringLiteral(" 0"));
    // The size cell is padded with blanks on its way into the table, hence the trim.
    EXPECT_EQ(s.box(0).cell(1, 6).trimmed(), QString::number(kPlainMail.size()));
    QString line;
    ASSERT_TRUE(TableFile::RowLine(s.box(0), 1, line));
    QFile index(TableFileName(0));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    // With a single row, the index file is that row's line in CP932 and nothing else.
    EXPECT_EQ(index.readAll(), Cp932::encode(line));
    // The source is never touched in copy mode.
    EXPECT_EQ(s.folder().get(QStringLiteral("in/a.eml")), kPlainMail);
}

TEST(MailFileRegist, CopyKeepsTheSourcesTimes) {
    StationBoxes s;
    const QString path = put(s, QStringLiteral("a.eml"), kPlainMail);
    // A time in UTC without fractions of a second compares equal whatever the local zone is.
    const QDateTime old(QDate(2019, 4, 1), QTime(8, 30, 15), Qt::UTC);
    QFile source(path);
    // setFileTime needs an open file, and the file is closed again before the registration reads
    // it.
    ASSERT_TRUE(source.open(QIODevice::ReadWrite));
    ASSERT_TRUE(source.setFileTime(old, QFileDevice::FileModificationTime));
    source.close();
    const Registration r = regist(s, 0, path);
    ASSERT_EQ(r.result, -1);
    EXPECT_EQ(QFileInfo(MailBoxPath(0) + r.record.MailId).lastModified().toUTC(), old);
}

TEST(MailFileRegist, MissingDateAndMessageIdAreAddedInFrontOfTheStoredCopyOnly) {
    StationBoxes s;
    const QByteArray mail = "From: a@example.jp\r\nSubject: x\r\n\r\nbody\r\n";
    const QString path = put(s, QStringLiteral("bare.eml"), mail);
    const Registration r = regist(s, 0, path);
    ASSERT_EQ(r.result, -1);
    const QStringList lines = r.record.HeaderText.split(QStringLiteral("\r\n"));
    // The completed header splits into Message-Id, Date, From, Subject and an empty string after
    // the last line break, so both added lines are there to index.
    ASSERT_GE(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Message-Id: <"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Date: "))) << lines[1].toStdString();
    // The digest is taken after the missing lines were added, so it cannot be worked out from the
    // source file alone.
    EXPECT_EQ(r.record.MailId, MD5::MD5TextGet(r.record.HeaderText + QStringLiteral("\r\n")));
    const QByteArray copy = stored(0, r.record.MailId);
    EXPECT_TRUE(copy.startsWith(Cp932::encode(r.record.HeaderText)));
    // The stored file is the added lines followed by the unchanged source, so the end of the copy
    // is compared with the whole mail.
    EXPECT_TRUE(copy.endsWith(mail));
    EXPECT_EQ(s.folder().get(QStringLiteral("in/bare.eml")), mail);
}

// A draft is unfinished by nature: the memo box takes a mail without a
// sender; every other box refuses it.
TEST(MailFileRegist, OnlyTheMemoBoxTakesAMailWithoutSender) {
    const QByteArray draft = "Subject: half written\r\nTo: hanako@example.jp\r\n\r\nnot done yet\r\n";
    for (int box = MailBoxes::kReceive; box <= MailBoxes::kMemo; ++box) {
        // The packed box stores archives, which stored() would not find under the plain id.
        if (box == MailBoxes::kPacked) continue;
        SCOPED_TRACE(box);
        // A mail held by one box counts as a duplicate in the others, so each box gets fresh
        // folders and tables.
        StationBoxes s;
        const QString path = put(s, QStringLiteral("draft.eml"), draft);
        const Registration r = regist(s, box, path);
        EXPECT_EQ(r.result, box == MailBoxes::kMemo ? -1 : 0);
        EXPECT_EQ(s.box(box).rowCount(), box == MailBoxes::kMemo ? 1 : 0);
        if (box == MailBoxes::kMemo) {
            // The draft has neither Date nor Message-Id. Both are put in front of it, so only the
            // end of the stored file can equal the source.
            EXPECT_TRUE(stored(box, r.record.MailId).endsWith(draft));
            EXPECT_EQ(s.box(box).cell(1, 0), QStringLiteral("half written"));
        }
    }
}

TEST(MailFileRegist, SecondRegistrationIsRefused) {
    StationBoxes s;
    const QString path = put(s, QStringLiteral("a.eml"), kPlainMail);
    ASSERT_EQ(regist(s, 0, path).result, -1);
    const Registration again = regist(s, 0, path);
    EXPECT_EQ(again.result, 0);
    // The id is filled in even when the mail is refused, so it says nothing about success; the
    // result does.
    EXPECT_FALSE(again.record.MailId.isEmpty());
    EXPECT_EQ(s.box(0).rowCount(), 1);
}

// The message names the box asked for, not the box that holds the mail.
TEST(MailFileRegist, DuplicateMessageNamesTheTargetBox) {
    const struct {
        int box;
        const char16_t* name;
    } cases[] = {{0, u"受信"}, {1, u"受信済"}};
    // The mail lies in the receive box in both cases. The second asks for box 1 and has to be told
    // 受信済, although the stored copy is in 受信.
    for (const auto& c : cases) {
        StationBoxes s;
        const QString path = put(s, QStringLiteral("a.eml"), kPlainMail);
        ASSERT_EQ(regist(s, 0, path).result, -1);
        const Registration again = regist(s, c.box, path, true, QStringLiteral("インポート確認"));
        EXPECT_EQ(again.result, 0);
        // The first registration has an empty prompt and asks nothing, so the one message recorded
        // belongs to the second.
        ASSERT_EQ(s.prompts.asked.size(), 1);
        const QString message = s.prompts.asked[0];
        EXPECT_TRUE(message.startsWith(QStringLiteral("インポート確認\r\n\r\nファイル名：【") + path + u'】'));
        EXPECT_TRUE(message.endsWith(QStringLiteral("は、既に【") + QString::fromUtf16(c.name) +
                                     QStringLiteral("】に登録されていますので、インポートできません。")))
            << message.toStdString();
        // After this message the answer comes back as -1 instead of the 11 that went in.
        EXPECT_EQ(again.answer, -1);
    }
}

TEST(MailFileRegist, PackedBoxHoldsAnArchiveAndKeepsTheWorkingCopy) {
    StationBoxes s;
    const QString path = put(s, QStringLiteral("a.eml"), kPlainMail);
    const Registration r = regist(s, 4, path);
    ASSERT_EQ(r.result, -1);
    EXPECT_TRUE(QFileInfo::exists(MailBoxPath(4) + r.record.MailId + QStringLiteral(".lzh")));
    // Beside the archive, the unpacked mail stays in the WORK folder under its id without an
    // extension.
    QFile work(s.folder().file(QStringLiteral("WORK/")) + r.record.MailId);
    ASSERT_TRUE(work.open(QIODevice::ReadOnly));
    EXPECT_EQ(work.readAll(), kPlainMail);
    // The cell gives the size of the mail itself, not that of the archive.
    EXPECT_EQ(s.box(4).cell(1, 6).trimmed(), QString::number(kPlainMail.size()));
    // The packed mail counts as a duplicate for every other box.
    EXPECT_EQ(regist(s, 0, path).result, 0);
}

// Mail files saved by programs on Linux end their lines in LF alone: they
// are read as any other and stored with CR LF, in both modes.
TEST(MailFileRegist, LfOnlyMailIsStoredWithCrLf) {
    const QByteArray lf = "From: taro@example.jp\nTo: hanako@example.jp\nSubject: hello\n"
                          "Date: Mon, 7 Dec 2026 10:00:00 +0900\nMessage-Id: <lf.1@example.jp>\n\nbody line\nline two\n";
    // The source has no CR at all, so replacing every LF gives clean CR LF pairs.
    const QByteArray crLf = QByteArray(lf).replace("\n", "\r\n");
    for (const bool copy : {true, false}) {
        StationBoxes s;
        const QString path = put(s, QStringLiteral("linux.eml"), lf);
        const Registration r = regist(s, 0, path, copy);
        ASSERT_EQ(r.result, -1) << "copy " << copy;
        // The digest is taken from the converted header. This is what makes the LF and the CR LF
        // form of one mail duplicates of each other.
        EXPECT_EQ(r.record.MailId, MD5::MD5TextGet(Cp932::decode(headerOf(crLf)) + QStringLiteral("\r\n")));
        EXPECT_EQ(s.box(0).cell(1, 0), QStringLiteral("hello"));
        EXPECT_EQ(stored(0, r.record.MailId), crLf) << "copy " << copy;
        // The size counts the stored bytes: eight lines, so eight bytes more than the source.
        EXPECT_EQ(s.box(0).cell(1, 6).trimmed(), QString::number(crLf.size()));
        // A move removes the source even though its line ends had to be rewritten, so the stored
        // file is not simply the renamed source.
        EXPECT_EQ(QFileInfo::exists(path), copy);
        // The same mail again, with either line ends, is a duplicate.
        EXPECT_EQ(regist(s, 0, put(s, QStringLiteral("again.eml"), lf)).result, 0);
        EXPECT_EQ(regist(s, 0, put(s, QStringLiteral("again2.eml"), crLf)).result, 0);
        EXPECT_EQ(s.box(0).rowCount(), 1);
    }
}

// The packed box's archive holds the mail under its MSID in move mode too:
// two sources of one name give two archives, each opening its own mail.
TEST(MailFileRegist, PackedMembersAreNamedByTheMsid) {
    StationBoxes s;
    QStringList ids;
    for (const char* subject : {"first", "second"}) {
        const QString folder = QStringLiteral("in/") + QLatin1String(subject);
        // Both sources are called mail.eml and differ in folder and content, so members named
        // after the source file would be alike in both archives.
        s.folder().put(folder + QStringLiteral("/mail.eml"),
                       QByteArray("From: a@example.jp\r\nSubject: ") + subject + "\r\n\r\n" + subject + " body\r\n");
        const Registration r = regist(s, 4, s.folder().file(folder + QStringLiteral("/mail.eml")), false);
        ASSERT_EQ(r.result, -1);
        EXPECT_FALSE(QFileInfo::exists(s.folder().file(folder + QStringLiteral("/mail.eml"))));
        ids << r.record.MailId;
    }
    for (int i = 0; i < 2; ++i) {
        const QString archive = MailBoxPath(4) + ids[i] + QStringLiteral(".lzh");
        QStringList members;
        // The listing returns the member's name and also fills the list, which has to hold this
        // one name and no other.
        EXPECT_EQ(MailEasyOutModule::LzhFileListGet(0, archive, QString(), 1, members), ids[i]);
        EXPECT_EQ(members, QStringList{ids[i]});
        MailEasyOutModule::MailViewRecord view;
        view.SrcFile = archive;
        view.NoUI = -1;
        CompanionRecord record;
        ASSERT_EQ(MailEasyOutModule::MailFileOpen(view, record), -1);
        // Despite its name, Digest holds the body text of the opened mail here, which shows that
        // each archive opens its own mail.
        EXPECT_EQ(view.Digest, i == 0 ? QStringLiteral("first body\r\n") : QStringLiteral("second body\r\n"));
    }
}

TEST(MailFileRegist, MoveModeMovesTheSourceUnchanged) {
    StationBoxes s;
    const QString path = put(s, QStringLiteral("a.eml"), kPlainMail);
    const Registration r = regist(s, 2, path, false);
    ASSERT_EQ(r.result, -1);
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(stored(2, r.record.MailId), kPlainMail);
}

// A refused source stays where it was in every mode and is reported in move mode.
TEST(MailFileRegist, RefusedSourcesStayWhereTheyAre) {
    const QByteArray noSender = "To: a@example.jp\r\nSubject: x\r\n\r\nbody\r\n";
    const struct {
        const char* label;
        bool copy;
        bool inMemo;
        // The number of refusals reported: one for a move, none for a copy. The result is 0 in all
        // three cases.
        int refusals;
    } cases[] = {
        {"move mode", false, false, 1},
        {"move mode from the memo box", false, true, 1},
        {"copy mode", true, false, 0},
    };
    for (const auto& c : cases) {
        StationBoxes s;
        // The memo case hands in a path inside the memo box's own folder. The file is written
        // there through its folder name メモ帳, which leads to the same place as box 6.
        const QString path = c.inMemo ? MailBoxPath(6) + QStringLiteral("memo") : put(s, QStringLiteral("n.eml"), noSender);
        if (c.inMemo) s.folder().put(QStringLiteral("メモ帳/memo"), noSender);
        EXPECT_EQ(regist(s, 0, path, c.copy).result, 0) << c.label;
        EXPECT_TRUE(QFileInfo::exists(path)) << c.label;
        EXPECT_EQ(s.prompts.refusals.size(), c.refusals) << c.label;
        EXPECT_EQ(s.box(0).rowCount(), 0) << c.label;
    }
}

TEST(MailFileRegist, MoveModeDeletesADuplicateOnlyWhenItsBytesAreTheStoredOnes) {
    StationBoxes s;
    ASSERT_EQ(regist(s, 0, put(s, QStringLiteral("a.eml"), kPlainMail)).result, -1);
    const QString same = put(s, QStringLiteral("same.eml"), kPlainMail);
    // The result is 0 as for a refused mail, yet the source is gone because the box already holds
    // the same bytes. A caller cannot take 0 to mean that the source is still there.
    EXPECT_EQ(regist(s, 0, same, false).result, 0);
    EXPECT_FALSE(QFileInfo::exists(same));
    EXPECT_EQ(s.box(0).rowCount(), 1);
}

// The digest covers as many bytes as the header has characters, so two
// Shift-JIS headers that differ only near their end share an MSID.
TEST(MailFileRegist, TwoMailsSharingAnMsidAreBothKept) {
    // The six Japanese characters of the subject take twelve bytes, so the digest stops six bytes
    // before the end of the header and its blank line. Those six are a blank, the digit of X-Tail
    // and two line breaks, so the only difference is left out.
    const QByteArray head = Cp932::encode(QStringLiteral("From: a@example.jp\r\nSubject: 日本語の件名\r\n"
                                                         "Date: Mon, 7 Dec 2026 10:00:00 +0900\r\n"
                                                         "Message-Id: <x@example.jp>\r\n"));
    const QByteArray first = head + "X-Tail: 1\r\n\r\nfirst\r\n";
    const QByteArray second = head + "X-Tail: 2\r\n\r\nsecond\r\n";
    // The test depends on this collision. If the digest took in the last bytes as well, the two
    // mails would have different ids from the start.
    ASSERT_EQ(MD5::MD5TextGet(Cp932::decode(headerOf(first)) + QStringLiteral("\r\n")),
              MD5::MD5TextGet(Cp932::decode(headerOf(second)) + QStringLiteral("\r\n")));
    for (const bool copy : {true, false}) {
        StationBoxes s;
        const Registration one = regist(s, 0, put(s, QStringLiteral("1.eml"), first), copy);
        const QString secondPath = put(s, QStringLiteral("2.eml"), second);
        const Registration two = regist(s, 0, secondPath, copy);
        ASSERT_EQ(one.result, -1);
        ASSERT_EQ(two.result, -1) << "copy " << copy;
        // The second mail gets another id instead of being refused as a duplicate, since its bytes
        // differ from the stored ones. In move mode this also keeps the only copy of it from being
        // deleted.
        EXPECT_NE(one.record.MailId, two.record.MailId);
        EXPECT_EQ(stored(0, one.record.MailId), first);
        EXPECT_EQ(stored(0, two.record.MailId), second);
        // The row has to carry the changed id, as it is the only link from the index to the file.
        EXPECT_EQ(s.box(0).cell(2, 9), two.record.MailId);
    }
}

TEST(MailFileRegist, DirectionOfTheSenderIsCheckedWhenPrompted) {
    const struct {
        const char* label;
        int box;
        bool fromAccount;
        const char16_t* word;
    } cases[] = {
        {"own mail into the receive box", 0, true, u"送信"},
        {"foreign mail into the send box", 2, false, u"受信"},
    };
    for (const auto& c : cases) {
        StationBoxes s;
        s.addAccount(c.fromAccount ? QStringLiteral("taro") : QStringLiteral("jiro"), QStringLiteral("example.jp"),
                     QStringLiteral("0001"));
        const Registration r = regist(s, c.box, put(s, QStringLiteral("a.eml"), kPlainMail), true,
                                      QStringLiteral("インポート確認"));
        EXPECT_EQ(r.result, 0) << c.label;
        // One entry means that the refusal is the whole dialogue: no question whether to register
        // follows it.
        ASSERT_EQ(s.prompts.asked.size(), 1) << c.label;
        EXPECT_TRUE(s.prompts.asked[0].contains(QStringLiteral("このメールは") + QString::fromUtf16(c.word) +
                                                QStringLiteral("メールと思われますので、登録できません！\r\n"
                                                               "メモ帳に登録して確認してください")))
            << c.label;
        EXPECT_TRUE(s.prompts.asked[0].contains(QStringLiteral("タイトル：【hello】\r\n"))) << c.label;
    }
}

TEST(MailFileRegist, AnswersOfTheConfirmation) {
    const struct {
        int answer;
        int result;
    } cases[] = {{6, -1}, {5, -1}, {3, 0}, {2, 0}, {-1, 0}};
    for (const auto& c : cases) {
        StationBoxes s;
        // The answers are laid out before the call, since the question is asked and answered
        // inside it.
        s.prompts.answers = {c.answer};
        const Registration r =
            regist(s, 0, put(s, QStringLiteral("a.eml"), kPlainMail), true, QStringLiteral("インポート確認"));
        EXPECT_EQ(r.result, c.result) << c.answer;
        EXPECT_EQ(r.answer, c.answer);
        EXPECT_TRUE(s.prompts.asked.value(0).endsWith(QStringLiteral("上記のメールを登録しますか？")));
        EXPECT_EQ(s.box(0).rowCount(), c.result == -1 ? 1 : 0);
    }
}

TEST(MailFileRegist, AfterAllNothingMoreIsAsked) {
    StationBoxes s;
    s.addAccount(QStringLiteral("taro"), QStringLiteral("example.jp"), QStringLiteral("0001"));
    // 5 also registers the mail when given as an answer. Passed in at the start, it stands for an
    // earlier answer that a caller kept from mail to mail, and it switches off the question as
    // well as the check of the direction.
    std::int32_t answer = 5;
    MailRegistRecord record;
    // Own mail into the receive box would be refused with a message; after "all" it goes in.
    EXPECT_EQ(MailModule::MailFileRegist(s.box(0), 0, record, put(s, QStringLiteral("a.eml"), kPlainMail), 0, -1, -1,
                                         QStringLiteral("インポート確認"), answer),
              -1);
    EXPECT_TRUE(s.prompts.asked.isEmpty());
}

TEST(MailFileRegist, RefusedOverwriteIndexesTheExistingFile) {
    StationBoxes s;
    const QString path = put(s, QStringLiteral("a.eml"), kPlainMail);
    // The id is worked out beforehand so that a file can lie under exactly the name the
    // registration will choose.
    const QString msid = MD5::MD5TextGet(Cp932::decode(headerOf(kPlainMail)) + QStringLiteral("\r\n"));
    // A file under that name, but no row for it anywhere.
    s.folder().put(QStringLiteral("送信済/") + msid, kPlainMail);
    // 7 declines the overwrite. The question comes even though no prompt text was passed, so an
    // empty prompt does not silence it.
    s.prompts.answers = {7};
    const Registration r = regist(s, 3, path);
    // Declining is no refusal of the mail: the file already there stays and gets the row it
    // lacked, so the result is -1.
    EXPECT_EQ(r.result, -1);
    EXPECT_EQ(s.prompts.asked.value(0), QStringLiteral("既にメールが存在しますが、上書きしますか？"));
    EXPECT_EQ(s.box(3).cell(1, 9), msid);
    EXPECT_EQ(s.box(3).cell(1, 23), QStringLiteral(" 3"));
}

// The file is stored before its row; a row that cannot be written takes the
// stored copy back, and a moved source returns to its place.
TEST(MailFileRegist, NoFileWithoutItsRow) {
    for (const bool copy : {true, false}) {
        StationBoxes s;
        // A folder under the name of the index file makes opening it for writing fail, after the
        // mail itself could be stored.
        QDir().mkpath(TableFileName(0));  // the index file cannot be written
        const QString path = put(s, QStringLiteral("a.eml"), kPlainMail);
        const Registration r = regist(s, 0, path, copy);
        EXPECT_EQ(r.result, 0);
        EXPECT_EQ(s.box(0).rowCount(), 0);
        // Were the id empty, this path would be the box folder, which exists, so the check also
        // needs the id to be filled in.
        EXPECT_FALSE(QFileInfo::exists(MailBoxPath(0) + r.record.MailId)) << "copy " << copy;
        EXPECT_EQ(s.folder().get(QStringLiteral("in/a.eml")), kPlainMail);
    }
}

TEST(MailFileRegist, MailGivenAsTextIsStoredAsItsHeader) {
    StationBoxes s;
    Registration r;
    // Without a path, the text in HeaderText is the mail. Date and Message-Id are given, so
    // nothing is added and the stored bytes can be compared directly.
    r.record.HeaderText = QStringLiteral("From: a@example.jp\r\nDate: Mon, 7 Dec 2026 10:00:00 +0900\r\n"
                                         "Message-Id: <t@x>\r\n");
    r.result = MailModule::MailFileRegist(s.box(5), 5, r.record, QString(), -1, -1, 0, QString(), r.answer);
    ASSERT_EQ(r.result, -1);
    EXPECT_EQ(stored(5, r.record.MailId), Cp932::encode(r.record.HeaderText));
    // The value depends on the clock, so only its length is checked.
    EXPECT_EQ(s.box(5).cell(1, 15).size(), 19);  // the present time
    // The saveIndex of 0 adds the row to the table but leaves the index file unwritten.
    EXPECT_FALSE(QFileInfo::exists(TableFileName(5)));
}

// Hostile files: never a crash, never a file without its row or a row without its file.
TEST(MailFileRegist, BadInput) {
    // Each filler line has 10 + 70 + 2 = 82 bytes, so the header grows past 1 MB in ordinary short
    // lines and not in one huge line.
    QByteArray bigHeader = "From: a@example.jp\r\n";
    while (bigHeader.size() < 1024 * 1024) bigHeader += "X-Filler: " + QByteArray(70, 'f') + "\r\n";
    // The name is given as raw UTF-8 bytes and the subject begins with bytes that are no text,
    // where a mail header would normally hold encoded words.
    const QByteArray rawHeader = "From: \xe5\xa4\xaa\xe9\x83\x8e <a@example.jp>\r\nSubject: \xff\xfe\x80 raw\r\n"
                                 "Date: Mon, 7 Dec 2026 10:00:00 +0900\r\nMessage-Id: <r@x>\r\n\r\nbody\r\n";
    const struct {
        const char* label;
        QByteArray mail;
        int result;
    } cases[] = {
        {"no header end", "From: a@example.jp\r\nSubject: x\r\nbody without blank line\r\n", 0},
        {"only a blank line", "\r\n\r\n", 0},
        {"empty file", "", 0},
        {"header of 1 MB", bigHeader + "\r\nbody\r\n", -1},
        {"raw 8-bit bytes in the header", rawHeader, -1},
    };
    for (const auto& c : cases) {
        for (const bool copy : {true, false}) {
            StationBoxes s;
            const QString path = put(s, QStringLiteral("bad.eml"), c.mail);
            const Registration r = regist(s, 0, path, copy);
            EXPECT_EQ(r.result, c.result) << c.label << " copy " << copy;
            // Only names of 32 hexadecimal digits are mails. The filter leaves out the index file
            // and whatever else lies in the folder, so the count can be held against the rows.
            const QStringList files = s.filesIn(0).filter(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")));
            EXPECT_EQ(files.size(), s.box(0).rowCount()) << c.label;
            if (c.result == 0) {
                // A refused source is left byte for byte as it was, in move mode too.
                EXPECT_EQ(s.folder().get(QStringLiteral("in/bad.eml")), c.mail) << c.label;
                continue;
            }
            // The stored copy keeps every byte of the source after what was added.
            EXPECT_TRUE(stored(0, r.record.MailId).endsWith(c.mail)) << c.label;
        }
    }
}

TEST(MailHeaderInfoSet, Cells) {
    StationBoxes s;
    // This account supplies the address for a mail without To. It is used in the receive box,
    // while the send box leaves the cell empty.
    s.addAccount(QStringLiteral("std"), QStringLiteral("example.jp"), QStringLiteral("0001"));
    const QString future = QStringLiteral("From: a@x\r\nDate: Mon, 7 Dec 2099 10:00:00 +0900\r\n");
    const QString partial =
        QStringLiteral("From: a@x\r\nContent-Type: message/partial; id=\"abc@x\"; number=2; total=3\r\n");
    const QString delivered = QStringLiteral("From: a@x\r\nTo: b@x\r\nDelivered-To: c@x\r\n");
    // The boundary stands on a folded second line and holds a backslash in front of the 1. The
    // cell gets =_b1, so the lines are joined and the backslash is dropped.
    const QString multipart =
        QStringLiteral("From: a@x\r\nX-Mailer: PostPet v2\r\nContent-Type: multipart/mixed;\r\n boundary=\"=_b\\1\"\r\n");
    const struct {
        const char* label;
        int box;
        QString header;
        int column;
        QString expected;
        int result;
    } cases[] = {
        {"future date becomes now", 0, future, 1, QString(), 0},
        {"number of a part", 0, partial, 18, QStringLiteral(" 2"), 0},
        {"total of a part", 0, partial, 19, QStringLiteral(" 3"), 0},
        {"id of a part", 0, partial, 17, QStringLiteral("abc@x"), 0},
        {"box of origin", 3, future, 23, QStringLiteral(" 3"), 0},
        {"empty To in the receive box", 0, future, 3, QStringLiteral("std@example.jp"), 0},
        {"empty To in the send box", 2, future, 3, QString(), 0},
        {"Delivered-To in front", 1, delivered, 3, QStringLiteral("c@x,b@x"), 0},
        {"multipart", 0, multipart, 20, QStringLiteral("1"), 1},
        {"boundary", 0, multipart, 11, QStringLiteral("=_b1"), 1},
    };
    // The call returns 1 for the header that is both PostPet and multipart and 0 for the others,
    // so 0 is no failure here.
    for (const auto& c : cases) {
        Table table;
        AllDEF::SetTableColumns(TableKinds::kMail, table);
        const int row = table.addRow(QString());
        QString msid;
        EXPECT_EQ(MailModule::MailHeaderInfoSet(c.box, table, row, c.header, QString(), msid), c.result) << c.label;
        // The digest covers the header as passed, with no line break added, so a caller that wants
        // the blank line included has to pass it.
        EXPECT_EQ(msid, MD5::MD5TextGet(c.header));
        if (c.column == 1) {
            // The expected time is the moment of the call, so it is held against a later reading
            // of the clock. Comparing as text works because both have the same fixed form.
            EXPECT_LE(table.cell(row, 1), MsgString::NowTextGet()) << c.label;
            EXPECT_EQ(table.cell(row, 1).size(), 19) << c.label;
        } else {
            EXPECT_EQ(table.cell(row, c.column), c.expected) << c.label;
        }
    }
}

TEST(MailSummaryGet, CutsAndEmptyValues) {
    // One character more than the title may have: 51 are cut to 50 and followed by the dots. The
    // other three values are empty and read 未登録.
    const QString subject(51, u'件');
    EXPECT_EQ(MailModule::MailSummaryGet(subject, QString(), QString(), QString(), false),
              QStringLiteral("タイトル：【") + QString(50, u'件') +
                  QStringLiteral("･･･】\r\n日付　　：未登録\r\n差出人　：未登録\r\n宛先　　：未登録\r\n"));
    EXPECT_EQ(MailModule::MailSummaryGet(QString(), QString(), QString(), QString(), true).count(QStringLiteral("未登録")), 4);
    // The third value is cut after 30 characters, where the title above was allowed 50. With the
    // last argument true, the summary ends in a line of ten blanks.
    EXPECT_TRUE(MailModule::MailSummaryGet(QString(), QString(), QString(31, u'a'), QString(), true)
                    .endsWith(QString(30, u'a') + QStringLiteral("･･･\r\n") + QString(10, u' ')));
}

}  // namespace
