// The road out with the real programs: KivoMail and KivoSock in a station
// folder of the test's own send the mails of the send box to aiosmtpd when a
// companion asks for a send, and file them into the sent box.
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "platform/cp932.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "proxy/core/proxy_settings_names.h"
#include "tests/proxy/send/send_road_fixture.h"
#include "tests/support/loopback_port.h"
#include "tests/support/temp_program_folder.h"

#include <csignal>

namespace {

namespace S = ProxySettings;

TEST(KivoMailSendProcess, ASendRequestSendsTheSendBoxAndFilesItAsSent) {
    kivotest::TempProgramFolder folder;
    kivotest::ScopedEnvironment timeout{"KIVO_NET_TIMEOUT_MS"};
    timeout.set("5000");
    QTemporaryDir emptyBin;
    kivotest::ScopedEnvironment path{"PATH"};
    path.set(emptyBin.path());
    MailFolderSet(folder.path());
    kivotest::SmtpPeer peer("take");
    ASSERT_GT(peer.port(), 0);

    const QStringList cells = {"taro", "127.0.0.1", "127.0.0.1", "example.jp", "pw", QString::number(peer.port()),
                               "110", "", "0000", "0001", "", "", "0", "0", "", "15", "", ""};
    QStringList quoted;
    for (const QString& c : cells) quoted << '"' + c + '"';
    folder.put("acount.ini", Cp932::encode(quoted.join(',') + "\r\n"));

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
    SettingsStore::SaveSetting(S::kApp, S::kSection, S::kSmtpPort, QString::number(kivotest::FreeLoopbackPort()));
    SettingsStore::SaveSetting(S::kApp, S::kSection, S::kPop3Port, QString::number(kivotest::FreeLoopbackPort()));
    SettingsStore::SaveSetting(S::kApp, S::kSection, S::kProgramState, "0");

    kivotest::StationProcess main;
    ASSERT_TRUE(main.start("KivoMail"));
    ASSERT_TRUE(EventWait::until([] { return KivoMapActiveChk(SlotMain) != 0 && KivoMapActiveChk(SlotSock) != 0; },
                                 30000));
    // The pop-up notifier's request, as the companion sends it.
    KivoMapWindow popUp;
    ASSERT_TRUE(QOR_Module::ChannelCreate());
    ASSERT_TRUE(QOR_Module::ChannelUseSet(SlotPopUp, &popUp));
    QObject::connect(&popUp, &KivoMapWindow::keyDown, [](int k) {
        int sender = 0;
        QOR_Module::ChannelDataGet(k, sender, 1);
    });
    ASSERT_TRUE(QOR_Module::ChannelDataSet(SlotPopUp, "Command\tSEND\t", SlotMain));

    ASSERT_TRUE(EventWait::until([&] { return peer.received() == 2; }, 60000));
    EXPECT_EQ(peer.mail(1), "Reply-To: taro@example.jp\r\nFrom: taro@example.jp\r\nTo: a@example.com,\r\n b@example.com\r\n"
                            "Subject: one\r\n\r\n.\r\nx\r\n");
    EXPECT_EQ(peer.envelope(1), QStringList({"taro@example.jp", "a@example.com", "b@example.com"}));
    EXPECT_EQ(peer.mail(2), "Reply-To: taro@example.jp\r\nFrom: taro@example.jp\r\nTo: c@example.com\r\nSubject: two\r\n\r\ny\r\n");
    EXPECT_EQ(peer.envelope(2), QStringList({"taro@example.jp", "c@example.com", "d@example.com"}));
    ASSERT_TRUE(EventWait::until([&] {
        Table sent;
        AllDEF::SetTableColumns(TableKinds::kMail, sent);
        LVBaseModule::LoadTableFile(sent, TableFileName(MailBoxes::kSent), 100, 0);
        return sent.rowCount() == 2;
    }, 30000));
    for (const auto& [msid, bytes] : mails) {
        EXPECT_TRUE(folder.get(QStringLiteral("送信済/") + msid) == bytes);
        EXPECT_TRUE(folder.get(QStringLiteral("送信/") + msid).isEmpty());
    }

    ::kill(pid_t(main.processId()), SIGTERM);
    ASSERT_TRUE(main.waitForExit(30000));
    Table left;
    AllDEF::SetTableColumns(TableKinds::kMail, left);
    LVBaseModule::LoadTableFile(left, TableFileName(MailBoxes::kSend), 100, 0);
    EXPECT_EQ(left.rowCount(), 0);
    QOR_Module::ChannelClose(SlotPopUp);
}

}  // namespace
