// The local server ports changed while the real engine runs: the old listener
// closes and a poplib client is greeted on the new port; a new port that
// another program holds is refused with the two messages, its listener is
// closed, and the old port goes on serving.
#include "foundation/files/program_folder.h"
#include "maillib/companions/main_options.h"
#include "platform/event_wait.h"
#include "proxy/engine_link/engine_commands.h"
#include "proxy/engine_link/kivo_sock_com_chk.h"
#include "proxy/engine_link/station_engine_handlers.h"
#include "proxy/local_servers/local_server_handlers.h"
#include "settings/ports/server_set_dialog.h"
#include "settings/ports/server_set_texts.h"
#include "tests/support/channel_harness.h"
#include "tests/support/loopback_port.h"
#include "tests/support/outside_tool.h"
#include "tests/support/station_process.h"
#include "tests/support/station_waits.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTcpSocket>

#include <pwd.h>
#include <unistd.h>

namespace {

// What a poplib client hears on connecting: the greeting, or "" when refused.
QString PoplibGreeting(int port) {
    QProcess p;
    p.start(kivotest::ToolPath(QStringLiteral("python3")),
            {QStringLiteral("-c"),
             QStringLiteral("import poplib,sys\ntry:\n print(poplib.POP3('127.0.0.1', int(sys.argv[1]), timeout=60)"
                            ".getwelcome().decode())\nexcept OSError:\n pass"),
             QString::number(port)});
    if (!p.waitForFinished(90000)) return QStringLiteral("(poplib hung)");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The local servers' lines go to the station's handlers; no fetch runs here.
class PortsLineHandlers : public StationEngineHandlers {
public:
    using StationEngineHandlers::StationEngineHandlers;
    void CPOP3UidlSet(const QString&, const QString&, const QString&) override {}
    void CPOP3UidlChk(const QString&, const QString&, int, qint64) override {}
    void CPOP3Meiwaku(const QString&, const QString&, int, const QString&, int, int) override {}
    void CPOP3MailNote(const QString&, const QString&, const QString&, int, int) override {}
    void CPOP3ActiveSet(const QString&, const QString&, const QString&, int) override {}
};

bool Refused(int port) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    return !socket.waitForConnected(1000);
}

class ServerPortsLive : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(main.holdsSlot());
        ASSERT_TRUE(engine.start(QStringLiteral("KivoSock")));
        ASSERT_TRUE(main.engineSays(QStringLiteral("Active\t3")));
        env.engineWorkFolder = ProgramFolder() + QStringLiteral("KivoSock/");
        LocalServerCalls local;
        local.answer = [this](const QString& line) { main.send(line); };
        local.portInUse = [this](const QString& message, int mode) {
            ServerSetDialog::PortInUse(message, mode, calls);
        };
        handlers = std::make_unique<LocalServerHandlers>(local);
        lineHandlers = std::make_unique<PortsLineHandlers>(*handlers);

        calls.listenerNumber = [this](bool smtp) {
            return smtp ? handlers->SmtpListenSockNo : handlers->Pop3ListenSockNo;
        };
        calls.listenerClose = [this](int n) { main.send(QStringLiteral("Close\t%1").arg(n)); };
        calls.serverStart = [this](bool smtp, int port) {
            startedPort = port;
            main.send(EngineCommands::ServerCommand(smtp, port, env).join(QLatin1Char('\t')));
        };
        // The dialog's message box: while it is up the engine's reports come in.
        calls.msgOk = [this](const QString& text, int) {
            shown << text;
            if (text.startsWith(ServerSetTexts::kMailerHead)) settle();
        };
        calls.closeMsgForms = [this] { shown << QStringLiteral("(box closed)"); };
        calls.notice = [this](const QString& text, int, int) { shown << text; };

        oldPort = kivotest::FreeLoopbackPort();
        newPort = kivotest::FreeLoopbackPort();
        calls.serverStart(false, oldPort);
        settle();
        ASSERT_GE(handlers->Pop3ListenSockNo, 0) << main.transcript().toStdString();
        ASSERT_TRUE(PoplibGreeting(oldPort).startsWith(QStringLiteral("+OK")));
        options.pop3Port = oldPort;
    }
    void TearDown() override { main.send(QStringLiteral("Quit")); }

    // Hands the engine's lines to the station's handlers until the last
    // started listener listens or the engine reports its port in use.
    void settle() {
        const qint64 pid = engine.processId();
        bool reported = false, refused = false;
        EventWait::until(
            [&] {
                for (; seen < main.lines().size(); ++seen) {
                    const QString& line = main.lines()[seen];
                    ProxyEngineLines::KivoSockComChk(line, *lineHandlers);
                    reported = reported || line.startsWith(QStringLiteral("SPOP3\tOK\t")) ||
                               line.startsWith(QStringLiteral("SSMTP\tOK\t"));
                    refused = refused || line.startsWith(QStringLiteral("ReRise\t"));
                }
                return refused || (reported && kivotest::LoopbackPortListenedBy(startedPort, pid));
            },
            15000);
    }

    kivotest::TempProgramFolder folder;
    kivotest::MainProgramHarness main;
    kivotest::StationProcess engine;
    EngineCommands::Environment env;
    std::unique_ptr<LocalServerHandlers> handlers;
    std::unique_ptr<PortsLineHandlers> lineHandlers;
    SettingsCalls calls;
    ProxyOptions options;
    QStringList shown;
    qsizetype seen = 0;
    int startedPort = 0, oldPort = 0, newPort = 0;
};

TEST_F(ServerPortsLive, TheNewPortServesAndTheOldOneRefuses) {
    ServerSetDialog dialog(options, calls);
    dialog.start(ServerSetDialog::kBoth);
    dialog.portText[1] = QString::number(newPort);
    EXPECT_TRUE(dialog.confirm());
    EXPECT_EQ(shown, QStringList{ServerSetTexts::kMailerHead + ServerSetTexts::kPop3 + ServerSetTexts::kMailerTail});
    EXPECT_TRUE(PoplibGreeting(newPort).startsWith(QStringLiteral("+OK")));
    EXPECT_TRUE(EventWait::until([&] { return Refused(oldPort); }, 10000)) << main.transcript().toStdString();
    EXPECT_EQ(options.pop3Port, newPort);
}

TEST_F(ServerPortsLive, AHeldPortIsRefusedAndTheOldPortGoesOnServing) {
    QProcess holder;
    holder.start(kivotest::ToolPath(QStringLiteral("python3")),
                 {QStringLiteral("-c"),
                  QStringLiteral("import socket,sys\ns=socket.socket()\ns.bind(('127.0.0.1',int(sys.argv[1])))\n"
                                 "s.listen()\nprint('ready',flush=True)\nsys.stdin.read()"),
                  QString::number(newPort)});
    ASSERT_TRUE(holder.waitForReadyRead(kivotest::kRoadWaitMs));
    ASSERT_EQ(holder.readAllStandardOutput().trimmed(), QByteArray("ready"));

    ServerSetDialog dialog(options, calls);
    dialog.start(ServerSetDialog::kBoth);
    dialog.portText[1] = QString::number(newPort);
    EXPECT_FALSE(dialog.confirm());
    // The holder is this test's program: the message names its local account.
    const QString inUse = QStringLiteral("ＰＯＰ３のポートアドレス[%1]は既に使用されています。\r\n"
                                         "使用しているのは、このパソコンのローカルアカウント %2 のプログラムです。\r\n"
                                         "使用されているアドレスは 127.0.0.1 です。「localhost」に設定したメールソフトは、"
                                         "このプログラムに接続することがあります。\r\n"
                                         "変更してください")
                              .arg(newPort)
                              .arg(QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name));
    EXPECT_EQ(shown, (QStringList{ServerSetTexts::kMailerHead + ServerSetTexts::kPop3 + ServerSetTexts::kMailerTail,
                                  QStringLiteral("(box closed)"), inUse, ServerSetTexts::kRetry}))
        << main.transcript().toStdString();
    EXPECT_EQ(dialog.portText[1], QString::number(oldPort));
    EXPECT_EQ(options.pop3Port, oldPort);

    // The refusal may come before the listener on the old port is back.
    EXPECT_TRUE(EventWait::until(
        [&] {
            settle();
            return kivotest::LoopbackPortListenedBy(oldPort, engine.processId());
        },
        30000))
        << main.transcript().toStdString();
    EXPECT_TRUE(PoplibGreeting(oldPort).startsWith(QStringLiteral("+OK"))) << main.transcript().toStdString();
    // The listener refused the new port was closed rather than left waiting
    // for it: it would take the port once the holder lets it go. (The old
    // port's new listener may be refused too, for the moment its closed
    // listener still holds the port, and waits for it.)
    QString refusedListener;
    for (const QString& line : main.lines())
        if (line.startsWith(QStringLiteral("ReRise\t")) && line.section(QLatin1Char('\t'), 3, 3) == QString::number(newPort))
            refusedListener = line.section(QLatin1Char('\t'), 2, 2);
    ASSERT_FALSE(refusedListener.isEmpty());
    EXPECT_TRUE(EventWait::until(
        [&] { return main.lines().contains(QStringLiteral("SPOP3\tSingleEnd\t%1\t\t0").arg(refusedListener)); },
        30000))
        << main.transcript().toStdString();
    holder.closeWriteChannel();
    holder.waitForFinished(5000);
}

}  // namespace
