// The socket engine KivoSock: holds slot 3, turns every session command of
// the main program into a session with its own thread (at most 64 at once),
// passes the sessions' requests to the main program and their answers back,
// and ends on "Quit", or when the main program's slot, once held, is free
// again (a killed main program sends no "Quit"; without it the engine would
// hold the provider's session until the next start), or when its heartbeat
// has been silent past MainLiveness's bound.
// It never decides anything about mail itself.
#pragma once

#include "engine/engine_outbox.h"
#include "engine/main_liveness.h"
#include "engine/session_kinds.h"
#include "engine/session_record.h"
#include "engine/sessions/pop3_server/login_penalty.h"
#include "engine/sessions/smtp_server/sending_holds.h"
#include "foundation/channel/sock_protocol.h"
#include "platform/kivo_map.h"

#include <QObject>
#include <QStringList>
#include <QTimer>

#include <array>
#include <atomic>
#include <functional>
#include <thread>

// Half the table: a family's mail clients need a few connections each.
constexpr int kMaxLocalConnections = SockProtocol::kMaxSessions / 2;
// A quarter of those for the clients of one local account (the account that
// owns the client's socket): a program that holds every place it is given
// leaves the others' clients room.
constexpr int kLocalConnectionsPerAccount = kMaxLocalConnections / 4;

struct SockEngineOptions {
    int requestWaitMs = SockProtocol::kRequestWaitMs;
    // Starts a session's thread; throws std::system_error when the system
    // gives no thread. Empty: a plain std::thread. Tests put one that fails.
    std::function<std::thread(std::function<void()>)> startThread;
    // How often the engine looks whether the main program still holds its slot.
    int mainWatchMs = 1000;
    // Connections the local servers take at most: the rest of the table is
    // kept for the station's own sessions, so clients that connect and wait
    // never stop a receive or a send.
    int maxLocalConnections = kMaxLocalConnections;
    // How long a local client has to log in (POP3) or greet (SMTP) after it
    // connected; 0: NetTimeouts::LoginMs().
    int loginTimeoutMs = 0;
    LoginPenalty::Limits loginPenalty{};
    // The filing request's wait in all (SessionContext::requestWhileMainLives).
    int filingWaitMs = SockProtocol::kFilingWaitMs;
    // Of the local connections, what the clients of one local account take
    // at most.
    int localConnectionsPerAccount = kLocalConnectionsPerAccount;
};

class SockEngine : public QObject {
    Q_OBJECT
public:
    explicit SockEngine(SockEngineOptions options = {});
    // Stops the sessions; one that has not ended within kEndGraceMs still
    // points into the engine, so the process ends with a message.
    ~SockEngine() override;

    static constexpr int kEndGraceMs = 5000;

    // Registers slot 3 and announces "Active\t3" to the main program. False
    // when the stop descriptor or the slot cannot be had (the engine then
    // ends without a line).
    bool start();

    // Tells every session to end (once), waits (pumping events) at most
    // graceMs for them, and releases the slot. True when no session still runs.
    bool shutdown(int graceMs);

    int runningSessions();

    // The last sign of the main program (steady clock, milliseconds): its
    // last heartbeat, or without heartbeats the last look that saw it hold
    // its slot; -1 before any. Read by session threads.
    qint64 mainSeenAtMs() const { return mainSeenAtMs_; }
    static qint64 NowMs();

signals:
    // The "Quit" line came, or the main program is gone.
    void quitRequested();

private:
    friend class SessionContext;

    void onKeyDown(int keyCode);
    void watchMain();
    void handleLine(const QString& line, int sender);
    void startSession(const QStringList& fields);
    void storeAnswer(SockProtocol::EngineControl control, const QStringList& fields);
    void closeListener(const QStringList& fields);
    // folder: the command's work folder as accepted (empty: refused).
    void runSession(SessionRecord& record, const SessionKindEntry& entry, const QString& folder);
    // On a listener's thread; -1 when the table is full, kAccountShareTaken
    // when the client's local account has its share.
    int startConnection(const SessionRecord& listener, const QString& peer, qint64 peerAccount,
                        SessionRunner dialogue);
    void runConnection(SessionRecord& record, const SessionRunner& dialogue);
    bool claimPort(int sockNo, int port);
    void releasePort(int sockNo);

    // From session threads; done on the main thread in the order posted.
    void postLog(int sockNo, const QString& text);
    void postSend(int sockNo, const QString& line);
    // A request line; `number` joins the entry's requests out once it went.
    void postRequest(int sockNo, const QString& line, quint64 number);
    void postEnd(int sockNo);
    void writeLog(int sockNo, const QString& text);
    void freeEntry(int sockNo);

    // Through the outbox (ahead of other sessions' waiting log frames); the
    // frame is made at once.
    void sendToMain(const QString& line, int target = 0, int sockNo = EngineOutbox::kNoSession);
    QByteArray logFrame(int sockNo, const QString& text) const;
    SessionRecord* record(int sockNo);

    // An ended session's entry is free as soon as its end report waits in
    // the outbox, so a main program that reads nothing for a while (stopped,
    // busy) never keeps the local servers from taking and greeting clients.
    // Past this many waiting lines (a program opening and dropping
    // connections fast while the main program reads nothing) an entry waits
    // for its report to go out, which holds the lines' memory bounded.
    static constexpr int kEndsWaitPastLines = 1000;

    SockEngineOptions options_;
    KivoMapWindow window_;
    bool started_ = false;
    bool quitSeen_ = false;  // nothing after "Quit" is handled
    MainLiveness mainLiveness_;
    std::atomic<qint64> mainSeenAtMs_{-1};
    QTimer mainWatch_;
    bool shutDown_ = false;
    int stopFd_ = -1;
    std::atomic<bool> stopping_{false};
    std::mutex tableLock_;  // taking and freeing entries: main and listener threads
    std::array<bool, SockProtocol::kMaxSessions> inUse_{};
    std::array<SessionRecord, SockProtocol::kMaxSessions> table_;
    // The port each listener serves, 0 for none (under portsLock_).
    std::mutex portsLock_;
    std::array<int, SockProtocol::kMaxSessions> servedPorts_{};
    LoginPenalty loginPenalty_;
    SendingHolds sendingHolds_;
    EngineOutbox outbox_;
    // Send sessions' marks of mails taken, and those waiting for the reply to
    // a mail's end line.
    QString sentMarksFolder_;
    std::atomic<int> endRepliesAwaited_{0};
    void waitForEndReplies();
};
