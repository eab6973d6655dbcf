// The SMTP sessions in an engine of the test's own process, with the main
// program played by the harness and the network peer by a real program or a
// scripted peer on loopback. The network time-out is shortened for the whole
// test program through its setting, before any session reads it.
#pragma once

#include "tests/support/peak_memory.h"

#include "platform/event_wait.h"

#include "engine/sessions/smtp_client/smtp_client.h"
#include "engine/sessions/smtp_server/smtp_server.h"
#include "foundation/channel/list_snapshot.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/scripted_peer.h"
#include "tests/support/loopback_port.h"

#include <QCoreApplication>
#include <QProcess>

namespace kivotest {

inline constexpr int kTestNetTimeoutMs = 10000;

// A send to 127.0.0.1:port for account 0002 playing `script`, written into
// the work folder as the main program hands it over under the list id; ""
// when the script could not be written.
inline QString SendCommandLine(const QString& workFolder, qint64 listId, int port, const QStringList& script) {
    QVector<ListSnapshot::Item> items;
    for (const QString& line : script) items.push_back({line, 0});
    if (!ListSnapshot::Write(ListSnapshot::FilePath(workFolder, listId), items)) return QString();
    return QStringList{SockProtocol::CSMTP, QStringLiteral("7"), QString::number(port), workFolder,
                       QStringLiteral("0"), QString::number(listId), QStringLiteral("0002"),
                       QStringLiteral("127.0.0.1"), QStringLiteral("taro"), QStringLiteral("secret"), QString()}
        .join(QLatin1Char('\t'));
}

class SmtpSessionTest : public EngineDialogue {
protected:
    static constexpr qint64 kScriptId = 12;

    explicit SmtpSessionTest(int requestWaitMs = kAnswerWaitMs)
        : SmtpSessionTest(SockEngineOptions{requestWaitMs, {}}) {}
    explicit SmtpSessionTest(SockEngineOptions options) : EngineDialogue(std::move(options)) {
        qputenv("KIVO_NET_TIMEOUT_MS", QByteArray::number(kTestNetTimeoutMs));
        QDir().mkpath(sendBox());
    }
    void SetUp() override {
        EngineDialogue::SetUp();
        SessionKinds::Register(SockProtocol::CSMTP, SockProtocol::KindCSMTP, SmtpClient::Run);
        SessionKinds::Register(SockProtocol::SSMTP, SockProtocol::KindSSMTP, SmtpServer::Run);
    }
    void TearDown() override {
        EngineDialogue::TearDown();
        SessionKinds::Unregister(SockProtocol::CSMTP);
        SessionKinds::Unregister(SockProtocol::SSMTP);
    }

    // A send to 127.0.0.1:port playing `script` (written as the main program
    // hands it over).
    QString sendCommand(int port, const QStringList& script) const {
        return SendCommandLine(workFolder(), kScriptId, port, script);
    }
    void putBody(const QString& msid, const QByteArray& bytes) const {
        folder.put(QStringLiteral("KivoSock/") + msid + QStringLiteral(".smtp"), bytes);
    }

    QString sendBox() const { return folder.file(QStringLiteral("送信/")); }
    QString serverCommand(int port) const {
        return QStringList{SockProtocol::SSMTP, QStringLiteral("7"), QString::number(port), sendBox(), QString(),
                           QString(), QString(), QString(), QString(), QString(), QString()}
            .join(QLatin1Char('\t'));
    }
    // Starts the local server on a free port; the port.
    int startServer() {
        const int port = FreeLoopbackPort();
        main.send(serverCommand(port));
        EXPECT_TRUE(main.engineSays(QStringLiteral("SSMTP\tOK\t0\t\t0")));
        EXPECT_TRUE(main.logShows(QStringLiteral("SSMTP開始")));
        // "OK" tells the command was taken; the listener thread may not listen yet.
        EXPECT_TRUE(EventWait::until(
            [port] { return LoopbackPortListenedBy(port, QCoreApplication::applicationPid()); }, 10000));
        return port;
    }
};

// Debian's python3 with its packages (aiosmtpd), not whatever is first on PATH.
inline const QString kDebianPython = QStringLiteral("/usr/bin/python3");

inline QString PeerScript(const char* name) {
    return QStringLiteral(KIVO_SOURCE_DIR "/tests/engine/peers/") + QLatin1String(name);
}

}  // namespace kivotest
