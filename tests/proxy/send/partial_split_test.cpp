// Large mail staged as message/partial parts: the number of parts, the part
// rows and files, the headers of each part and the body cut between them.
#include "foundation/channel/sent_marks.h"
#include "foundation/files/program_folder.h"
#include "foundation/tables/folder_layout.h"
#include "proxy/send/partial_split.h"
#include "tests/proxy/send/send_fixture.h"

#include <QMap>

namespace {

using PartialSplit::PartCount;
using PartialSplit::Settings;

// The expected counts follow from whole kilobytes divided, without remainder, by the part size
// less 0.5, plus one. Halves round to the even number, so 1024 stays 1024 (from 1023.5) while 1023
// becomes 1022 (from 1022.5). A mail under the part size, or a switch or size of zero or less,
// gives one part.
TEST(PartialSplitCount, FollowsTheRoundedKilobytesAndPartSize) {
    struct Case {
        qint64 bytes;
        Settings settings;
        int parts;
    } cases[] = {
        {2097152, {1, 1024}, 3},  // 2048 \ 1024 + 1
        {2094080, {1, 1023}, 3},  // 2045 \ 1022 + 1
        {1048575, {1, 1024}, 1},  // under the part size
        {1048576, {1, 1024}, 2},  // exactly the part size is split
        {2097152, {0, 1024}, 1},  // splitting off
        {2097152, {1, 0}, 1},
        {2097152, {1, -5}, 1},
        {4096, {1, 1}, 5},        // 1 - 0.5 rounds to 0: the divisor is taken as 1
        {4096, {1, 0.5f}, 5},
    };
    // These byte counts lie below 2^24, so float holds them exactly and 1048575 bytes stay just
    // under 1024 KB.
    for (const Case& c : cases)
        EXPECT_EQ(PartCount(float(c.bytes) / 1024.0f, c.settings), c.parts) << c.bytes << " " << c.settings.sizeKB;
}

class PartialSplitTest : public kivotest::SendStation {
protected:
    // A mail of exactly `size` bytes: the header, then lines of 76 characters.
    static QByteArray MailOfSize(qint64 size, const QByteArray& header) {
        // The header must end with its own CRLF; the one added here makes the blank line before
        // the body.
        QByteArray mail = header + "\r\n";
        QByteArray line(76, 'x');
        line += "\r\n";
        int n = 0;
        while (mail.size() + line.size() <= size) {
            // The first letter runs from a to z and round again, so a line lost or swapped at a
            // cut shows when the bodies are compared.
            line[0] = char('a' + n++ % 26);
            mail += line;
        }
        // Fewer than 78 bytes are left here. For 3000 bytes with a 26-byte header, 28 + 38 * 78 =
        // 2992, so six z and a CRLF fill the last 8. The size is exact only when at least two
        // bytes are left.
        mail += QByteArray(size - mail.size() - 2, 'z') + "\r\n";
        return mail;
    }
    static QByteArray BodyOf(const QByteArray& mail) { return mail.mid(mail.indexOf("\r\n\r\n") + 4); }

    Table staging;
};

// From, To and Date are expected in the outer header of each part, the other fields only inside
// part 1. The folded Content-Type checks that a continuation line moves with its field.
const QByteArray kHeader =
    "From: taro@example.jp\r\nTo: jiro@example.com\r\nMessage-Id: <orig@example.jp>\r\n"
    "Subject: big\r\nMIME-Version: 1.0\r\nContent-Type: text/plain;\r\n charset=us-ascii\r\n"
    "Date: Mon, 14 Dec 2026 10:00:00 +0900\r\n";

TEST_F(PartialSplitTest, ABigMailBecomesThreePartsThatJoinAgain) {
    const QByteArray mail = MailOfSize(2097152, kHeader);
    ASSERT_EQ(mail.size(), 2097152);
    const int row = putSendMail("M", mail, "big");
    AllDEF::SetTableColumns(TableKinds::kMail, staging);
    EXPECT_EQ(SendRun::SMTPPartialMailChk(staging, MailBoxes::kSend, row, "example.jp", {1, 1024}), 3);

    QByteArray joined;
    for (int n = 1; n <= 3; ++n) {
        const QString msid = "M-00" + QString::number(n);
        EXPECT_EQ(staging.cell(n, MailRow::kMessageId), msid);
        EXPECT_EQ(staging.cell(n, MailRow::kTitle), "big(" + QString::number(n) + "/3)");
        // Columns 17 to 19 repeat what the part's message/partial header says: the id common to
        // the parts, the part's number and the total.
        EXPECT_EQ(staging.cell(n, 17), "M@example.jp");
        EXPECT_EQ(staging.cell(n, 18), QString::number(n));
        EXPECT_EQ(staging.cell(n, 19), "3");
        QFile f(WorkFolder() + msid);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << msid.toStdString();
        const QByteArray part = f.readAll();
        // A part ends at a line's end, so it may pass the part size by less than one 78-byte line
        // and its header counts towards the size. The last part takes whatever is left and has no
        // size to check.
        if (n < 3) {
            EXPECT_GE(part.size() + 1, 1024 * 1024);
            EXPECT_LT(part.size(), 1024 * 1024 + 80);
        }
        // Compared byte for byte, so field order, letter case and the indent of the folded line
        // all matter. The blank line is left out because part 1 has its inner header after it.
        const QByteArray outer =
            "Message-Id: <" + msid.toLatin1() + "@example.jp>\r\n"
            "From: taro@example.jp\r\nTo: jiro@example.com\r\nDate: Mon, 14 Dec 2026 10:00:00 +0900\r\n"
            "Subject: big(" + QByteArray::number(n) + "/3)\r\nMIME-Version: 1.0\r\n"
            "Content-type: message/partial; id=\"M@example.jp\";\r\n"
            "              number=" + QByteArray::number(n) + "; total=3\r\n";
        ASSERT_TRUE(part.startsWith(outer)) << part.left(600).constData();
        QByteArray body = part.mid(outer.size());
        if (n == 1) {
            const QByteArray inner = "\r\nMessage-Id: <orig@example.jp>\r\nSubject: big\r\nMIME-Version: 1.0\r\n"
                                     "Content-Type: text/plain;\r\n charset=us-ascii\r\n";
            ASSERT_TRUE(body.startsWith(inner));
            body = body.mid(inner.size());
        }
        // In part 1 this blank line closes the inner header, in the others the outer one. It
        // belongs to no body and must go before joining.
        ASSERT_TRUE(body.startsWith("\r\n"));
        joined += body.mid(2);
    }
    EXPECT_TRUE(joined == BodyOf(mail));
    // The mail itself stays in the send box.
    EXPECT_TRUE(QFile::exists(MailBoxPath(MailBoxes::kSend) + "M"));
}

// Parts 1 and 3 of a mail taken (their marks stand): a later staging cuts
// the mail as it was cut then and stages only the others, the same rows and
// files, whatever the settings and the account's domain say since; with no
// part taken the settings of now hold.
TEST_F(PartialSplitTest, AMailSomeOfWhosePartsWentGoesOnAsItWasCut) {
    const int row = putSendMail("P", MailOfSize(40000, kHeader), "p");
    // Stages the same mail afresh and returns what was written. Rows are cleared first, so the map
    // holds this staging's parts only.
    const auto stage = [&](const QString& domain, Settings settings) {
        staging.clearRows();
        AllDEF::SetTableColumns(TableKinds::kMail, staging);
        SendRun::SMTPPartialMailChk(staging, MailBoxes::kSend, row, domain, settings);
        QMap<QString, QByteArray> parts;  // part MSID -> its file
        for (int r = 1; r <= staging.rowCount(); ++r) {
            QFile f(WorkFolder() + staging.cell(r, MailRow::kMessageId));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            parts[staging.cell(r, MailRow::kMessageId)] = f.readAll();
            // Without this, a part that a later staging failed to write could be read from the
            // file of an earlier one.
            QFile::remove(f.fileName());
        }
        return parts;
    };
    const QMap<QString, QByteArray> first = stage("example.jp", {1, 8});
    ASSERT_EQ(first.size(), 5);
    const QString marks = SentMarks::FolderIn(ProgramFolder());
    ASSERT_TRUE(SentMarks::Put(marks, "P-001", "0001"));
    ASSERT_TRUE(SentMarks::Put(marks, "P-003", "0001"));

    // Taken alone, these settings would give 5, 1, 10 and 5 parts; the marks must hold the cut at
    // five in each case.
    struct Case {
        const char* name;
        const char* domain;
        Settings settings;
    } cases[] = {{"the same settings", "example.jp", {1, 8}},
                 {"splitting off", "example.jp", {0, 8}},
                 {"another part size", "example.jp", {1, 4}},
                 {"another domain", "other.jp", {1, 8}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QMap<QString, QByteArray> again = stage(c.domain, c.settings);
        // QMap keeps its keys sorted, so the list can be compared in part order.
        EXPECT_EQ(again.keys(), (QStringList{"P-002", "P-004", "P-005"}));
        for (auto it = again.cbegin(); it != again.cend(); ++it)
            EXPECT_TRUE(it.value() == first.value(it.key())) << it.key().toStdString();
        // Parts already taken get no row: row 1 is part 2 and row 3 is part 5, still numbered out
        // of five.
        EXPECT_EQ(staging.cell(1, MailRow::kTitle), "p(2/5)");
        EXPECT_EQ(staging.cell(1, MailRow::kPartId), "P@example.jp");
        EXPECT_EQ(staging.cell(3, MailRow::kPartTotal), "5");
    }

    ASSERT_TRUE(SentMarks::Remove(marks, "P-001"));
    ASSERT_TRUE(SentMarks::Remove(marks, "P-003"));
    EXPECT_EQ(stage("example.jp", {1, 4}).size(), 10);
}

TEST_F(PartialSplitTest, AMailUnderThePartSizeIsStagedAsItIs) {
    const int row = putSendMail("S", MailOfSize(1048575, kHeader), "small");
    AllDEF::SetTableColumns(TableKinds::kMail, staging);
    // One byte short of 1024 KB: the mail still gets its row, under its own id and with no number
    // added to the title.
    EXPECT_EQ(SendRun::SMTPPartialMailChk(staging, MailBoxes::kSend, row, "example.jp", {1, 1024}), 1);
    EXPECT_EQ(staging.cell(1, MailRow::kMessageId), "S");
    EXPECT_EQ(staging.cell(1, MailRow::kTitle), "small");
    EXPECT_FALSE(QFile::exists(WorkFolder() + "S-001"));
}

TEST_F(PartialSplitTest, WithoutMimeVersionNoPartCarriesIt) {
    const int row = putSendMail("V", MailOfSize(3000, "From: a@b.jp\r\nSubject: s\r\n"), "s");
    AllDEF::SetTableColumns(TableKinds::kMail, staging);
    EXPECT_EQ(SendRun::SMTPPartialMailChk(staging, MailBoxes::kSend, row, "b.jp", {1, 2}), 2);
    for (int n = 1; n <= 2; ++n) {
        QFile f(WorkFolder() + "V-00" + QString::number(n));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_FALSE(f.readAll().contains("MIME-Version")) << n;
    }
}

TEST_F(PartialSplitTest, ASourceThatRunsOutLeavesLaterPartsEmpty) {
    // The row claims more than the file holds.
    const int row = putSendMail("R", "Subject: r\r\n\r\nshort\r\n", "r");
    // The part count comes from this cell, not from the 21 bytes of the file: 4 KB at a divisor of
    // 1 gives 5 parts. The text carries a thousands comma, which must be read as part of the
    // number.
    station.box(MailBoxes::kSend).setCell(row, MailRow::kSize, "4,096");
    AllDEF::SetTableColumns(TableKinds::kMail, staging);
    EXPECT_EQ(SendRun::SMTPPartialMailChk(staging, MailBoxes::kSend, row, "d.jp", {1, 1}), 5);
    QFile last(WorkFolder() + "R-005");
    ASSERT_TRUE(last.open(QIODevice::ReadOnly));
    // An empty part still has its full header and closing blank line, so the total named in the
    // other parts stays true.
    EXPECT_TRUE(last.readAll().endsWith("number=5; total=5\r\n\r\n"));
}

}  // namespace
