/*
 * Checks the ports dialog without opening real ports: a record stands in for the local servers and
 * message boxes and logs their calls in order. Confirming is tested first, where a changed port
 * closes the old listener, starts a new one and shows a message, while a bad port changes nothing.
 * Then come reports of a port already in use, which may arrive while the dialog is still inside
 * confirm. The dialog and the reporting side write to the same record, so the log shows how their
 * calls interleave.
 */
#include "maillib/companions/main_options.h"
#include "settings/ports/server_set_dialog.h"
#include "settings/ports/server_set_texts.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

namespace T = ServerSetTexts;

// Records what the dialog does to the local servers and shows.
struct PortsRecord {
    // Server calls and message texts share one list, so comparing it also checks their order.
    QStringList calls;
    // The listener numbers the dialog is told; they do not change when a server is started, so a
    // second close names 5 again.
    int smtpListener = 5;
    int pop3Listener = 6;
    // Runs while the dialog's first message is up, as the engine's report would.
    std::function<void()> duringMessage;
};

// The calls keep a reference to the record, which must outlive them. Two sets made from one record
// write to the same log.
SettingsCalls PortsCalls(PortsRecord& r) {
    SettingsCalls calls;
    calls.listenerNumber = [&r](bool smtp) { return smtp ? r.smtpListener : r.pop3Listener; };
    calls.listenerClose = [&r](int n) { r.calls << QStringLiteral("Close %1").arg(n); };
    calls.serverStart = [&r](bool smtp, int port) {
        r.calls << QStringLiteral("%1 %2").arg(smtp ? "SSMTP" : "SPOP3").arg(port);
    };
    calls.msgOk = [&r](const QString& text, int) {
        r.calls << text;
        // The hook is emptied before it runs. The report it delivers shows a message through this
        // same call, and would otherwise start the hook again without end.
        if (auto run = std::exchange(r.duringMessage, nullptr)) run();
    };
    calls.closeMsgForms = [&r] { r.calls << QStringLiteral("closed box"); };
    calls.notice = [&r](const QString& text, int, int seconds) { r.calls << QStringLiteral("%1s ").arg(seconds) + text; };
    calls.openServerSetFor = [&r](int mode) { r.calls << QStringLiteral("open %1").arg(mode); };
    return calls;
}

// Mode 0 locks the SMTP field and leaves POP3 open, mode 1 does the reverse, and 3 and -1 leave
// both open. The texts are the default ports, 25 and 110, in every mode.
TEST(ServerSetModes, TheConflictsFieldAloneStaysEditable) {
    const struct {
        int mode;
        bool smtp, pop3;
    } cases[] = {{0, false, true}, {1, true, false}, {3, true, true}, {-1, true, true}};
    for (const auto& c : cases) {
        ProxyOptions options;
        ServerSetDialog dialog(options, {});
        dialog.start(c.mode);
        EXPECT_EQ(dialog.portEnabled[0], c.smtp) << c.mode;
        EXPECT_EQ(dialog.portEnabled[1], c.pop3) << c.mode;
        EXPECT_EQ(dialog.portText[0], QStringLiteral("25"));
        EXPECT_EQ(dialog.portText[1], QStringLiteral("110"));
    }
}

// Holds the typed ports, the calls expected in order, what confirm returns, and the ports stored
// afterwards. A pop3Listener of -1 means no listener is known.
struct ConfirmCase {
    const char* name;
    QString smtp, pop3;
    int pop3Listener;
    QStringList calls;
    bool closes;
    int smtpPort, pop3Port;
};

class ServerSetConfirm : public ::testing::TestWithParam<ConfirmCase> {};

TEST_P(ServerSetConfirm, ClosesAndStartsListenersAsThePortsSay) {
    const ConfirmCase& c = GetParam();
    ProxyOptions options;
    PortsRecord record;
    record.pop3Listener = c.pop3Listener;
    ServerSetDialog dialog(options, PortsCalls(record));
    dialog.start(ServerSetDialog::kBoth);
    dialog.portText[0] = c.smtp;
    dialog.portText[1] = c.pop3;
    EXPECT_EQ(dialog.confirm(), c.closes);
    EXPECT_EQ(record.calls, c.calls);
    EXPECT_EQ(options.smtpPort, c.smtpPort);
    EXPECT_EQ(options.pop3Port, c.pop3Port);
}

const QString kPop3Message = T::kMailerHead + T::kPop3 + T::kMailerTail;

// A listener is touched only when its port changed: with POP3 alone changed, listener 5 stays
// open. With no known listener there is no close, just the start. 2110.4 is taken as 2110. Ports
// run from 1 to 65535, and a text outside that gives the range message with both stored ports
// kept, before any listener is closed. When both change, SMTP is handled before POP3 and one
// message names both.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServerSetConfirm,
    ::testing::Values(
        ConfirmCase{"Unchanged", "25", "110", 6, {}, true, 25, 110},
        ConfirmCase{"Pop3Only", "25", "2110.4", 6, {"Close 6", "SPOP3 2110", kPop3Message}, true, 25, 2110},
        ConfirmCase{"NoListenerKnown", "25", "2110", -1, {"SPOP3 2110", kPop3Message}, true, 25, 2110},
        ConfirmCase{"Both", "2525", "2110", 6,
                    {"Close 5", "SSMTP 2525", "Close 6", "SPOP3 2110", T::kMailerHead + T::kBoth + T::kMailerTail},
                    true, 2525, 2110},
        ConfirmCase{"NotANumber", "abc", "110", 6, {T::kPortRange}, false, 25, 110},
        ConfirmCase{"Zero", "25", "0", 6, {T::kPortRange}, false, 25, 110},
        ConfirmCase{"AboveTheRange", "65536", "110", 6, {T::kPortRange}, false, 25, 110},
        ConfirmCase{"BeyondThirtyTwoBits", "25", "99999999999", 6, {T::kPortRange}, false, 25, 110},
        ConfirmCase{"HighestPort", "65535", "110", 6,
                    {"Close 5", "SSMTP 65535", T::kMailerHead + T::kSmtp + T::kMailerTail}, true, 65535, 110}),
    [](const auto& info) { return std::string(info.param.name); });

// The listener of the refused port (which would wait for it) is closed
// before the former port's is started again.
TEST(ServerSetConflict, TheFormerPortIsPutBackAndItsListenerStartedAgain) {
    ProxyOptions options;
    // 2525 is the port in use before the edit, and the one the conflict must bring back.
    options.smtpPort = 2525;
    PortsRecord record;
    ServerSetDialog dialog(options, PortsCalls(record));
    dialog.start(ServerSetDialog::kBoth);
    dialog.portText[0] = QStringLiteral("2526");
    dialog.portText[1] = QStringLiteral("2110");
    const QString report = QStringLiteral("ＳＭＴＰのポートアドレス[2526]は既に使用されています。");
    SettingsCalls station = PortsCalls(record);
    // The report comes while confirm is showing its message, when both listeners have already been
    // started on the new ports.
    record.duringMessage = [&] { ServerSetDialog::PortInUse(report, ServerSetDialog::kSmtpOnly, station); };

    // The conflict makes confirm return false, so the dialog stays open for another try.
    EXPECT_FALSE(dialog.confirm());
    EXPECT_EQ(record.calls, (QStringList{"Close 5", "SSMTP 2526", "Close 6", "SPOP3 2110",
                                         T::kMailerHead + T::kBoth + T::kMailerTail, "closed box",
                                         QStringLiteral("10s ") + report, T::kRetry, "Close 5", "SSMTP 2525"}));
    // Just the refused SMTP port goes back, in the field and in the options; POP3 keeps its new
    // 2110.
    EXPECT_EQ(dialog.portText[0], QStringLiteral("2525"));
    EXPECT_EQ(options.smtpPort, 2525);
    EXPECT_EQ(options.pop3Port, 2110);

    // The fields now match the stored ports, so confirming again closes and starts nothing.
    record.calls.clear();
    EXPECT_TRUE(dialog.confirm());
    EXPECT_TRUE(record.calls.isEmpty());
}

// With no dialog the report shows its message and then asks for one in mode 1, where SMTP can be
// edited. If a dialog exists, even one not yet started, the message comes alone and no report is
// left waiting.
TEST(ServerSetConflict, AReportWithTheDialogClosedShowsTheMessageAndOpensIt) {
    PortsRecord record;
    ServerSetDialog::PortInUse(QStringLiteral("in use"), ServerSetDialog::kSmtpOnly, PortsCalls(record));
    EXPECT_EQ(record.calls, (QStringList{"10s in use", "open 1"}));

    ProxyOptions options;
    ServerSetDialog dialog(options, {});
    record.calls.clear();
    ServerSetDialog::PortInUse(QStringLiteral("in use"), ServerSetDialog::kPop3Only, PortsCalls(record));
    EXPECT_EQ(record.calls, QStringList{"10s in use"});
    EXPECT_EQ(ServerSetState::Reported, ServerSetState::kNone);
}

}  // namespace
