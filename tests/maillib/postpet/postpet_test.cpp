// The pet part of PostPet mail: reading and rewriting its record, the row
// test, and the automatic reply filed into the receive box.
#include "foundation/tables/table_file.h"
#include "maillib/msg_string.h"
#include "maillib/postpet/postpet_part.h"
#include "maillib/postpet/postpet_reply.h"
#include "maillib/regist/mail_file_regist.h"
#include "platform/cp932.h"
#include "platform/jconv/jconv.h"
#include "tests/maillib/postpet/pet_mail.h"
#include "tests/maillib/regist/station_boxes.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QSet>

namespace {

using kivotest::StationBoxes;
using kivotest::kKindEnd;
using kivotest::petMail;
using kivotest::petRecord;

// The record inside a mail, decoded.
QByteArray recordIn(const QByteArray& mail) {
    // The search starts at the pet part's own type line, because the mail header and the text part
    // before it have blank lines of their own.
    const qsizetype type = mail.indexOf("application/x-postpet");
    const qsizetype begin = mail.indexOf("\r\n\r\n", type) + 4;
    // The encoded record ends with a line break of its own and petMail adds another before the
    // boundary, so the next blank line marks the end of the record.
    const qsizetype end = mail.indexOf("\r\n\r\n", begin);
    return JConv::BASE64ToChar(mail.mid(begin, end - begin), 64);
}

// PostPetPartAccess works on the whole mail as decoded text and fills the record passed in.
// Boundary has to be the PPB that petMail writes into the Content-Type line.
TEST(PostPetPartAccess, ReadsTheTextsOfTheRecord) {
    QString text = Cp932::decode(petMail(petRecord()));
    PostPetDataRecord record;
    // Mode 1 reads the texts out. Records further down that leave Mode at its default are read as
    // well, while Mode 2 writes TailText into the part.
    record.Mode = 1;
    record.Boundary = QStringLiteral("PPB");
    // The default record has 43 + 1 + 77 + 1 + 17 + 9 = 148 bytes, so the call returns 147, the
    // index of the last byte.
    EXPECT_EQ(MailBaseModule::PostPetPartAccess(QString(), text, record), petRecord().size() - 1);
    EXPECT_EQ(record.NameText, QStringLiteral("モモ"));
    EXPECT_EQ(record.SubNameText, QStringLiteral("sub"));
    EXPECT_EQ(record.KindText, QStringLiteral("kuma"));
    EXPECT_EQ(record.TailText, QStringLiteral("friend@example.jp"));
}

TEST(PostPetPartAccess, WithoutPetPartNothingIsFound) {
    const QByteArray plain = "From: a@x\r\nContent-Type: multipart/mixed; boundary=\"PPB\"\r\n\r\n--PPB\r\n"
                             "Content-Type: text/plain\r\n\r\nx\r\n--PPB--\r\n";
    QString text = Cp932::decode(plain);
    PostPetDataRecord record;
    record.Boundary = QStringLiteral("PPB");
    // A name set beforehand shows that a mail without a pet part leaves the caller's texts alone
    // instead of clearing them.
    record.NameText = QStringLiteral("kept");
    EXPECT_EQ(MailBaseModule::PostPetPartAccess(QString(), text, record), 0);
    EXPECT_EQ(record.NameText, QStringLiteral("kept"));
}

// Every byte around the tail stays; the tail's length byte follows the new text.
TEST(PostPetPartAccess, RewritingTheTailKeepsTheRestOfTheRecord) {
    // In CP932 these tails take 0, 3, 34, 12 and 400 bytes, against 17 in the old record: the part
    // has to shrink, to grow, and to cope with more than one length byte can count.
    const QString tails[] = {QString(), QStringLiteral("a@b"), QStringLiteral("a.much.longer.host.name.example.jp"),
                             QStringLiteral("日本語の宛先"), QString(200, u'あ')};
    const QByteArray old = petRecord();
    for (const QString& tail : tails) {
        // The text is rewritten in place, so each tail starts again from the untouched mail.
        QString text = Cp932::decode(petMail(old));
        PostPetDataRecord record;
        record.Mode = 2;
        record.Boundary = QStringLiteral("PPB");
        record.TailText = tail;
        ASSERT_GT(MailBaseModule::PostPetPartAccess(QString(), text, record), 0);
        const QByteArray rewritten = recordIn(Cp932::encode(text));
        // kKindEnd is 43, the index of the NUL. The 77 bytes after it end at 120, so the tail's
        // length byte lies at 121.
        const qsizetype lengthAt = kKindEnd + 78;
        // The 200 characters of the last tail take 400 bytes. A cut at 255 would split the 128th
        // character, so 254 bytes, or 127 whole characters, are expected.
        const QByteArray tailBytes = Cp932::encode(tail);
        // 255 bytes at most, cut between characters.
        const QByteArray expectedTail = tailBytes.size() > 255 ? tailBytes.left(254) : tailBytes;
        EXPECT_EQ(rewritten.left(lengthAt), old.left(lengthAt));
        // Where char is signed, a length of 254 would read as -2, hence the cast before comparing.
        EXPECT_EQ(static_cast<unsigned char>(rewritten[lengthAt]), expectedTail.size());
        EXPECT_EQ(rewritten.mid(lengthAt + 1, expectedTail.size()), expectedTail);
        // The bytes behind the tail move with its new length: none are overwritten by a longer
        // tail and no gap is left by a shorter one.
        EXPECT_EQ(rewritten.mid(lengthAt + 1 + expectedTail.size()), QByteArray("TRAILER\x01\x02", 9));
        // The mail around the part is as it was.
        EXPECT_TRUE(Cp932::encode(text).endsWith("\r\n\r\n--PPB--\r\n"));
        EXPECT_TRUE(Cp932::encode(text).startsWith(petMail(old).left(petMail(old).indexOf("base64\r\n\r\n"))));
    }
}

// Records cut anywhere are read as far as they go; one too short for its
// tail is not rewritten.
TEST(PostPetPartAccess, ShortRecordsAreReadAsFarAsTheyGo) {
    const QByteArray full = petRecord();
    // The cuts fall on the edges of the fields: 30 ends before the name's length byte, 31 right
    // after it, 33 after the first character of the name, 36 after the sub-name's length byte, 40
    // after the k of kuma, 43 before the NUL, 121 before the tail's length byte, and 123 one byte
    // into the tail.
    const qsizetype cuts[] = {1, 20, 30, 31, 33, 36, 40, kKindEnd, kKindEnd + 1, kKindEnd + 78, kKindEnd + 80};
    for (const qsizetype cut : cuts) {
        const QByteArray mail = petMail(full.left(cut));
        QString text = Cp932::decode(mail);
        PostPetDataRecord record;
        record.Mode = 2;
        record.Boundary = QStringLiteral("PPB");
        record.TailText = QStringLiteral("new@x");
        MailBaseModule::PostPetPartAccess(QString(), text, record);
        // Up to 121 bytes the record has no length byte for the tail, so there is nothing to
        // replace and the mail has to come back byte for byte, even in Mode 2.
        if (cut <= kKindEnd + 78) {
            EXPECT_EQ(Cp932::encode(text), mail) << cut;
        }
        // The second reading takes the original mail and a fresh record, so its result does not
        // depend on the attempt to rewrite.
        PostPetDataRecord read;
        read.Boundary = QStringLiteral("PPB");
        QString again = Cp932::decode(mail);
        MailBaseModule::PostPetPartAccess(QString(), again, read);
        // A cut record may give the beginning of a text or none of it, but no foreign bytes. An
        // empty text passes, since every string starts with the empty one.
        EXPECT_TRUE(QStringLiteral("モモ").startsWith(read.NameText)) << cut;
        EXPECT_TRUE(QStringLiteral("kuma").startsWith(read.KindText)) << cut;
    }
}

// Column 10 holds the mailer and decides first, whatever its case and with or without a version
// after it: Outlook gives 0 even though a kind is set. For a PostPet mailer, the kind in column 8
// makes the difference between 1 and 2.
TEST(PostPetRowChk, KindOfRow) {
    const struct {
        const char* mailer;
        const char* kind;
        int expected;
    } cases[] = {{"postpet v2", "", 1}, {"PostPet", "kuma", 2}, {"Outlook", "kuma", 0}, {"", "", 0}};
    for (const auto& c : cases) {
        Table table;
        AllDEF::SetTableColumns(TableKinds::kMail, table);
        table.addRow(QString());
        table.setCell(1, 10, QString::fromLatin1(c.mailer));
        table.setCell(1, 8, QString::fromLatin1(c.kind));
        EXPECT_EQ(MailBaseModule::PostPetRowChk(table, 1), c.expected) << c.mailer;
    }
}

// PostPetDataChg takes the mailer and the boundary from the row, reads the source file, puts the
// given text in as the new tail, and both returns the mail and writes it to the last path.
TEST(PostPetDataChg, WritesTheRewrittenMail) {
    StationBoxes s;
    s.folder().put(QStringLiteral("src.eml"), petMail(petRecord()));
    Table table;
    AllDEF::SetTableColumns(TableKinds::kMail, table);
    table.addRow(QString());
    table.setCell(1, 10, QStringLiteral("PostPet"));
    // Column 11 has to hold the boundary of the mail in src.eml, or the pet part could not be
    // found there.
    table.setCell(1, 11, QStringLiteral("PPB"));
    const QString out = s.folder().file(QStringLiteral("out.eml"));
    const QString result = MailBaseModule::PostPetDataChg(table, 1, s.folder().file(QStringLiteral("src.eml")),
                                                          QStringLiteral("host.example"), QString(), out);
    ASSERT_FALSE(result.isEmpty());
    // The result is text, while the file holds the same mail as CP932 bytes, so it is encoded
    // before comparing.
    EXPECT_EQ(s.folder().get(QStringLiteral("out.eml")), Cp932::encode(result));
    PostPetDataRecord read;
    read.Boundary = QStringLiteral("PPB");
    QString text = result;
    MailBaseModule::PostPetPartAccess(QString(), text, read);
    EXPECT_EQ(read.TailText, QStringLiteral("host.example"));
    // Not a PostPet row: nothing at all.
    table.setCell(1, 10, QStringLiteral("Other"));
    EXPECT_TRUE(MailBaseModule::PostPetDataChg(table, 1, s.folder().file(QStringLiteral("src.eml")), QStringLiteral("x"),
                                               QString(), s.folder().file(QStringLiteral("none.eml")))
                    .isEmpty());
    // An empty result goes with no output file, so a caller does not find a half-made one.
    EXPECT_FALSE(QFile::exists(s.folder().file(QStringLiteral("none.eml"))));
}

// The cut before the blank line also drops the line break of the last header line, so last() gives
// a real line and not an empty one.
QStringList headerLines(const QString& reply) {
    return reply.left(reply.indexOf(QStringLiteral("\r\n\r\n"))).split(QStringLiteral("\r\n"));
}

// The sender and the receiver change places in the reply. Besides its text the call hands out
// fields, where 0 is the new id, 2 the finished From line and 4 the subject in readable form.
TEST(PostPetReplyBuild, AddressesBackWithTheDiaryTitleAndTheNotice) {
    StationBoxes s;
    s.folder().put(QStringLiteral("p.eml"), petMail(petRecord()));
    QString reply;
    QStringList fields;
    ASSERT_EQ(MailModule::PostPetReplyBuild(s.folder().file(QStringLiteral("p.eml")), QStringLiteral("PPB"), reply,
                                            fields),
              -1);
    const QStringList header = headerLines(reply);
    ASSERT_GE(header.size(), 4);
    EXPECT_EQ(header[0], QStringLiteral("Message-Id: <") + fields[0] + QStringLiteral("@example.jp>"));
    // An id is 14 digits of date and time plus a three-digit number, 17 characters in all.
    EXPECT_EQ(fields[0].size(), 17);
    EXPECT_EQ(header[1], QStringLiteral("From: hanako@example.jp"));
    EXPECT_EQ(header[2], QStringLiteral("To: taro@example.jp"));
    // The header carries the title as an encoded MIME word, whereas fields[4] keeps it decoded.
    EXPECT_TRUE(header.contains(QStringLiteral("Subject: ") + MsgString::MimeWordEnc(QStringLiteral("ひみつ日記（自動返信）"))));
    EXPECT_EQ(header.last(), QStringLiteral("X-PostPet-Message: 1"));
    EXPECT_EQ(fields[4], QStringLiteral("ひみつ日記（自動返信）"));
    // The notice in place of the text; the pet part unchanged.
    EXPECT_FALSE(reply.contains(QStringLiteral("hello text")));
    EXPECT_TRUE(reply.contains(QStringLiteral("charset=ISO-2022-JP\r\n\r\n") +
                               MsgString::JisTextChg(QStringLiteral("このメールは自動返信です。")) + QStringLiteral("\r\n") +
                               MsgString::JisTextChg(QStringLiteral("後で削除してください！")) +
                               QStringLiteral("\r\n\r\n--PPB\r\n")));
    EXPECT_EQ(recordIn(Cp932::encode(reply)), petRecord());
    // A source that cannot be read gives 0, against -1 for a reply that was built.
    EXPECT_EQ(MailModule::PostPetReplyBuild(s.folder().file(QStringLiteral("missing")), QStringLiteral("PPB"), reply,
                                            fields),
              0);
}

TEST(PostPetReplyBuild, ReplyToBeforeToIsTheLineTurnedIntoFrom) {
    StationBoxes s;
    // petMail puts the extra header between From and To, so Reply-To is met before To.
    s.folder().put(QStringLiteral("p.eml"), petMail(petRecord(), "Subject: x\r\n", "Reply-To: back@example.jp\r\n"));
    QString reply;
    QStringList fields;
    MailModule::PostPetReplyBuild(s.folder().file(QStringLiteral("p.eml")), QStringLiteral("PPB"), reply, fields);
    // The field keeps its line break, so it is a complete header line. The To line still names
    // hanako here, unlike in a mail without Reply-To.
    EXPECT_EQ(fields[2], QStringLiteral("From: back@example.jp\r\n"));
    EXPECT_TRUE(headerLines(reply).contains(QStringLiteral("To: hanako@example.jp")));
}

// Registered into the send box, a PostPet mail gets one reply in the receive box.
TEST(PostPetAutoReply, OneReplyPerMail) {
    StationBoxes s;
    s.folder().put(QStringLiteral("in/p.eml"), petMail(petRecord()));
    MailRegistRecord record;
    std::int32_t answer = 11;
    ASSERT_EQ(MailModule::MailFileRegist(s.box(2), 2, record, s.folder().file(QStringLiteral("in/p.eml")), -1, -1, -1,
                                         QString(), answer),
              -1);
    EXPECT_EQ(record.PostPetFlag, 1);
    // HeaderText runs to the closing boundary here, so it carries the whole mail and not just its
    // header.
    EXPECT_TRUE(record.HeaderText.endsWith(QStringLiteral("--PPB--\r\n")));
    EXPECT_EQ(s.box(2).cell(1, 7), QStringLiteral("モモ(sub)"));
    EXPECT_EQ(s.box(2).cell(1, 8), QStringLiteral("kuma"));
    EXPECT_EQ(s.box(2).cell(1, 14), QStringLiteral("未P"));

    // The registration was handed only the send box's table, yet the row of the reply appears in
    // the table of the receive box.
    ASSERT_EQ(s.box(0).rowCount(), 1);
    // Column 9 is both the id of the row and the name of the mail's file in the box folder.
    const QString id = s.box(0).cell(1, 9);
    EXPECT_EQ(id.size(), 17);
    EXPECT_EQ(s.box(0).cell(1, 0), QStringLiteral("ひみつ日記（自動返信）"));
    EXPECT_EQ(s.box(0).cell(1, 2), QStringLiteral("hanako@example.jp"));
    EXPECT_EQ(s.box(0).cell(1, 3), QStringLiteral("taro@example.jp"));
    EXPECT_EQ(s.box(0).cell(1, 23), QStringLiteral(" 0"));
    QFile reply(MailBoxPath(0) + id);
    ASSERT_TRUE(reply.open(QIODevice::ReadOnly));
    // The size cell is padded with blanks, so it is trimmed before it is compared with the file's
    // size.
    EXPECT_EQ(s.box(0).cell(1, 6).trimmed(), QString::number(reply.size()));
    QString line;
    ASSERT_TRUE(TableFile::RowLine(s.box(0), 1, line));
    EXPECT_EQ(s.folder().get(QStringLiteral("受信/RecvMail.inf")), Cp932::encode(line));

    // Over all rows again: the answered row has its mark.
    MailModule::PostPetAutoReply(2, s.box(2), 0);
    EXPECT_EQ(s.box(0).rowCount(), 1);
    // A row beyond the table does nothing.
    MailModule::PostPetAutoReply(2, s.box(2), 5);
    EXPECT_EQ(s.box(0).rowCount(), 1);
}

TEST(PostPetAutoReply, DiariesGetNoReply) {
    StationBoxes s;
    const QByteArray subject = "Subject: " + MsgString::MimeWordEncBytes(QStringLiteral("ひみつ日記")) + "\r\n";
    s.folder().put(QStringLiteral("in/p.eml"), petMail(petRecord(), subject));
    MailRegistRecord record;
    std::int32_t answer = 11;
    ASSERT_EQ(MailModule::MailFileRegist(s.box(2), 2, record, s.folder().file(QStringLiteral("in/p.eml")), -1, -1, -1,
                                         QString(), answer),
              -1);
    // The diary title alone gives 16 when the last argument is 0, and the registration has filed
    // no reply for such a mail.
    EXPECT_EQ(MailModule::PetDiaryChk(s.box(2), 1, 0), 16);
    EXPECT_EQ(s.box(0).rowCount(), 0);
}

// Every id of the next seconds lies as a file in the sent box: the reply
// draws until its name is free in every box.
TEST(PostPetReplyBuild, NewIdsAvoidFilesInEveryBox) {
    StationBoxes s;
    s.folder().put(QStringLiteral("p.eml"), petMail(petRecord()));
    // The clock is read once, so the three stamps are consecutive seconds with no gap between
    // them.
    const QDateTime now = QDateTime::currentDateTime();
    QSet<QString> taken;
    for (int second = 0; second < 3; ++second) {
        const QString stamp = now.addSecs(second).toString(QStringLiteral("yyyyMMddHHmmss"));
        for (int n = 0; n < 1000; ++n) {
            // The number is padded to three digits, so 7 becomes 007 and the name has the same 17
            // characters as an id that is drawn.
            const QString id = stamp + QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
            // Opening for writing creates an empty file. Box 3 is not where a reply goes, so a
            // check of the receive box alone would miss these names.
            QFile(MailBoxPath(3) + id).open(QIODevice::WriteOnly);
            taken.insert(id);
        }
    }
    QString reply;
    QStringList fields;
    ASSERT_EQ(MailModule::PostPetReplyBuild(s.folder().file(QStringLiteral("p.eml")), QStringLiteral("PPB"), reply,
                                            fields),
              -1);
    EXPECT_EQ(fields[0].size(), 17);
    EXPECT_FALSE(taken.contains(fields[0]));
}

// 33 is 32 + 1. The ordinary subject gives 1 with the same last argument, so the 32 comes from the
// title of the automatic reply; the plain diary title gives 16 instead.
TEST(PetDiaryChk, Flags) {
    Table table;
    AllDEF::SetTableColumns(TableKinds::kMail, table);
    table.addRow(QStringLiteral("ひみつ日記（自動返信）"));
    table.addRow(QStringLiteral("普通の件名"));
    EXPECT_EQ(MailModule::PetDiaryChk(table, 1, 1), 33);
    EXPECT_EQ(MailModule::PetDiaryChk(table, 2, 1), 1);
}

}  // namespace
