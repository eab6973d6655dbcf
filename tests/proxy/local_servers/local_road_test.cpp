// The serving half of the station's road with the real programs: KivoMail
// and KivoSock in a station folder of the test's own, mails in 受信 with
// their rows, and family members' clients (Python's poplib and smtplib,
// fetchmail) on the local servers. Each client must see exactly its
// member's mails as they are stored; deletions and sign-offs move and
// rewrite the member's rows and files; mail handed in lands in 送信 with its row and
// its recipients. Bad clients must not keep the others from being served.
#include "tests/proxy/local_servers/local_road_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace kivotest::LocalRoad;

class LocalRoadTest : public kivotest::LocalRoadStation {};

TEST_F(LocalRoadTest, EachMemberGetsExactlyItsMailsAndDeletionsMoveThem) {
    ASSERT_FALSE(forTaro.isEmpty());
    QTemporaryDir taroOut, jiroOut;
    // jiro first, deleting nothing: his list is jiro's own mail, his master's
    // correspondents without pets and the account's mail without a user.
    EXPECT_EQ(fetch("jiro", "jiro-1", jiroOut), Sorted({forJiro, forTaro, forAll}));
    // taro deletes the mail he opened.
    EXPECT_EQ(fetch("taro", "Taro-Pass", taroOut, {forTaro}), Sorted({forJiro, forTaro, forAll}));
    for (const QString& msid : {forJiro, forAll}) {
        EXPECT_EQ(read(taroOut.filePath(msid)), stored(QStringLiteral("受信"), msid)) << "RETR gives the stored bytes";
        EXPECT_EQ(read(taroOut.filePath(msid + ".size")).toLongLong(), stored(QStringLiteral("受信"), msid).size());
    }
    EXPECT_EQ(read(taroOut.filePath(forTaro)), stored(QStringLiteral("受信済"), forTaro));
    EXPECT_TRUE(QFile::exists(MailBoxPath(1) + forTaro));
    EXPECT_FALSE(QFile::exists(MailBoxPath(0) + forTaro));
    EXPECT_EQ(Sorted(IndexIds(0)), Sorted({forJiro, forAll, forHanako})) << "RecvMail.inf is rewritten at the sign-off";
    EXPECT_EQ(IndexIds(1), QStringList{forTaro});
    EXPECT_TRUE(QDir(EngineWorkFolder()).entryList(QDir::Files).isEmpty()) << "no served copy is left";

    // hanako's PostPet client is fetchmail; it deletes what it fetched.
    if (fetchmailPath().isEmpty()) GTEST_SKIP() << "fetchmail is not installed";
    QTemporaryDir work;
    const QString out = work.filePath("fetched");
    fetchmail("hanako", "Hana-Pass", work, out);
    const QByteArray fetched = read(out);
    QByteArray expected = stored(QStringLiteral("受信済"), forHanako);
    EXPECT_FALSE(expected.isEmpty()) << "hanako's mail was not moved to 受信済";
    expected.replace("\r\n", "\n");
    EXPECT_TRUE(fetched.endsWith(expected) || fetched.endsWith(stored(QStringLiteral("受信済"), forHanako)))
        << fetched.toStdString();
    EXPECT_FALSE(fetched.contains("friend1@example.org")) << "hanako sees no one else's mail";
    EXPECT_EQ(Sorted(IndexIds(0)), Sorted({forJiro, forAll}));
    // Her next check finds nothing new: each mail came once.
    fetchmail("hanako", "Hana-Pass", work, out);
    EXPECT_EQ(read(out), fetched);
}

TEST_F(LocalRoadTest, MailHandedInLandsInTheSendBoxWithItsRowAndRecipients) {
    QTemporaryDir work;
    const QByteArray mail = "From: Taro <taro@example.jp>\r\nTo: friend2@example.org\r\nBcc: secret@example.net\r\n"
                            "Subject: dinner\r\nMessage-Id: <local-1@example.jp>\r\n"
                            "Date: Mon, 14 Dec 2026 18:00:00 +0900\r\n\r\nSeven?\r\n.\r\n..two dots\r\n";
    QFile file(work.filePath("mail.eml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(mail);
    file.close();
    EXPECT_EQ(client({"send", QString::number(smtpPort), "taro@example.jp", file.fileName(), "friend2@example.org",
                      "secret@example.net"}),
              "sent 0 refused");
    const QStringList sendRows = IndexIdsOnce(2, 1);
    ASSERT_EQ(sendRows.size(), 1);
    QByteArray withoutBcc = mail;
    withoutBcc.replace("Bcc: secret@example.net\r\n", "");
    EXPECT_EQ(stored(QStringLiteral("送信"), sendRows[0]), withoutBcc);
    EXPECT_EQ(stored(QStringLiteral("送信"), sendRows[0] + ".rcpt"), "friend2@example.org\r\nsecret@example.net\r\n");
    EXPECT_EQ(MailFiles(2), Sorted({sendRows[0], sendRows[0] + ".rcpt"}));

    // A note to oneself goes to the receive box.
    QFile note(work.filePath("note.eml"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("From: taro@example.jp\r\nTo: taro@example.jp\r\nSubject: note\r\n\r\nmilk\r\n");
    note.close();
    client({"send", QString::number(smtpPort), "taro@example.jp", note.fileName(), "taro@example.jp"});
    EXPECT_EQ(IndexIdsOnce(0, 5).size(), 5);
    EXPECT_EQ(IndexIds(2).size(), 1);
}

TEST_F(LocalRoadTest, BadClientsDoNotKeepTheOthersFromBeingServed) {
    client({"garbage", QString::number(pop3Port)});
    client({"garbage", QString::number(smtpPort)});
    // Wrong passwords slow down the logins of their name only (0, 2, 4 s).
    EXPECT_EQ(client({"wrong", QString::number(pop3Port), "taro", "3"}, 60000), "refused 3");
    client({"middata", QString::number(smtpPort), "taro@example.jp", "friend2@example.org"});
    // The station still serves, and the cut mail left nothing behind.
    QTemporaryDir jiroOut;
    EXPECT_EQ(fetch("jiro", "jiro-1", jiroOut), Sorted({forJiro, forTaro, forAll}));
    EXPECT_TRUE(EventWait::until([] { return MailFiles(2).isEmpty(); }, 40000)) << MailFiles(2).join(' ').toStdString();
    EXPECT_TRUE(IndexIds(2).isEmpty());
    EXPECT_TRUE(main.running());
}

TEST_F(LocalRoadTest, AClientsDeletionTakesEffectOnlyAtItsQuit) {
    ASSERT_FALSE(forTaro.isEmpty());
    const QStringList inbox = Sorted(IndexIds(0));
    // Taken back with RSET, or left behind by a client that drops the
    // connection: the mail stays where it is, row and file.
    for (const QString& then : {QStringLiteral("rset"), QStringLiteral("drop")}) {
        EXPECT_TRUE(client({"dele-then", QString::number(pop3Port), "taro", "Taro-Pass", forTaro, then})
                        .startsWith("+OK"));
        EXPECT_TRUE(QFile::exists(MailBoxPath(0) + forTaro)) << then.toStdString();
        EXPECT_FALSE(QFile::exists(MailBoxPath(1) + forTaro)) << then.toStdString();
        EXPECT_EQ(Sorted(IndexIds(0)), inbox) << then.toStdString();
        EXPECT_TRUE(IndexIds(1).isEmpty()) << then.toStdString();
    }
    // Deleted and signed off: now it moves.
    QTemporaryDir taroOut;
    fetch("taro", "Taro-Pass", taroOut, {forTaro});
    EXPECT_TRUE(QFile::exists(MailBoxPath(1) + forTaro));
    EXPECT_FALSE(QFile::exists(MailBoxPath(0) + forTaro));
    EXPECT_EQ(IndexIds(1), QStringList{forTaro});
}

TEST_F(LocalRoadTest, AClientCannotWriteIntoTheChannelsFields) {
    // Hanako's mail waits in the send box.
    QTemporaryDir work;
    QFile file(work.filePath("queued.eml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("From: hanako@example.jp\r\nTo: friend1@example.org\r\nSubject: queued\r\n\r\nmine\r\n");
    file.close();
    client({"send", QString::number(smtpPort), "hanako@example.jp", file.fileName(), "friend1@example.org"});
    const QStringList queued = IndexIdsOnce(2, 1);
    ASSERT_EQ(queued.size(), 1);
    const QByteArray mail = stored(QStringLiteral("送信"), queued[0]);
    const QByteArray recipients = stored(QStringLiteral("送信"), queued[0] + ".rcpt");
    ASSERT_FALSE(mail.isEmpty());

    // A TAB in MAIL FROM would name her mail as the one handed in.
    const QStringList smtp = client({"raw", QString::number(smtpPort), "HELO me",
                                     "MAIL FROM:<taro@example.jp\\t" + MailBoxPath(2) + queued[0] + ">",
                                     "RCPT TO:<friend2@example.org>", "DATA", "=From: taro@example.jp",
                                     "=To: friend2@example.org", "=", "=x", "."})
                                 .split('\n');
    ASSERT_GE(smtp.size(), 2);
    EXPECT_EQ(smtp[1], "501 Syntax error in parameters or arguments");
    EXPECT_EQ(IndexIds(2), queued);
    EXPECT_EQ(stored(QStringLiteral("送信"), queued[0]), mail);
    EXPECT_EQ(stored(QStringLiteral("送信"), queued[0] + ".rcpt"), recipients);

    // A TAB in APOP would put a captured stamp and digest in place of the
    // session's stamp.
    const QString oldStamp = QStringLiteral("<1.2@localhost>");
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash((oldStamp + "Taro-Pass").toLatin1(), QCryptographicHash::Md5).toHex());
    EXPECT_EQ(client({"raw", QString::number(pop3Port), "APOP taro\\t" + oldStamp + "\\t" + digest}),
              "-ERR invalid character in argument");
    // A true APOP login still works.
    EXPECT_EQ(client({"apop", QString::number(pop3Port), "taro", "Taro-Pass"}).left(3), "(3,");
}

}  // namespace
