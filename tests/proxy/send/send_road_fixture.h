// The send run in the test's own process as the main program, with the real
// KivoSock started for the test's station and a real SMTP server (aiosmtpd,
// or a plain socket peer) on loopback. The engine's lines reach the send run
// through the main program's dispatch; a POP-before-SMTP login's successful
// end continues into the account's send run as the receive run does.
#pragma once

#include "foundation/channel/channel_words.h"
#include "foundation/channel/list_snapshot.h"
#include "foundation/channel/qor_module.h"
#include "foundation/channel/sock_protocol.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/table_store.h"
#include "maillib/companions/companion_launcher.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "proxy/engine_link/kivo_sock_com_chk.h"
#include "proxy/receive/receive_line_handlers.h"
#include "proxy/local_servers/local_server_handlers.h"
#include "proxy/send/send_run.h"
#include "proxy/send/smtp_script.h"
#include "tests/proxy/send/send_fixture.h"
#include "tests/support/smtp_road_peer.h"
#include "tests/support/station_process.h"
#include "tests/support/station_waits.h"

#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace kivotest {

// The main program's handlers, with the receive run's rule for a
// POP-before-SMTP login: logged in, the account's send run follows.
class RoadHandlers : public ReceiveLineHandlers {
public:
    RoadHandlers() : ReceiveLineHandlers(localServers_) {}
    void CPOP3ActiveSet(const QString& report, const QString&, const QString& aid, int status) override {
        if (report.toUpper() == QLatin1String("OK")) return;
        ++loginsEnded;
        if ((status & 0x9000) != 0x1000) return;
        Table* accounts = TableList(MailBoxes::kAcounts);
        const int row = LVBaseModule::FindRow(*accounts, AcountRow::kAcountId, aid, 0);
        accounts->setCell(row, 17, QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")));
        if (status & SockProtocol::kOptionPopBeforeSmtp) SendRun::AcountSendRun(aid);
    }
    int loginsEnded = 0;

private:
    LocalServerHandlers localServers_;
};

class SendRoadTest : public SendStation {
protected:
    void SetUp() override {
        qputenv("KIVO_NET_TIMEOUT_MS", "5000");
        ASSERT_TRUE(QOR_Module::ChannelCreate());
        QObject::connect(&window, &KivoMapWindow::keyDown, [this](int key) {
            int sender = 0;
            const QString line = QOR_Module::ChannelDataGet(key, sender, 1);
            if (sender == SlotSock && !line.isEmpty()) {
                engineLines << line;
                ProxyEngineLines::KivoSockComChk(line, handlers);
            }
        });
        ASSERT_TRUE(QOR_Module::ChannelUseSet(SlotMain, &window));
        ASSERT_TRUE(engine.start(QStringLiteral("KivoSock")));
        ASSERT_TRUE(kivotest::EngineUp());
        SendRun::Links links;
        links.receivePendingAdd = [this] { ++loginsStarted; };
        links.errorBox = [this](const QString& text) { errors << text; };
        links.waitingNotice = [this](const QString& text) { waiting << text; };
        SendRun::Install(std::move(links));
        options = ProxyOptions{};
    }
    void TearDown() override {
        QOR_Module::ChannelDataSet(SlotMain, QStringLiteral("Quit"), SlotSock);
        EventWait::until([] { return KivoMapActiveChk(SlotSock) == 0; }, 10000);
        QOR_Module::ChannelClose(SlotMain);
        EngineEnded();
        SendRun::Install({});
        options = ProxyOptions{};
    }

    // The standard account sending through the peer.
    void standardAccount(const SmtpPeer& peer) {
        const int row = addAccount(QStringLiteral("0001"), QStringLiteral("taro"), QStringLiteral("example.jp"));
        station.accounts().setCell(row, 5, QString::number(peer.port()));
    }

    // Presses the send button and waits until the run has closed.
    bool sendAndWait(int timeoutMs = 60000) {
        SendRun::SENDCOM_Click();
        return waitClosed(timeoutMs);
    }
    bool waitClosed(int timeoutMs = 60000) {
        return EventWait::until([] { return SendRun::SendRunning == 0 && SendRun::SendPendingCount == 0; },
                                timeoutMs);
    }
    // The engine's end told to the send run, as the station tells it (the
    // engine here is the test's, started before or after any the launcher
    // counts).
    static void EngineEnded() { SendRun::EngineGone(Companions::Launches(SlotSock)); }
    bool inBox(int box, const QString& msid) const { return QFile::exists(MailBoxPath(box) + msid); }
    QString transcript() const { return engineLines.join(u'\n'); }

    KivoMapWindow window;
    RoadHandlers handlers;
    StationProcess engine;
    ProxyOptions& options = MainOptions::Current();
    QStringList engineLines;
    QStringList errors;
    QStringList waiting;
    int loginsStarted = 0;
};

}  // namespace kivotest
