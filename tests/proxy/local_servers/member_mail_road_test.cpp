// A family member's mail through the station's own handling, with the real
// KivoMail and KivoSock: a mail the member's client handed in waits in 送信
// across a restart without the station taking its envelope for a mail
// without its row, and a photo that came in message/partial parts for the
// member's account is served to the member's client once joined.
#include "foundation/channel/qor_module.h"
#include "tests/proxy/local_servers/local_road_fixture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <csignal>
#include <cstdio>

namespace {

using namespace kivotest::LocalRoad;

// What a provider's client sent as two message/partial parts: a photo.
const QByteArray kPhotoId = "photo.7@example.net";

QByteArray PhotoBody() {
    const QByteArray photo = QByteArray::fromHex("ffd8ffe000104a464946") + QByteArray(3000, '\x5a');
    QByteArray base64;
    const QByteArray all = photo.toBase64();
    for (qsizetype at = 0; at < all.size(); at += 76) base64 += all.mid(at, 76) + "\r\n";
    return "--p\r\nContent-Type: image/jpeg; name=\"photo.jpg\"\r\nContent-Transfer-Encoding: base64\r\n\r\n" + base64 +
           "--p--\r\n";
}

QByteArray PhotoPart(int number) {
    const QByteArray body = PhotoBody();
    const qsizetype half = body.indexOf("\r\n", body.size() / 2) + 2;
    QByteArray part = "From: grandpa@example.net\r\nTo: taro@example.jp\r\nSubject: photo (" +
                      QByteArray::number(number) + "/2)\r\nMessage-ID: <part" + QByteArray::number(number) + "." +
                      kPhotoId + ">\r\nDate: Sun, 13 Dec 2026 08:00:00 +0900\r\nMIME-Version: 1.0\r\n"
                      "Content-Type: message/partial; id=\"" + kPhotoId + "\"; number=" + QByteArray::number(number) +
                      "; total=2\r\n\r\n";
    if (number == 1)
        part += "Message-ID: <" + kPhotoId + ">\r\nSubject: photo\r\nMIME-Version: 1.0\r\n"
                "Content-Type: multipart/mixed; boundary=\"p\"\r\n\r\n" + body.left(half);
    else
        part += body.mid(half);
    return part;
}

class MemberMailRoad : public kivotest::LocalRoadStation {
protected:
    MemberMailRoad() { keepMainErrors = true; }
    void moreMail() override {
        // Filed by a receive run for the account taro and jiro share: no
        // user owns the sender.
        for (int n = 1; n <= 2; ++n)
            parts << receiveBytes(PhotoPart(n), QString(), QString(), QStringLiteral("P%1").arg(n));
    }
    void TearDown() override {
        if (HasFailure()) std::fprintf(stderr, "%s\n", main.standardError().toUtf8().constData());
        if (handHeld) QOR_Module::ChannelClose(kHandSlot);
        LocalRoadStation::TearDown();
    }

    // The family's hand on the channel, as the pop-up asks for the join.
    bool tell(const QString& line) {
        if (!handHeld) handHeld = QOR_Module::ChannelCreate() && QOR_Module::ChannelUseSet(kHandSlot, &hand);
        return handHeld && QOR_Module::ChannelDataSet(kHandSlot, line, SlotMain);
    }
    static QString CellOf(int box, const QString& msid, int column) {
        Table table;
        AllDEF::SetTableColumns(TableKinds::kMail, table);
        LVBaseModule::LoadTableFile(table, TableFileName(box), 100, 0);
        for (int row = 1; row <= table.rowCount(); ++row)
            if (table.cell(row, MailRow::kMessageId) == msid) return table.cell(row, column);
        return QStringLiteral("<no row>");
    }

    static constexpr int kHandSlot = 6;
    QStringList parts;
    KivoMapWindow hand;
    bool handHeld = false;
};

// A member's mail waits in 送信 with its envelope beside it; the station
// ends cleanly and starts again: it finds no mail without its row, and the
// mail, its envelope and its row are as they were.
TEST_F(MemberMailRoad, AWaitingHandedInMailIsNoDamageAtTheNextStart) {
    const QString damage = QStringLiteral("一覧にないメールファイル");
    QTemporaryDir work;
    QFile file(work.filePath("mail.eml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("From: taro@example.jp\r\nTo: friend2@example.org\r\nSubject: later\r\n\r\nwaiting\r\n");
    file.close();
    ASSERT_EQ(client({"send", QString::number(smtpPort), "taro@example.jp", file.fileName(), "friend2@example.org",
                      "secret@example.net"}),
              "sent 0 refused");
    const QStringList waiting = IndexIdsOnce(2, 1);
    ASSERT_EQ(waiting.size(), 1);
    ASSERT_EQ(MailFiles(2), Sorted({waiting[0], waiting[0] + ".rcpt"}));

    ::kill(pid_t(main.processId()), SIGTERM);
    ASSERT_TRUE(main.waitForExit(30000));
    ASSERT_EQ(main.exitCode(), 0);
    ASSERT_TRUE(EventWait::until([] { return KivoMapActiveChk(SlotSock) == 0; }, 15000));
    ASSERT_TRUE(main.start("KivoMail"));
    // The boxes are checked before the local servers start.
    ASSERT_TRUE(EventWait::until(
        [&] {
            return kivotest::Greeting(smtpPort).startsWith("220") && kivotest::Greeting(pop3Port).startsWith("+OK");
        },
        kivotest::kRoadWaitMs));

    EXPECT_FALSE(main.standardError().contains(damage)) << main.standardError().toStdString();
    EXPECT_EQ(IndexIds(2), waiting);
    EXPECT_EQ(MailFiles(2), Sorted({waiting[0], waiting[0] + ".rcpt"}));
    EXPECT_EQ(stored(QStringLiteral("送信"), waiting[0] + ".rcpt"), "friend2@example.org\r\nsecret@example.net\r\n");
}

// The family joins the photo (the pop-up's 結合) and lets the parts go: the
// joined mail is the account's, as its parts were, and taro's own client
// gets it once, in place of the parts.
TEST_F(MemberMailRoad, AJoinedPhotoIsServedToTheMembersClient) {
    ASSERT_EQ(parts.size(), 2);
    ASSERT_FALSE(parts.contains(QString()));
    const QStringList before = IndexIds(0);
    ASSERT_TRUE(tell(QStringLiteral("Command\tREQ\t%1\tJOIN").arg(parts[0])));
    QString joined;
    ASSERT_TRUE(EventWait::until(
        [&] {
            const QStringList now = IndexIds(0);
            for (const QString& id : now)
                if (!before.contains(id)) joined = id;
            // The parts wait in 削除予定.
            return !joined.isEmpty() && !now.contains(parts[0]) && !now.contains(parts[1]) &&
                   Sorted(IndexIds(5)) == Sorted(parts);
        },
        kivotest::kRoadWaitMs))
        << "not joined, or the parts did not go; 受信: " << IndexIds(0).join(' ').toStdString()
        << "; 削除予定: " << IndexIds(5).join(' ').toStdString();
    EXPECT_EQ(CellOf(0, joined, MailRow::kMasterAcountId), QStringLiteral("0001"));
    EXPECT_TRUE(stored(QStringLiteral("受信"), joined).contains("Content-Type: image/jpeg"));

    // Listed under its own UIDL, the client keeps it and deletes it: the
    // next session no longer lists it, and it is filed as read.
    QTemporaryDir taroOut;
    EXPECT_EQ(fetch("taro", "Taro-Pass", taroOut, {joined}), Sorted({forJiro, forTaro, forAll, joined}));
    EXPECT_EQ(read(taroOut.filePath(joined)), stored(QStringLiteral("受信済"), joined));
    QTemporaryDir taroAgain;
    EXPECT_EQ(fetch("taro", "Taro-Pass", taroAgain), Sorted({forJiro, forTaro, forAll}));
    EXPECT_EQ(CellOf(1, joined, MailRow::kMasterAcountId), QStringLiteral("0001"));
}

}  // namespace
