// The road out with the real programs: KivoMail and KivoSock in a station
// folder of the test's own send the mails of the send box to aiosmtpd when a
// companion asks for a send, and file them into the sent box.
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "platform/cp932.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "tests/proxy/one_account_station.h"
#include "tests/proxy/send/send_road_fixture.h"
#include "tests/support/loopback_port.h"
#include "tests/support/outside_tool.h"
#include "tests/support/station_waits.h"
#include "tests/support/temp_program_folder.h"

#include <csignal>

namespace {


class KivoMailSendProcess : public ::testing::Test {
protected:
    void SetUp() override {
        timeout.set("5000");
        ASSERT_GT(peer.port(), 0);
        station.WithoutDesktopTools();
        MailFolderSet(folder.path());
    }
    void TearDown() override {
        if (main.running()) {
            ::kill(pid_t(main.processId()), SIGTERM);
            EXPECT_TRUE(main.waitForExit(30000));
        }
        if (popUpHeld) QOR_Module::ChannelClose(SlotPopUp);
    }

    ::testing::AssertionResult startMain() {
        if (!main.start("KivoMail")) return ::testing::AssertionFailure() << "KivoMail did not start";
        if (!kivotest::StationUp())
            return ::testing::AssertionFailure() << "KivoMail or KivoSock did not come up";
        return ::testing::AssertionSuccess();
    }
    // The pop-up notifier's request, as the companion sends it.
    ::testing::AssertionResult requestSend() {
        popUpHeld = QOR_Module::ChannelCreate() && QOR_Module::ChannelUseSet(SlotPopUp, &popUp);
        if (!popUpHeld) return ::testing::AssertionFailure() << "no channel slot";
        QObject::connect(&popUp, &KivoMapWindow::keyDown, [](int k) {
            int sender = 0;
            QOR_Module::ChannelDataGet(k, sender, 1);
        });
        if (!QOR_Module::ChannelDataSet(SlotPopUp, "Command\tSEND\t", SlotMain))
            return ::testing::AssertionFailure() << "the request was not sent";
        return ::testing::AssertionSuccess();
    }
    // The mail ids of a box's index file, in its order.
    static QStringList ids(int box) {
        Table table;
        AllDEF::SetTableColumns(TableKinds::kMail, table);
        LVBaseModule::LoadTableFile(table, TableFileName(box), 100, 0);
        QStringList out;
        for (int row = 1; row <= table.rowCount(); ++row) out << table.cell(row, MailRow::kMessageId);
        return out;
    }

    // A member's client hands the mail in through the local SMTP server;
    // false (with the test failed) when it was not taken and registered.
    bool handIn(const QByteArray& mail, const QStringList& recipients) {
        QTemporaryDir work;
        const QString mailFile = work.filePath("handed-in.eml");
        QFile file(mailFile);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(mail);
        file.close();
        if (!EventWait::until([&] { return kivotest::LoopbackPortListenedUnder(smtpPort, main.processId()); }, 30000)) {
            ADD_FAILURE() << "the local SMTP server does not listen";
            return false;
        }
        const int before = int(ids(MailBoxes::kSend).size());
        QProcess client;
        client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        client.start(kivotest::kDebianPython3,
                     QStringList{QStringLiteral(KIVO_SOURCE_DIR "/tests/proxy/local_servers/fixtures/local_clients.py"),
                                 "send", QString::number(smtpPort), "taro@example.jp", mailFile} +
                         recipients);
        EXPECT_TRUE(EventWait::until([&] { return client.state() == QProcess::NotRunning; }, 60000));
        EXPECT_EQ(client.readAllStandardOutput().trimmed(), "sent 0 refused");
        const bool filed = EventWait::until([&] { return ids(MailBoxes::kSend).size() == before + 1; }, 30000);
        EXPECT_TRUE(filed) << "the mail did not reach the send box";
        return filed;
    }

    kivotest::ScopedEnvironment timeout{"KIVO_NET_TIMEOUT_MS"};
    kivotest::SmtpPeer peer{"take"};
    kivotest::OneAccountStation station{peer.port()};
    kivotest::TempProgramFolder& folder = station.folder;
    const int smtpPort = station.smtpPort;
    kivotest::StationProcess main;
    KivoMapWindow popUp;
    bool popUpHeld = false;
};

TEST_F(KivoMailSendProcess, ASendRequestSendsTheSendBoxAndFilesItAsSent) {
    const QByteArray first = "From: taro@example.jp\r\nTo: a@example.com,\r\n b@example.com\r\nSubject: one\r\n\r\n.\r\nx\r\n";
    const QByteArray second = "From: taro@example.jp\r\nTo: c@example.com\r\nBcc: d@example.com\r\nSubject: two\r\n\r\ny\r\n";
    Table send;
    AllDEF::SetTableColumns(TableKinds::kMail, send);
    const QList<QPair<QString, QByteArray>> mails = {{"0123456789abcdef0123456789abcdef", first},
                                                     {"fedcba9876543210fedcba9876543210", second}};
    for (const auto& [msid, bytes] : mails) {
        folder.put(QStringLiteral("送信/") + msid, bytes);
        const int row = send.addRow("mail");
        send.setCell(row, MailRow::kTo, "a@example.com");
        send.setCell(row, MailRow::kSize, QString::number(bytes.size()));
        send.setCell(row, MailRow::kMessageId, msid);
        send.setCell(row, MailRow::kMasterAcountId, "0001");
    }
    ASSERT_TRUE(LVBaseModule::SaveTableFile(send, TableFileName(MailBoxes::kSend), 1, 0));
    ASSERT_TRUE(startMain());
    ASSERT_TRUE(requestSend());

    ASSERT_TRUE(EventWait::until([&] { return peer.received() == 2; }, 60000));
    EXPECT_EQ(peer.mail(1), "Reply-To: taro@example.jp\r\nFrom: taro@example.jp\r\nTo: a@example.com,\r\n b@example.com\r\n"
                            "Subject: one\r\n\r\n.\r\nx\r\n");
    EXPECT_EQ(peer.envelope(1), QStringList({"taro@example.jp", "a@example.com", "b@example.com"}));
    EXPECT_EQ(peer.mail(2), "Reply-To: taro@example.jp\r\nFrom: taro@example.jp\r\nTo: c@example.com\r\nSubject: two\r\n\r\ny\r\n");
    EXPECT_EQ(peer.envelope(2), QStringList({"taro@example.jp", "c@example.com", "d@example.com"}));
    ASSERT_TRUE(EventWait::until([&] { return ids(MailBoxes::kSent).size() == 2; }, 30000));
    for (const auto& [msid, bytes] : mails) {
        EXPECT_TRUE(folder.get(QStringLiteral("送信済/") + msid) == bytes);
        EXPECT_TRUE(folder.get(QStringLiteral("送信/") + msid).isEmpty());
    }

    ::kill(pid_t(main.processId()), SIGTERM);
    ASSERT_TRUE(main.waitForExit(30000));
    EXPECT_EQ(ids(MailBoxes::kSend).size(), 0);
}

// A mail client that names every recipient blind (RCPT TO only, no To or Cc
// in the mail): the local SMTP server takes the mail, and the send run sends
// it to those recipients.
TEST_F(KivoMailSendProcess, AMailHandedInWithBlindRecipientsAloneIsSentToThem) {
    ASSERT_TRUE(startMain());
    ASSERT_TRUE(handIn("From: taro@example.jp\r\nSubject: blind\r\n\r\nfor your eyes\r\n",
                       {"a@example.com", "b@example.com"}));
    const QString msid = ids(MailBoxes::kSend).value(0);
    ASSERT_TRUE(requestSend());

    ASSERT_TRUE(EventWait::until([&] { return peer.received() == 1; }, 30000)) << "the mail was not sent";
    EXPECT_EQ(peer.envelope(1), QStringList({"taro@example.jp", "a@example.com", "b@example.com"}));
    EXPECT_TRUE(peer.mail(1).endsWith("Subject: blind\r\n\r\nfor your eyes\r\n"));
    ASSERT_TRUE(EventWait::until([&] { return ids(MailBoxes::kSent) == QStringList{msid}; }, 30000));
    EXPECT_TRUE(EventWait::until([&] { return ids(MailBoxes::kSend).isEmpty(); }, 30000));
    EXPECT_FALSE(folder.get(QStringLiteral("送信済/") + msid).isEmpty());
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("送信/") + msid + ".rcpt")));
    EXPECT_EQ(folder.get(QStringLiteral("送信済/") + msid + ".rcpt"), "a@example.com\r\nb@example.com\r\n");
}

// A member's client writes display names as encoded words, here of
// "Müller, Hans" and "Sales: Japan": what they decode to must not change
// who the mail is to. The provider gets a To that names both and no one
// else (read by Python's email, as a recipient's reply to all reads it).
TEST_F(KivoMailSendProcess, EncodedDisplayNamesLeaveWithTheToTheClientWrote) {
    ASSERT_TRUE(startMain());
    ASSERT_TRUE(handIn("From: taro@example.jp\r\nTo: =?UTF-8?Q?M=C3=BCller=2C_Hans?= <hans@example.org>,\r\n"
                       " =?UTF-8?B?U2FsZXM6IEphcGFu?= <sales@example.org>\r\nSubject: names\r\n\r\nhello\r\n",
                       {"hans@example.org", "sales@example.org"}));
    ASSERT_TRUE(requestSend());

    ASSERT_TRUE(EventWait::until([&] { return peer.received() == 1; }, 30000)) << "the mail was not sent";
    EXPECT_EQ(peer.envelope(1), QStringList({"taro@example.jp", "hans@example.org", "sales@example.org"}));
    // The station runs without a PATH here; the reader is Debian's Python.
    const auto replyAll = kivotest::RunTool(
        kivotest::kDebianPython3,
        {QStringLiteral("-c"), QStringLiteral("import email, email.utils, sys\n"
                                              "m = email.message_from_binary_file(sys.stdin.buffer)\n"
                                              "for name, addr in email.utils.getaddresses(m.get_all('To', [])):\n"
                                              "    print(name + '|' + addr)\n")},
        peer.mail(1));
    ASSERT_TRUE(replyAll.has_value());
    EXPECT_EQ(*replyAll, "M?ller, Hans|hans@example.org\nSales: Japan|sales@example.org\n")
        << peer.mail(1).toStdString();
}

}  // namespace
