// The road out through the real engine to a real SMTP server: what the
// server receives is the composed mail byte for byte, each accepted mail
// moves to the sent box, and a refused or unsent one stays with its row.
#include "foundation/channel/sent_marks.h"
#include "foundation/files/file_notice_hook.h"
#include "foundation/files/program_folder.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table_file.h"
#include "proxy/send/partial_split.h"
#include "proxy/send/send_texts.h"
#include "tests/proxy/send/send_road_fixture.h"
#include "tests/proxy/send/station_join.h"
#include "tests/support/dovecot_server.h"
#include "tests/support/loopback_port.h"

#include <QTimer>

namespace {

using kivotest::SmtpPeer;

class SendRoad : public kivotest::SendRoadTest {};

const QByteArray kFirst =
    "Reply-To: old@example.com\r\nFrom: Taro <taro@example.jp>\r\nTo: a@example.com,\r\n"
    " b@example.com\r\nCc: c@example.com\r\nBcc: hidden@example.com\r\nSubject: first\r\n\r\nline\r\n.\r\n..two dots\r\n";
const QByteArray kFirstSent =
    "Reply-To: taro@example.jp\r\nFrom: \"Taro\" <taro@example.jp>\r\nTo: a@example.com,\r\n b@example.com\r\n"
    "Cc: c@example.com\r\nSubject: first\r\n\r\nline\r\n.\r\n..two dots\r\n";
const QByteArray kSecond = "From: taro@example.jp\nTo: d@example.com\nSubject: second\n\nbare LF\nends\n";
const QByteArray kSecondSent =
    "Reply-To: taro@example.jp\r\nFrom: taro@example.jp\r\nTo: d@example.com\r\nSubject: second\r\n\r\n"
    "bare LF\r\nends\r\n";

TEST_F(SendRoad, AcceptedMailsArriveAsComposedAndMoveToTheSentBox) {
    SmtpPeer peer("take");
    ASSERT_GT(peer.port(), 0);
    standardAccount(peer);
    putSendMail("AAAA", kFirst, "first", "a@example.com");
    putSendMail("BBBB", kSecond, "second", "d@example.com");
    ASSERT_TRUE(sendAndWait()) << transcript().toStdString();

    ASSERT_EQ(peer.received(), 2) << transcript().toStdString();
    EXPECT_EQ(peer.mail(1).toStdString(), kFirstSent.toStdString());
    EXPECT_EQ(peer.envelope(1), QStringList({"taro@example.jp", "a@example.com", "b@example.com", "c@example.com",
                                             "hidden@example.com"}));
    EXPECT_EQ(peer.mail(2).toStdString(), kSecondSent.toStdString());
    EXPECT_EQ(peer.envelope(2), QStringList({"taro@example.jp", "d@example.com"}));

    for (const QString msid : {"AAAA", "BBBB"}) {
        EXPECT_FALSE(inBox(MailBoxes::kSend, msid));
        EXPECT_TRUE(inBox(MailBoxes::kSent, msid));
        EXPECT_FALSE(QFile::exists(SendRun::SmtpBodyFile(msid)));
    }
    EXPECT_EQ(station.box(MailBoxes::kSend).rowCount(), 0);
    EXPECT_EQ(station.box(MailBoxes::kSent).rowCount(), 2);
    Table saved;
    AllDEF::SetTableColumns(TableKinds::kMail, saved);
    LVBaseModule::LoadTableFile(saved, TableFileName(MailBoxes::kSent), 100, 0);
    EXPECT_EQ(saved.rowCount(), 2);
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(SendRoad, ARefusedOrUnsentMailStaysInTheSendBox) {
    struct Case {
        const char* mode;
        int firstSent;        // the first mail (good recipient) was taken
        const char* refusal;  // the provider's reply, told below the error
    } cases[] = {{"rcpt550", 1, "550 5.1.1 no such user"},
                 {"rcpt451", 1, "451 4.3.0 try later"},
                 {"data554", 0, "554 5.7.1 rejected"},
                 {"drop", 0, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        SmtpPeer peer(c.mode);
        ASSERT_GT(peer.port(), 0);
        station.accounts().clearRows();
        standardAccount(peer);
        station.box(MailBoxes::kSend).clearRows();
        errors.clear();
        putSendMail("GOOD", "From: taro@example.jp\r\nTo: ok@example.com\r\n\r\nx\r\n", "good", "ok@example.com");
        const int refused = putSendMail("BAD", "From: taro@example.jp\r\nTo: refused@example.com\r\n\r\ny\r\n", "bad",
                                        "refused@example.com");
        ASSERT_TRUE(sendAndWait()) << transcript().toStdString();
        EXPECT_EQ(inBox(MailBoxes::kSent, "GOOD"), c.firstSent == 1);
        EXPECT_EQ(inBox(MailBoxes::kSend, "GOOD"), c.firstSent == 0);
        EXPECT_TRUE(inBox(MailBoxes::kSend, "BAD"));
        EXPECT_FALSE(inBox(MailBoxes::kSent, "BAD"));
        const Table& send = station.box(MailBoxes::kSend);
        const int row = LVBaseModule::FindRow(send, MailRow::kMessageId, "BAD", 0);
        ASSERT_GT(row, 0);
        EXPECT_EQ(send.cell(row, MailRow::kState), "送信");
        const QString told = QStringLiteral("［example.jp］送信エラーです");
        EXPECT_EQ(errors, QStringList{c.refusal ? told + "\r\n" + SendTexts::kProviderRefused.arg(QLatin1String(c.refusal))
                                                 : told});
        (void)refused;
        // Clean up what moved, for the next case.
        for (const QString msid : {"GOOD", "BAD"}) {
            QFile::remove(MailBoxPath(MailBoxes::kSend) + msid);
            QFile::remove(MailBoxPath(MailBoxes::kSent) + msid);
        }
        station.box(MailBoxes::kSent).clearRows();
    }
}

TEST_F(SendRoad, AReplyInTwoPacketsIsOneReply) {
    SmtpPeer peer("split");
    standardAccount(peer);
    putSendMail("AAAA", kFirst, "first", "a@example.com");
    putSendMail("BBBB", kSecond, "second", "d@example.com");
    ASSERT_TRUE(sendAndWait()) << transcript().toStdString();
    EXPECT_EQ(peer.received(), 2);
    EXPECT_TRUE(inBox(MailBoxes::kSent, "AAAA"));
    EXPECT_TRUE(inBox(MailBoxes::kSent, "BBBB"));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(SendRoad, ALineTheServerRefusesKeepsTheMail) {
    SmtpPeer peer("take");
    standardAccount(peer);
    putSendMail("LONG", "From: taro@example.jp\r\nTo: a@example.com\r\n\r\n" + QByteArray(100000, 'q') + "\r\n",
                "long", "a@example.com");
    ASSERT_TRUE(sendAndWait()) << transcript().toStdString();
    EXPECT_EQ(peer.received(), 0);
    EXPECT_TRUE(inBox(MailBoxes::kSend, "LONG"));
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(SendRoad, MailsWithoutRecipientsOrAccountStayMarked) {
    SmtpPeer peer("take");
    standardAccount(peer);
    const int none = putSendMail("NONE", "From: taro@example.jp\r\n\r\nx\r\n", "none", "");
    const int stray = putSendMail("STRAY", "From: x@y.jp\r\nTo: a@example.com\r\n\r\nx\r\n", "stray", "a@example.com",
                                  "0099");
    station.box(MailBoxes::kSend).setCell(stray, MailRow::kFrom, QStringLiteral("x@y.jp"));
    ASSERT_TRUE(sendAndWait());
    EXPECT_EQ(peer.received(), 0);
    const Table& send = station.box(MailBoxes::kSend);
    EXPECT_GT(send.smallImage(none), 0);
    EXPECT_GT(send.smallImage(stray), 0);
    EXPECT_TRUE(inBox(MailBoxes::kSend, "NONE"));
    EXPECT_TRUE(inBox(MailBoxes::kSend, "STRAY"));

    // The mail of a sender no account has is named once, with why it waits;
    // the next run says nothing more of it.
    ASSERT_TRUE(sendAndWait());
    ASSERT_EQ(waiting.size(), 1);
    EXPECT_TRUE(waiting.first().contains(QStringLiteral("件名：stray"))) << waiting.first().toStdString();
    EXPECT_TRUE(waiting.first().contains(QStringLiteral("「x@y.jp」のアカウントが登録されていない")))
        << waiting.first().toStdString();
}

// A child account's mail goes out under its master's address, its own
// display name kept.
TEST_F(SendRoad, AChildAccountsMailLeavesUnderItsMastersAddress) {
    SmtpPeer peer("take");
    standardAccount(peer);
    addAccount(QStringLiteral("0002"), QStringLiteral("jiro"), QStringLiteral("example.jp"), 0, QStringLiteral("0001"));
    putSendMail("CHILD", "From: Jiro <jiro@example.jp>\r\nTo: a@example.com\r\nSubject: child\r\n\r\nx\r\n", "child",
                "a@example.com");
    ASSERT_TRUE(sendAndWait()) << transcript().toStdString();
    ASSERT_EQ(peer.received(), 1) << transcript().toStdString();
    EXPECT_EQ(peer.envelope(1), QStringList({"taro@example.jp", "a@example.com"}));
    EXPECT_TRUE(peer.mail(1).contains("From: \"Jiro\" <taro@example.jp>\r\n")) << peer.mail(1).toStdString();
    EXPECT_FALSE(peer.mail(1).contains("jiro@example.jp")) << peer.mail(1).toStdString();
}

// A family with two providers, as the README tells it: a member's mail whose
// account does not log in first leaves through the standard account's
// provider under the standard address as envelope sender, with the member's
// From and a Reply-To added; once the account logs in first (POP before
// SMTP) it leaves through its own provider under its own address.
TEST_F(SendRoad, AMembersMailTakesTheStandardProviderUnlessItsAccountLogsInFirst) {
    SmtpPeer standardProvider("take"), ownProvider("take");
    ASSERT_GT(standardProvider.port(), 0);
    ASSERT_GT(ownProvider.port(), 0);
    standardAccount(standardProvider);
    const int hanako = addAccount(QStringLiteral("0002"), QStringLiteral("hanako"), QStringLiteral("example.net"));
    Table& a = station.accounts();
    a.setCell(hanako, 5, QString::number(ownProvider.port()));
    options.checkAccounts = QStringLiteral("00010002");
    const QByteArray mail = "From: Hanako <hanako@example.net>\r\nTo: a@example.com\r\nSubject: x\r\n\r\nx\r\n";

    putSendMail(QStringLiteral("PLAIN"), mail, QStringLiteral("plain"), QStringLiteral("a@example.com"),
                QStringLiteral("0002"));
    ASSERT_TRUE(sendAndWait()) << transcript().toStdString();
    ASSERT_EQ(standardProvider.received(), 1) << transcript().toStdString();
    EXPECT_EQ(ownProvider.received(), 0);
    EXPECT_EQ(standardProvider.envelope(1), QStringList({"taro@example.jp", "a@example.com"}));
    const QByteArray head = "Reply-To: hanako@example.net\r\nFrom: \"Hanako\" <hanako@example.net>\r\n";
    EXPECT_TRUE(standardProvider.mail(1).startsWith(head)) << standardProvider.mail(1).toStdString();

    // Option bit 8 with a login still fresh: no POP3 login is due.
    a.setCell(hanako, 12, QString::number(SockProtocol::kOptionPopBeforeSmtp));
    a.setCell(hanako, 15, QStringLiteral("15"));
    a.setCell(hanako, 17, QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")));
    putSendMail(QStringLiteral("OWN"), mail, QStringLiteral("own"), QStringLiteral("a@example.com"),
                QStringLiteral("0002"));
    ASSERT_TRUE(sendAndWait()) << transcript().toStdString();
    EXPECT_EQ(loginsStarted, 0);
    ASSERT_EQ(ownProvider.received(), 1) << transcript().toStdString();
    EXPECT_EQ(standardProvider.received(), 1);
    EXPECT_EQ(ownProvider.envelope(1), QStringList({"hanako@example.net", "a@example.com"}));
}

TEST_F(SendRoad, TheRecipientsTheLocalServerKeptAreTheRcptList) {
    SmtpPeer peer("take");
    standardAccount(peer);
    putSendMail("ENV1", "From: taro@example.jp\r\nTo: a@example.com, c@example.com\r\n\r\nx\r\n", "env", "a@example.com");
    QFile side(SendRun::EnvelopeRecipientsFile("ENV1"));
    ASSERT_TRUE(side.open(QIODevice::WriteOnly));
    side.write("a@example.com\r\nblind@example.com\r\n");
    side.close();
    ASSERT_TRUE(sendAndWait());
    ASSERT_EQ(peer.received(), 1);
    EXPECT_EQ(peer.envelope(1), QStringList({"taro@example.jp", "a@example.com", "blind@example.com"}));
    EXPECT_TRUE(inBox(MailBoxes::kSent, "ENV1"));
    EXPECT_FALSE(QFile::exists(SendRun::EnvelopeRecipientsFile("ENV1")));
    QFile kept(EnvelopeFileOf(MailBoxes::kSent, "ENV1"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << "the envelope goes with its mail";
    EXPECT_EQ(kept.readAll(), "a@example.com\r\nblind@example.com\r\n");
}

TEST_F(SendRoad, ARunWhileTheAccountsConnectionIsPendingFollowsItsEnd) {
    SmtpPeer peer("take");
    standardAccount(peer);
    putSendMail("AAAA", kFirst, "first", "a@example.com");
    SendRun::SENDCOM_Click();
    ASSERT_EQ(SendRun::SendPendingCount, 1);
    const QString script = ListSnapshot::FilePath(EngineWorkFolder(), SendRun::ScriptListHandle(1));
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    // A second press while the engine plays the script does not touch it.
    putSendMail("BBBB", kSecond, "second", "d@example.com");
    SendRun::SENDCOM_Click();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    f.close();
    ASSERT_TRUE(EventWait::until([&] { return peer.received() == 2 && SendRun::SendPendingCount == 0; }, 60000))
        << transcript().toStdString();
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(peer.mail(1).toStdString(), kFirstSent.toStdString());
    EXPECT_EQ(peer.mail(2).toStdString(), kSecondSent.toStdString());
    EXPECT_TRUE(inBox(MailBoxes::kSent, "AAAA"));
    EXPECT_TRUE(inBox(MailBoxes::kSent, "BBBB"));
}

// The pop-up is told that a send starts and is waited for; the family's
// second 送信 (nothing seemed to happen) comes in that wait. With the
// provider's SMTP server down, each run that was asked for says so once and
// the runs close: no report is lost to a run that started over another.
TEST_F(SendRoad, ASendAskedForWhileARunStartsFollowsIt) {
    const int downPort = kivotest::FreeLoopbackPort();
    const int row = addAccount(QStringLiteral("0001"), QStringLiteral("taro"), QStringLiteral("example.jp"));
    station.accounts().setCell(row, 5, QString::number(downPort));
    putSendMail("AAAA", kFirst, "first", "a@example.com");
    // The pop-up runs and is busy with an earlier line.
    const qint16 popUp = Companions::SlotStates[SlotPopUp];
    Companions::SlotStates[SlotPopUp] = SlotStateWait;
    QTimer::singleShot(200, [] { SendRun::SENDCOM_Click(); });
    SendRun::SENDCOM_Click();
    Companions::SlotStates[SlotPopUp] = popUp;
    ASSERT_TRUE(waitClosed()) << "the run never closed; " << SendRun::SendPendingCount << " reports missing\n"
                              << transcript().toStdString();
    EXPECT_EQ(errors, QStringList(2, QStringLiteral("［example.jp］送信エラーです"))) << transcript().toStdString();
    EXPECT_TRUE(inBox(MailBoxes::kSend, "AAAA")) << "the mail waits";
}

// Marks made ready before end lines whose engine was killed before the
// reply: the provider may not have the mails, so they count as nothing. The
// mail still waiting goes (once), and the ready mark of a mail no longer
// waiting is taken away.
TEST_F(SendRoad, AReadyMarkLeftByAKilledEngineCountsAsNothing) {
    SmtpPeer peer("take");
    standardAccount(peer);
    putSendMail("READY", kSecond, "second", "d@example.com");
    const QString marks = SentMarks::FolderIn(ProgramFolder());
    ASSERT_TRUE(SentMarks::Prepare(marks, "READY", "0001"));
    ASSERT_TRUE(SentMarks::Prepare(marks, "GONE", "0001"));
    ASSERT_TRUE(sendAndWait()) << transcript().toStdString();
    EXPECT_EQ(peer.received(), 1);
    EXPECT_TRUE(inBox(MailBoxes::kSent, "READY"));
    EXPECT_TRUE(QDir(marks).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(SendRoad, AnAcceptNoteForAMailNotInTheRunMovesNothing) {
    SmtpPeer peer("take");
    standardAccount(peer);
    putSendMail("KEEP", kSecond, "keep", "d@example.com");
    SendRun::CSMTPSendNote("5", "0001", "KEEP");
    SendRun::CSMTPSendNote("5", "0001", "../SendMail.inf");
    EXPECT_TRUE(inBox(MailBoxes::kSend, "KEEP"));
    EXPECT_EQ(station.box(MailBoxes::kSend).rowCount(), 1);
}

TEST_F(SendRoad, SplitMailArrivesAsPartsThatPythonJoins) {
    SmtpPeer peer("take");
    standardAccount(peer);
    options.splitMode = 1;
    options.splitSize = 1024;
    const QByteArray header =
        "Reply-To: taro@example.jp\r\nFrom: taro@example.jp\r\nTo: jiro@example.com\r\n"
        "Date: Mon, 14 Dec 2026 10:00:00 +0900\r\nMessage-Id: <big@example.jp>\r\nSubject: big\r\n"
        "MIME-Version: 1.0\r\nContent-Type: text/plain; charset=us-ascii\r\n\r\n";
    // Numbered lines of 76 characters, the last one filling up to the size.
    const auto mailOf = [&](qsizetype size) {
        QByteArray mail = header;
        for (int n = 0; mail.size() < size - 80; ++n) mail += QByteArray::number(n).rightJustified(76, '.') + "\r\n";
        return mail + QByteArray(size - mail.size() - 2, 'z') + "\r\n";
    };
    const QByteArray big = mailOf(2097152);
    const QByteArray small = mailOf(1048575);
    ASSERT_EQ(big.size(), 2097152);
    putSendMail("BIG", big, "big", "jiro@example.com");
    putSendMail("SMALL", small, "small", "jiro@example.com");
    ASSERT_TRUE(sendAndWait(120000)) << transcript().toStdString();
    ASSERT_EQ(peer.received(), 4);
    // Part headers as written, 14 blanks before "number=".
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(peer.mail(n).contains("Content-type: message/partial; id=\"BIG@example.jp\";\r\n"
                                          "              number=" + QByteArray::number(n) + "; total=3\r\n"));
    EXPECT_TRUE(peer.mail(4) == small);

    QProcess join;
    join.start(kivotest::kDebianPython3,
               {QStringLiteral(KIVO_SOURCE_DIR "/tests/proxy/send/peers/join_partial.py"), peer.folder() + "/mail-1.eml",
                peer.folder() + "/mail-2.eml", peer.folder() + "/mail-3.eml"});
    ASSERT_TRUE(join.waitForFinished(60000));
    ASSERT_EQ(join.exitCode(), 0) << join.readAllStandardError().constData();
    EXPECT_TRUE(join.readAllStandardOutput() == big);
    // The last accepted part filed the whole mail; every part file is gone.
    EXPECT_TRUE(inBox(MailBoxes::kSent, "BIG"));
    EXPECT_TRUE(inBox(MailBoxes::kSent, "SMALL"));
    for (int n = 1; n <= 3; ++n) EXPECT_FALSE(QFile::exists(WorkFolder() + "BIG-00" + QString::number(n)));
    EXPECT_EQ(station.box(MailBoxes::kSent).rowCount(), 2);
}

// A provider that refuses part 5 of 11 once: parts 1 to 4 go, the mail waits
// in 送信 and the family is told which parts went; the next run sends only
// parts 5 to 11, and files the mail, which the station's join gives whole.
TEST_F(SendRoad, ASplitMailAPartOfWhichIsRefusedGoesOnWithItsRestNextRun) {
    SmtpPeer peer("take");
    standardAccount(peer);
    options.splitMode = 1;
    options.splitSize = 20;
    // The header as the join writes it back, so that the mail comes back byte for byte.
    QByteArray big = "Message-Id: <cut@example.jp>\r\nReply-To: taro@example.jp\r\nFrom: taro@example.jp\r\n"
                     "To: jiro@example.com\r\nDate: Mon, 14 Dec 2026 10:00:00 +0900\r\nSubject: cut\r\n"
                     "MIME-Version: 1.0\r\nContent-type: text/plain; charset=us-ascii\r\n\r\n";
    for (int n = 0; big.size() < 215 * 1024; ++n) big += QByteArray::number(n).rightJustified(76, '.') + "\r\n";
    putSendMail("CUT", big, "cut", "jiro@example.com");
    peer.refuseOnce("number=5; total=11");
    ASSERT_TRUE(sendAndWait()) << transcript().toStdString();
    EXPECT_EQ(peer.received(), 4);
    EXPECT_TRUE(inBox(MailBoxes::kSend, "CUT"));
    EXPECT_FALSE(inBox(MailBoxes::kSent, "CUT"));
    EXPECT_EQ(errors, QStringList{QStringLiteral("［example.jp］送信エラーです\r\n"
                                                 "プロバイダーの応答：554 5.3.4 refused this once\r\n"
                                                 "分割メール「cut」は、11通のうち4通を送りました。残りの7通は次の送信で送ります。")});

    // Splitting switched off meanwhile: the mail goes on as it was cut.
    options.splitMode = 0;
    ASSERT_TRUE(sendAndWait()) << transcript().toStdString();
    ASSERT_EQ(peer.received(), 11);
    const QMap<QByteArray, int> ids = peer.messageIds();
    EXPECT_EQ(ids.size(), 11);
    QStringList parts;
    for (int n = 1; n <= 11; ++n) {
        EXPECT_EQ(ids.value("<CUT-" + QByteArray::number(n).rightJustified(3, '0') + "@example.jp>"), 1) << n;
        parts << peer.folder() + QStringLiteral("/mail-%1.eml").arg(n);
    }
    EXPECT_TRUE(inBox(MailBoxes::kSent, "CUT"));
    EXPECT_FALSE(inBox(MailBoxes::kSend, "CUT"));
    EXPECT_EQ(errors.size(), 1);
    EXPECT_TRUE(QDir(SentMarks::FolderIn(ProgramFolder())).entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QDir(SentMarks::FolderIn(ProgramFolder()) + "Split").entryList(QDir::Files).isEmpty());
    const kivotest::StationJoined joined = kivotest::StationJoin(parts);
    EXPECT_TRUE(joined.mail == big) << joined.told.join(u'\n').toStdString();
}

TEST_F(SendRoad, PopBeforeSmtpLogsInFirstAndNotAgainWhileFresh) {
    if (const QString why = kivotest::DovecotServer::unavailableReason(); !why.isEmpty()) GTEST_SKIP() << why.toStdString();
    kivotest::DovecotServer pop;
    pop.addUser("hanako", "secret");
    ASSERT_TRUE(pop.start());
    SmtpPeer peer("take");
    standardAccount(peer);
    const int row = addAccount("0002", "hanako", "example.net", SockProtocol::kOptionPopBeforeSmtp);
    Table& a = station.accounts();
    a.setCell(row, 4, "secret");
    a.setCell(row, 5, QString::number(peer.port()));
    a.setCell(row, 6, QString::number(pop.port()));
    a.setCell(row, 15, "15");
    a.setCell(row, 17, QDateTime::currentDateTime().addSecs(-20 * 60).toString("yyyy/MM/dd hh:mm:ss"));
    options.checkAccounts = "00010002";
    putSendMail("PBS1", "From: hanako@example.net\r\nTo: a@example.com\r\n\r\nx\r\n", "pbs", "a@example.com", "0002");
    SendRun::SENDCOM_Click();
    EXPECT_EQ(loginsStarted, 1);
    ASSERT_TRUE(EventWait::until([&] { return handlers.loginsEnded == 1; }, 30000)) << transcript().toStdString();
    ASSERT_TRUE(EventWait::until([&] { return peer.received() == 1; }, 30000)) << transcript().toStdString();
    ASSERT_TRUE(waitClosed());
    EXPECT_EQ(peer.envelope(1).value(0), "hanako@example.net");
    EXPECT_TRUE(inBox(MailBoxes::kSent, "PBS1"));

    // The login is fresh now: the next mail goes without another one.
    putSendMail("PBS2", "From: hanako@example.net\r\nTo: b@example.com\r\n\r\ny\r\n", "pbs2", "b@example.com", "0002");
    ASSERT_TRUE(sendAndWait());
    EXPECT_EQ(loginsStarted, 1);
    EXPECT_EQ(peer.received(), 2);
    EXPECT_TRUE(inBox(MailBoxes::kSent, "PBS2"));

    // With PBS有効時間 0 the limit is 15 minutes: a 20-minute-old login is stale.
    a.setCell(row, 15, "0");
    a.setCell(row, 17, QDateTime::currentDateTime().addSecs(-20 * 60).toString("yyyy/MM/dd hh:mm:ss"));
    putSendMail("PBS3", "From: hanako@example.net\r\nTo: c@example.com\r\n\r\nz\r\n", "pbs3", "c@example.com", "0002");
    SendRun::SENDCOM_Click();
    EXPECT_EQ(loginsStarted, 2);
    ASSERT_TRUE(EventWait::until([&] { return peer.received() == 3; }, 30000)) << transcript().toStdString();
    ASSERT_TRUE(waitClosed());
}

// A file the run cannot write (in the way: a folder of its name) keeps back
// the mail it is for, and is told with its cause: nothing of that mail goes
// (a split mail goes whole or not at all, since its first part taken files
// it as sent), the run's other mails go, and the next run sends it once.
TEST_F(SendRoad, AFileTheRunCannotWriteKeepsItsMailBackAndIsTold) {
    static QStringList told;
    InstallFileFailureTeller([](const QString& text) { told << text; });
    SmtpPeer peer("take");
    standardAccount(peer);
    options.splitMode = 1;
    options.splitSize = 1;
    QByteArray big = "From: taro@example.jp\r\nTo: jiro@example.com\r\nSubject: big\r\n\r\n";
    while (big.size() < 2500) big += QByteArray(70, 'b') + "\r\n";
    const int parts = PartialSplit::PartCount(float(big.size()) / 1024, {options.splitMode, options.splitSize});
    ASSERT_GE(parts, 2);
    struct Case {
        const char* what;
        QString blocked;  // the path a folder is in the way of
        QString message;
        int firstRun;  // the mails the provider takes while it is blocked
    } cases[] = {
        {"the run's script", ListSnapshot::FilePath(EngineWorkFolder(), SendRun::ScriptListHandle(1)),
         SendTexts::kScriptNotWritten, 0},
        {"a part of the split mail", WorkFolder() + "BIG1-002", SendTexts::kMailNotWritten, 1},
        {"the body of a part", SendRun::SmtpBodyFile("BIG2-002"), SendTexts::kMailNotWritten, 1},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString bigId = "BIG" + QString::number(i), plainId = "PLAIN" + QString::number(i++);
        putSendMail(bigId, big, "big", "jiro@example.com");
        putSendMail(plainId, "From: taro@example.jp\r\nTo: jiro@example.com\r\n\r\nx\r\n", "plain");
        ASSERT_TRUE(QDir().mkpath(c.blocked));
        told.clear();
        const int before = peer.received();
        ASSERT_TRUE(sendAndWait()) << transcript().toStdString();

        EXPECT_EQ(peer.received() - before, c.firstRun);
        EXPECT_TRUE(inBox(MailBoxes::kSend, bigId));
        EXPECT_FALSE(inBox(MailBoxes::kSent, bigId));
        EXPECT_EQ(inBox(MailBoxes::kSent, plainId), c.firstRun == 1);
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].startsWith(c.message + c.blocked + "（")) << told[0].toStdString();

        ASSERT_TRUE(QDir(c.blocked).removeRecursively());
        told.clear();
        ASSERT_TRUE(sendAndWait()) << transcript().toStdString();
        EXPECT_EQ(peer.received() - before, parts + 1);
        EXPECT_TRUE(inBox(MailBoxes::kSent, bigId));
        EXPECT_TRUE(inBox(MailBoxes::kSent, plainId));
        EXPECT_TRUE(told.isEmpty());
    }
    InstallFileFailureTeller(nullptr);
}

// The engine's end found while a run is being staged (the staging lets
// events through, and the end is handled in one of them) ends only the
// connections the engine had: the run being staged goes out whole.
TEST_F(SendRoad, TheEnginesEndFoundWhileARunIsStagedLeavesThatRunWhole) {
    SmtpPeer peer("take");
    standardAccount(peer);
    QByteArray lines;
    for (int i = 0; i < 50; ++i) lines += "line\r\n";
    for (const char* msid : {"LONG1", "LONG2", "LONG3"})
        putSendMail(msid, "From: taro@example.jp\r\nTo: a@example.com\r\nSubject: long\r\n\r\n" + lines);
    SendRun::Links links;
    links.sendButtonsEnable = [](bool enabled) {
        if (!enabled) QTimer::singleShot(0, [] { EngineEnded(); });
    };
    SendRun::Install(std::move(links));
    ASSERT_TRUE(sendAndWait()) << transcript().toStdString();
    EXPECT_EQ(peer.received(), 3) << transcript().toStdString();
    for (const char* msid : {"LONG1", "LONG2", "LONG3"}) EXPECT_TRUE(inBox(MailBoxes::kSent, msid)) << msid;
}

// A run the engine's end cut is taken up with the next engine; a take-up
// that is cut again before the provider accepted any mail of it is told as
// a send error instead, its mails waiting (an engine that ends at a mail
// would end at it again and again).
class SendRoadCut : public SendRoad {
protected:
    void SetUp() override {
        SendRoad::SetUp();
        ASSERT_GT(peer.port(), 0);
        standardAccount(peer);
        for (const QString msid : {"CUT1", "CUT2", "CUT3"})
            putSendMail(msid, "From: taro@example.jp\r\nTo: a@example.com\r\nSubject: " + msid.toLatin1() + "\r\n\r\nx\r\n");
    }
    // The engine killed and started again, and its end handled as the
    // station handles it.
    ::testing::AssertionResult engineEnds() {
        engine.kill();
        if (!engine.start(QStringLiteral("KivoSock")) || !kivotest::EngineUp())
            return ::testing::AssertionFailure() << "no new engine";
        EngineEnded();
        SendRun::CutRunsTakeUp();
        return ::testing::AssertionSuccess();
    }
    // A send whose connection is cut while the provider holds its first
    // mail, and whose take-up is cut once `through` mails of it went.
    void cutTwice(int through) {
        peer.hold();
        SendRun::SENDCOM_Click();
        ASSERT_TRUE(EventWait::until([&] { return peer.holding(); }, 30000)) << transcript().toStdString();
        ASSERT_TRUE(engineEnds());
        ASSERT_EQ(SendRun::SendPendingCount, 1) << "the cut run was not taken up";
        peer.hold(through);
        const auto filed = [&] {
            const QStringList taken = peer.taken();
            return std::all_of(taken.cbegin(), taken.cend(), [&](const QString& msid) { return inBox(MailBoxes::kSent, msid); });
        };
        ASSERT_TRUE(EventWait::until([&] { return peer.holding() && peer.taken().size() == through && filed(); }, 30000))
            << transcript().toStdString();
        ASSERT_TRUE(engineEnds());
    }

    SmtpPeer peer{QStringLiteral("gate")};
};

TEST_F(SendRoadCut, ATakeUpCutBeforeAnyMailWentIsToldAndWaits) {
    ASSERT_NO_FATAL_FAILURE(cutTwice(0));
    EXPECT_EQ(SendRun::SendPendingCount, 0) << "taken up a third time";
    EXPECT_EQ(errors, QStringList{QStringLiteral("［example.jp］送信エラーです")});
    for (const char* msid : {"CUT1", "CUT2", "CUT3"}) EXPECT_TRUE(inBox(MailBoxes::kSend, msid)) << msid;
}

TEST_F(SendRoadCut, ATakeUpThatGotAMailThroughIsTakenUpAgain) {
    ASSERT_NO_FATAL_FAILURE(cutTwice(1));
    EXPECT_EQ(SendRun::SendPendingCount, 1) << "not taken up again";
    peer.release();
    ASSERT_TRUE(waitClosed()) << transcript().toStdString();
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(peer.taken(), QStringList({"CUT1", "CUT2", "CUT3"}));
    for (const char* msid : {"CUT1", "CUT2", "CUT3"}) EXPECT_TRUE(inBox(MailBoxes::kSent, msid)) << msid;
}

}  // namespace
