// The minute work on the moved clock in automatic mode with interval 1, each
// of its receive clicks handed to the real KivoMail of the test's station,
// which fetches from Dovecot through the real KivoSock: the first minute and
// every following minute bring the mails put in between into 受信 with their
// rows.
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/table_file.h"
#include "platform/cp932.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "proxy/core/proxy_settings_names.h"
#include "tests/proxy/minute_work_fixture.h"
#include "tests/support/dovecot_server.h"
#include "tests/support/loopback_port.h"
#include "tests/support/receive_kill/receive_box.h"
#include "tests/support/station_process.h"
#include "tests/support/station_waits.h"

#include <QTemporaryDir>

namespace {

namespace S = ProxySettings;

QByteArray Mail(int i) {
    return "From: sender" + QByteArray::number(i) + "@example.org\r\nTo: taro@example.jp\r\nSubject: minute mail " +
           QByteArray::number(i) + "\r\nMessage-ID: <minute" + QByteArray::number(i) +
           "@example.org>\r\n\r\nbody of mail " + QByteArray::number(i) + "\r\n";
}

class MinuteWorkRoadTest : public kivotest::MinuteWorkFixture {
protected:
    void SetUp() override {
        const QString why = kivotest::DovecotServer::unavailableReason();
        if (!why.isEmpty()) GTEST_SKIP() << why.toStdString();
        MinuteWorkFixture::SetUp();
        dovecot.addUser("taro", "secret");
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kSmtpPort, QString::number(kivotest::FreeLoopbackPort()));
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kPop3Port, QString::number(kivotest::FreeLoopbackPort()));
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kProgramState, "0");
        // The station's own minute work stays manual: only the moved clock checks.
        SettingsStore::SaveSetting(S::kApp, S::kSection, S::kIntervalMode, "00");
        path.set(emptyBin.path());
    }
    void TearDown() override {
        kivotest::EndStationAndEngine(station);
        MinuteWorkFixture::TearDown();
    }

    void Account() {
        const QStringList cells = {"taro", "127.0.0.1", "127.0.0.1", "example.jp", "secret", "25",
                                   QString::number(dovecot.port()), "", "0000", "0001", "", "", "2", "0", "", "15",
                                   "1", ""};
        QStringList quoted;
        for (const QString& c : cells) quoted << '"' + c + '"';
        folder.put("acount.ini", Cp932::encode(quoted.join(',') + "\r\n"));
    }
    bool StartStation() {
        return station.start("KivoMail") && kivotest::EngineUp();
    }
    int StoredCount() const { return kivotest::ReceiveStoredCount(folder); }
    // Waits for the minute's run to have brought `stored` mails in. A click
    // that lands while the previous run is still closing is ignored by the
    // station, so the minute's click is handed on again until its mails came.
    bool MailsArrived(int stored) {
        return kivotest::ReceiveUntil([&] { return StoredCount() == stored && dovecot.mailCountOf("taro") == 0; });
    }

    QTemporaryDir emptyBin;
    kivotest::ScopedEnvironment path{"PATH"};
    kivotest::DovecotServer dovecot;
    kivotest::StationProcess station;
};

TEST_F(MinuteWorkRoadTest, EachMinuteOfAutomaticModeReceivesTheNewMailWithItsRows) {
    QSet<QString> subjects;
    int mailNo = 0;
    const auto put = [&](int n) {
        for (int i = 0; i < n; ++i, ++mailNo) {
            dovecot.addMail("taro", Mail(mailNo));
            subjects << QStringLiteral("minute mail %1").arg(mailNo);
        }
    };
    put(2);
    ASSERT_TRUE(dovecot.start());
    Account();
    ASSERT_TRUE(StartStation());
    form.onRecv = [] { QOR_Module::ChannelDataSet(SlotMailS, QStringLiteral("Command\tRECV"), SlotMain); };

    Start(QStringLiteral("11"), 1);
    RunUntil(At(0, 12, 0, 6));  // the first minute's check
    ASSERT_EQ(form.recvClicks, 1);
    ASSERT_TRUE(MailsArrived(mailNo)) << dovecot.log().toStdString();
    for (int minute = 1; minute <= 4; ++minute) {
        put(minute % 2 + 1);
        RunMinutes(1);
        ASSERT_EQ(form.recvClicks, minute + 1);
        ASSERT_TRUE(MailsArrived(mailNo)) << "minute " << minute << "\n" << dovecot.log().toStdString();
    }
    // A minute with nothing new files nothing: once a run has logged out of
    // the provider again, the box holds what it held.
    const auto sessions = [&] { return dovecot.log().count(QStringLiteral("Disconnected: Logged out")); };
    const int before = sessions();
    RunMinutes(1);
    EXPECT_EQ(form.recvClicks, 6);
    EXPECT_TRUE(kivotest::ReceiveUntil([&] { return sessions() > before; })) << dovecot.log().toStdString();
    EXPECT_EQ(StoredCount(), mailNo);

    Table rows;
    const auto load = [&] {
        AllDEF::SetTableColumns(TableKinds::kMail, rows);
        LVBaseModule::LoadTableFile(rows, folder.file("受信/RecvMail.inf"), 100, 0);
        return rows.rowCount();
    };
    ASSERT_TRUE(EventWait::until([&] { return load() == mailNo; }, kivotest::kRoadWaitMs));
    QSet<QString> seen;
    for (int r = 1; r <= rows.rowCount(); ++r) {
        seen << rows.cell(r, MailRow::kTitle);
        EXPECT_TRUE(QFile::exists(folder.file("受信/" + rows.cell(r, MailRow::kMessageId)))) << r;
        EXPECT_EQ(rows.cell(r, MailRow::kLastAccess), "未開封");
        EXPECT_EQ(rows.cell(r, MailRow::kMasterAcountId), "0001");
    }
    EXPECT_EQ(seen, subjects);
}

}  // namespace
