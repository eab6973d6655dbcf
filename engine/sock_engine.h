// The socket engine KivoSock: holds slot 3, turns every session command of
// the main program into a session with its own thread (at most 64 at once),
// passes the sessions' requests to the main program and their answers back,
// and ends on "Quit". It never decides anything about mail itself.
#pragma once

#include "engine/session_kinds.h"
#include "engine/session_record.h"
#include "foundation/channel/sock_protocol.h"
#include "platform/kivo_map.h"

#include <QObject>
#include <QStringList>

#include <array>
#include <atomic>
#include <functional>
#include <thread>

struct SockEngineOptions {
    int requestWaitMs = SockProtocol::kRequestWaitMs;
    // Starts a session's thread; throws std::system_error when the system
    // gives no thread. Empty: a plain std::thread. Tests put one that fails.
    std::function<std::thread(std::function<void()>)> startThread;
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
    // On a listener's thread; -1 when the table is full.
    int startConnection(const SessionRecord& listener, const QString& peer, SessionRunner dialogue);
    void runConnection(SessionRecord& record, const SessionRunner& dialogue);

    // From session threads; done on the main thread in the order posted.
    void postLog(int sockNo, const QString& text);
    void postSend(const QString& line);
    void postEnd(int sockNo);
    void writeLog(int sockNo, const QString& text);
    void freeEntry(int sockNo);

    void sendToMain(const QString& line, int target = 0);
    SessionRecord* record(int sockNo);

    SockEngineOptions options_;
    KivoMapWindow window_;
    bool started_ = false;
    bool quitSeen_ = false;  // nothing after "Quit" is handled
    bool shutDown_ = false;
    int stopFd_ = -1;
    std::atomic<bool> stopping_{false};
    std::mutex tableLock_;  // taking and freeing entries: main and listener threads
    std::array<bool, SockProtocol::kMaxSessions> inUse_{};
    std::array<SessionRecord, SockProtocol::kMaxSessions> table_;
};
