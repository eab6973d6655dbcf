// A send that fails at the provider, with the real programs on a display:
// the provider's SMTP server is down, the pop-up shows the mail waiting, the
// family sends through the mailbox window's menu, and KivoMail says so in
// its box (「［example.jp］送信エラーです」, which closes itself after 15 s)
// while the mail waits in 送信.
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/settings/settings_store.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "proxy/core/proxy_settings_names.h"
#include "tests/proxy/one_account_station.h"
#include "tests/support/loopback_port.h"
#include "tests/support/station_process.h"
#include "tests/support/station_waits.h"
#include "tests/support/x_screen.h"
#include "tests/support/xvfb_display.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <X11/keysym.h>

namespace {

class SendErrorOnADisplay : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kivotest::XvfbDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed";
        if (!kivotest::XvfbDisplay::WindowManagerInstalled()) GTEST_SKIP() << "openbox is not installed";
        ASSERT_FALSE(display.name().isEmpty()) << "Xvfb gave no display number";
        ASSERT_TRUE(display.startWindowManager());
        x.set(display.name());
        platform.set(QStringLiteral("xcb"));
        // The X server's GL driver leaves allocations at the program's end
        // that the leak checker cannot name; faults are still caught.
        const QString lsan = qEnvironmentVariable("LSAN_OPTIONS");
        leaks.set(lsan + (lsan.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
        timeout.set("5000");
        station.WithoutDesktopTools();
        MailFolderSet(station.folder.path());
    }
    void TearDown() override {
        kivotest::EndStationAndEngine(main);
    }

    kivotest::XvfbDisplay display{QStringLiteral("1024x768x24")};
    kivotest::ScopedEnvironment x{"DISPLAY"}, platform{"QT_QPA_PLATFORM"}, leaks{"LSAN_OPTIONS"},
        timeout{"KIVO_NET_TIMEOUT_MS"};
    // The provider's SMTP port: nobody listens there.
    const int downPort = kivotest::FreeLoopbackPort();
    kivotest::OneAccountStation station{downPort};
    kivotest::StationProcess main;
};

TEST_F(SendErrorOnADisplay, TheFamilyIsToldThatTheProviderTookNoMail) {
    const QString msid = QStringLiteral("0123456789abcdef0123456789abcdef");
    station.folder.put(QStringLiteral("送信/") + msid,
                       "From: taro@example.jp\r\nTo: hanako@example.com\r\nSubject: weekend\r\n\r\nSee you.\r\n");
    Table send;
    AllDEF::SetTableColumns(TableKinds::kMail, send);
    const int row = send.addRow(QStringLiteral("weekend"));
    send.setCell(row, MailRow::kTo, QStringLiteral("hanako@example.com"));
    send.setCell(row, MailRow::kMessageId, msid);
    send.setCell(row, MailRow::kMasterAcountId, QStringLiteral("0001"));
    ASSERT_TRUE(LVBaseModule::SaveTableFile(send, TableFileName(MailBoxes::kSend), 1, 0));
    SettingsStore::SaveSetting(ProxySettings::kApp, ProxySettings::kSection, ProxySettings::kMailboxShown, "1");
    main.keepStandardError();
    ASSERT_TRUE(main.start(QStringLiteral("KivoMail")));
    ASSERT_TRUE(kivotest::StationUp()) << main.standardError().toStdString();
    kivotest::XScreen screen(display.name());
    ASSERT_TRUE(screen.connected());
    ASSERT_EQ(screen.find(QStringLiteral("確認")), 0u) << "a box stood open before the send";

    // The pop-up shows the send box's list, as the pet's request asks it.
    KivoMapWindow pet;
    ASSERT_TRUE(QOR_Module::ChannelUseSet(8, &pet));
    ASSERT_TRUE(QOR_Module::ChannelDataSet(8, QStringLiteral("Wandrel\tPOPUPREQ\t2"), SlotMain));
    ASSERT_TRUE(EventWait::until([&] { return screen.find(QStringLiteral("送信メール表示")) != 0; }, 60000))
        << "no pop-up; the screen has: " << screen.titles().join(" | ").toStdString();
    // ﾌｧｲﾙ(&F) → ﾒｰﾙ送信(&S) in the mailbox window, as the family sends.
    xcb_window_t mailbox = 0;
    ASSERT_TRUE(EventWait::until([&] { return (mailbox = screen.find(QStringLiteral("詳細表示"))) != 0; }, 60000))
        << "no mailbox window; the screen has: " << screen.titles().join(" | ").toStdString();
    const xcb_window_t menu = screen.openMenu(mailbox, XK_f, {XK_Alt_L});
    ASSERT_NE(menu, 0u) << "the file menu did not open";
    ASSERT_TRUE(screen.menuKey(menu, XK_s));

    xcb_window_t box = 0;
    ASSERT_TRUE(EventWait::until([&] { return (box = screen.find(QStringLiteral("確認"))) != 0; }, 60000))
        << "the failed send was not told; the screen has: " << screen.titles().join(" | ").toStdString();
    QString why;
    kivotest::KeepShot(kivotest::XServerShot(display.name(), box, &why), QStringLiteral("send-error-box.png"));
    kivotest::KeepShot(kivotest::XServerShot(display.name(), 0, &why), QStringLiteral("send-error-screen.png"));
    EXPECT_TRUE(station.folder.get(QStringLiteral("送信/") + msid).startsWith("From: taro@example.jp"))
        << "the mail waits in 送信";
    // The box closes itself.
    QElapsedTimer shown;
    shown.start();
    EXPECT_TRUE(EventWait::until([&] { return screen.find(QStringLiteral("確認")) == 0; }, 60000));
    EXPECT_GE(shown.elapsed(), 10000) << "it stays long enough to be read";
    QOR_Module::ChannelClose(8);
}

}  // namespace
