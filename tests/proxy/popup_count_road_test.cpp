// The pop-up's count on a display, with the real KivoMail, its KivoSock, the
// real QOR_POPUP it starts and Dovecot as the provider: the list of 受信 the
// family asks for counts the mails 受信 holds after the start moved the read
// one to 受信済; a mail the station moves to 受信済 while the list is shown
// (as the minute work moves a read one) and a mail a member's client fetched
// and deleted through the local server leave the count with their rows.
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/settings/settings_names.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "platform/event_wait.h"
#include "proxy/core/proxy_settings_names.h"
#include "tests/proxy/kivomail_station.h"
#include "tests/proxy/receive_box_rows.h"
#include "tests/support/dovecot_server.h"
#include "tests/support/loopback_port.h"
#include "tests/support/station_process.h"
#include "tests/support/station_waits.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/x_screen.h"
#include "tests/support/programs_on_display.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

namespace S = ProxySettings;

const QString kFamilyClients = QStringLiteral(KIVO_SOURCE_DIR "/tests/proxy/local_servers/fixtures/local_clients.py");

// The caption of the pop-up's receive list holding n mails.
QString ReceiveCaption(int n) { return QStringLiteral("受信メール表示[%1件]").arg(n); }

class PopUpCountRoad : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString why = kivotest::DovecotServer::unavailableReason(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        if (!kivotest::XvfbDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed";
        if (!kivotest::XvfbDisplay::WindowManagerInstalled()) GTEST_SKIP() << "openbox is not installed";
        python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
        ASSERT_FALSE(python.isEmpty());
    }

    int FilesIn(const QString& box) const {
        return int(QDir(folder.file(box)).entryList(QDir::Files).filter(QStringLiteral("popcount")).size());
    }

    kivotest::TempProgramFolder folder;
    QTemporaryDir emptyBin;
    kivotest::ScopedEnvironment path{"PATH"};
    kivotest::DovecotServer dovecot;
    kivotest::StationProcess station;
    QString python;
};

TEST_F(PopUpCountRoad, TheReceiveListCountsWhatTheBoxHoldsAfterAMoveAndAClientsDelete) {
    const kivotest::ProgramsOnDisplay display;
    ASSERT_TRUE(display.up()) << "no display with a window manager";
    // The station ends before its display does.
    const auto endStation = qScopeGuard([&] { kivotest::EndStationAndEngine(station); });
    kivotest::XScreen screen(display.name());
    ASSERT_TRUE(screen.connected());

    dovecot.addUser(QStringLiteral("taro"), QStringLiteral("Taro-Pass"));
    ASSERT_TRUE(dovecot.start());
    folder.put(QStringLiteral("acount.ini"), kivotest::TaroOnLoopbackAccount(dovecot.port()));
    ASSERT_TRUE(kivotest::FillReceiveBox(folder, 4, QStringLiteral("popcount")));
    const int pop3Port = kivotest::FreeLoopbackPort();
    for (const auto& [key, value] :
         {std::pair{S::kCheckAccounts, QStringLiteral("0001")}, {S::kSmtpPort, QString::number(kivotest::FreeLoopbackPort())},
          {S::kPop3Port, QString::number(pop3Port)}, {S::kProgramState, QStringLiteral("0")},
          {S::kMailboxShown, QStringLiteral("0")}, {S::kPopUpMode, QStringLiteral("1")},
          // Read mail goes to 受信済 at the start; a mail a client deletes, too.
          {S::kUnreadRule, QStringLiteral("10")}, {S::kOuterMailerDelete, QStringLiteral("1")}})
        SettingsStore::SaveSetting(S::kApp, S::kSection, key, value);
    path.set(emptyBin.path());

    ASSERT_TRUE(station.start(QStringLiteral("KivoMail")));
    ASSERT_TRUE(kivotest::StationUp());
    ASSERT_TRUE(EventWait::until([&] { return FilesIn(QStringLiteral("受信済")) == 1; }, kivotest::kRoadWaitMs))
        << "the start moved no read mail";

    // The family asks for the list of 受信 (the tray's 受信ﾒｰﾙ表示, here the pet's request).
    const auto caption = [&] {
        for (const QString& t : screen.titles())
            if (t.startsWith(QStringLiteral("受信メール表示["))) return t;
        return QString();
    };
    QOR_Module::ChannelDataSet(SlotWandrel, QStringLiteral("Wandrel\tPOPUPREQ\t0"), SlotMain);
    ASSERT_TRUE(EventWait::until([&] { return !caption().isEmpty(); }, kivotest::kRoadWaitMs))
        << "no pop-up; the screen has: " << screen.titles().join(" | ").toStdString();
    EXPECT_TRUE(caption().startsWith(ReceiveCaption(3))) << caption().toStdString();

    // A mail moved to 受信済 while the list is shown: the station tells the pop-up.
    QOR_Module::ChannelDataSet(SlotPopUp, QStringLiteral("Command\tMOVE\tpopcount2"), SlotMain);
    ASSERT_TRUE(EventWait::until([&] { return FilesIn(QStringLiteral("受信済")) == 2; }, kivotest::kRoadWaitMs))
        << "the mail did not move";
    EXPECT_TRUE(EventWait::until([&] { return caption().startsWith(ReceiveCaption(2)); }, 30000))
        << caption().toStdString();

    // taro's mail client fetches and deletes one mail through the local server.
    QTemporaryDir out;
    QProcess client;
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    client.start(python, {kFamilyClients, QStringLiteral("fetch"), QString::number(pop3Port), QStringLiteral("taro"),
                          QStringLiteral("Taro-Pass"), out.path(), QStringLiteral("--dele"), QStringLiteral("popcount4")});
    ASSERT_TRUE(EventWait::until([&] { return client.state() == QProcess::NotRunning; }, kivotest::kRoadWaitMs));
    ASSERT_EQ(client.exitCode(), 0);
    ASSERT_TRUE(EventWait::until([&] { return FilesIn(QStringLiteral("受信済")) == 3; }, kivotest::kRoadWaitMs))
        << "the deleted mail did not leave 受信";
    EXPECT_TRUE(EventWait::until([&] { return caption().startsWith(ReceiveCaption(1)); }, 30000))
        << caption().toStdString();
}

}  // namespace
