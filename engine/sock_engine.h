// The socket engine KivoSock: holds slot 3, turns every session command of
// the main program into a session with its own thread (at most 64 at once),
// passes the sessions' requests to the main program and their answers back,
// and ends on "Quit". It never decides anything about mail itself.
#pragma once

#include "engine/session_record.h"
#include "foundation/sock_protocol.h"
#include "platform/kivo_map.h"

#include <QObject>
#include <QStringList>

#include <array>
#include <atomic>

struct SessionKindEntry;

struct SockEngineOptions {
    int requestWaitMs = SockProtocol::kRequestWaitMs;
};

class SockEngine : public QObject {
    Q_OBJECT
public:
    explicit SockEngine(SockEngineOptions options = {});
    ~SockEngine() override;

    // Registers slot 3 and announces "Active\t3" to the main program. False
    // when the slot cannot be had (the engine then ends without a line).
    bool start();

    // Tells every session to end, waits (pumping events) at most graceMs for
    // them, and releases the slot. True when no session still runs.
    bool shutdown(int graceMs);

    int runningSessions();

signals:
    // The "Quit" line came.
    void quitRequested();

private:
    friend class SessionContext;

    void onKeyDown(int keyCode);
    void handleLine(const QString& line, int sender);
    void startSession(const QStringList& fields);
    void storeAnswer(SockProtocol::EngineControl control, const QStringList& fields);
    void closeListener(const QStringList& fields);
    // folder: the command's work folder as accepted (empty: refused).
    void runSession(SessionRecord& record, const SessionKindEntry& entry, const QString& folder);

    // From session threads; done on the main thread in the order posted.
    void postLog(int sockNo, const QString& text);
    void postSend(const QString& line);
    void postEnd(int sockNo);

    void sendToMain(const QString& line, int target = 0);
    SessionRecord* record(int sockNo);

    SockEngineOptions options_;
    KivoMapWindow window_;
    bool started_ = false;
    bool shutDown_ = false;
    int stopFd_ = -1;
    std::atomic<bool> stopping_{false};
    std::mutex tableLock_;  // taking and freeing entries: main and listener threads
    std::array<bool, SockProtocol::kMaxSessions> inUse_{};
    std::array<SessionRecord, SockProtocol::kMaxSessions> table_;
};
