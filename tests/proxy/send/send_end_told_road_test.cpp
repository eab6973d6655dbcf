// KivoMail ended (SIGTERM) while a send run's connection is still open, with
// the real KivoMail and KivoSock and the provider's SMTP server (aiosmtpd)
// holding its answer to one of the run's two mails: the composer's slot is
// held, so KivoMail hears the engine's last lines while it ends. The end cut
// the connection, which is no send error: when both mails were taken the
// family is told nothing, else that the mail not sent waits in 送信.
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/text/msg_string_text.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "tests/proxy/kivomail_station.h"
#include "tests/proxy/one_account_station.h"
#include "tests/support/composer_slot.h"
#include "tests/support/smtp_road_peer.h"
#include "tests/support/station_process.h"
#include "tests/support/station_waits.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

namespace {

using kivotest::kRoadWaitMs;

class SendEndToldRoad : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(peer.port(), 0);
        station.WithoutDesktopTools();
        MailFolderSet(folder.path());
    }
    void TearDown() override {
        if (HasFailure()) std::fprintf(stderr, "%s\n", main.standardError().toUtf8().constData());
        peer.release();
        kivotest::EndStationAndEngine(main);
    }

    // A mail waiting in the send box, put there while the station is down.
    void putWaiting(Table& send, const QString& id) {
        folder.put(QStringLiteral("送信/") + id, "From: taro@example.jp\r\nTo: a@example.com\r\nSubject: " +
                                                   id.toLatin1() + "\r\nMessage-ID: <" + id.toLatin1() +
                                                   "@example.jp>\r\n\r\nHello.\r\n");
        const int row = send.addRow(QStringLiteral("mail"));
        send.setCell(row, MailRow::kTitle, id);
        send.setCell(row, MailRow::kTo, QStringLiteral("a@example.com"));
        send.setCell(row, MailRow::kMessageId, id);
        send.setCell(row, MailRow::kMasterAcountId, QStringLiteral("0001"));
        send.setCell(row, MailRow::kLastAccess, MsgString::NowTextGet());
    }
    bool filed(const QString& id) const { return QFile::exists(folder.file(QStringLiteral("送信済/") + id)); }

    kivotest::SmtpPeer peer{QStringLiteral("gate")};
    kivotest::OneAccountStation station{peer.port()};
    kivotest::TempProgramFolder& folder = station.folder;
    kivotest::StationProcess main;
};

struct EndCase {
    const char* name;
    int passing;          // the mails' ends answered before the held one
    QStringList taken;    // by the provider, in order
    bool toldWaiting;
};

class SendEndTold : public SendEndToldRoad, public ::testing::WithParamInterface<EndCase> {};

TEST_P(SendEndTold, ACleanEndTellsNoSendErrorOnlyWhatWaits) {
    const EndCase& c = GetParam();
    Table send;
    AllDEF::SetTableColumns(TableKinds::kMail, send);
    putWaiting(send, QStringLiteral("first"));
    putWaiting(send, QStringLiteral("second"));
    ASSERT_TRUE(LVBaseModule::SaveTableFile(send, TableFileName(MailBoxes::kSend), 1, 0));
    main.keepStandardError();
    ASSERT_TRUE(main.start(QStringLiteral("KivoMail")));
    ASSERT_TRUE(kivotest::StationUp()) << main.standardError().toStdString();
    kivotest::PopUpSlot popUp;
    kivotest::ComposerSlot composer;
    ASSERT_TRUE(composer.announce());

    peer.hold(c.passing);
    ASSERT_TRUE(popUp.command(QStringLiteral("Command\tSEND\t")));
    ASSERT_TRUE(EventWait::until(
        [&] { return peer.holding() && (c.passing == 0 || filed(QStringLiteral("first"))); }, kRoadWaitMs))
        << peer.taken().join(',').toStdString();

    ::kill(pid_t(main.processId()), SIGTERM);
    ASSERT_TRUE(EventWait::until([&] { return composer.quitTold(); }, kRoadWaitMs));
    // The held mail's end line went before the end: its answer is heard out,
    // and the run goes no further.
    peer.release();
    // Its last lines are KivoMail's to read, which it does while it waits
    // for the composer.
    ASSERT_TRUE(EventWait::until([] { return kivotest::StationProgramProcess(QStringLiteral("KivoSock")) == 0; },
                                 kRoadWaitMs))
        << "the engine outlived its end";
    composer.release();
    ASSERT_TRUE(main.waitForExit(kRoadWaitMs));

    EXPECT_EQ(peer.taken(), c.taken);
    const QString errors = main.standardError();
    EXPECT_FALSE(errors.contains(QStringLiteral("送信エラー"))) << errors.toStdString();
    EXPECT_EQ(errors.contains(QStringLiteral(
                  "［example.jp］KivoMailの終了で送信を中断しました。送っていないメールは［送信］で待っています。")),
              c.toldWaiting)
        << errors.toStdString();
    EXPECT_EQ(QFile::exists(folder.file(QStringLiteral("送信/second"))), c.toldWaiting);
}

INSTANTIATE_TEST_SUITE_P(Ends, SendEndTold,
                         ::testing::Values(EndCase{"BothTaken", 1, {"first", "second"}, false},
                                           EndCase{"OneLeft", 0, {"first"}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
