// What a session's thread may do: log a line, send a line to the main
// program, ask the main program and wait for its answer, and see whether the
// engine (or, for a listener, the "Close" line) tells it to end. Everything
// it sends goes through the engine's main thread.
#pragma once

#include "engine/session_kinds.h"
#include "engine/session_record.h"

#include <QString>
#include <QStringList>

#include <mutex>

class LoginPenalty;
class SendingHolds;
class SockEngine;

class SessionContext {
public:
    SessionContext(SockEngine& engine, SessionRecord& record) : engine_(engine), record_(record) {}

    SessionRecord& record() { return record_; }

    // A line of the communication log under this session's number and tag.
    void log(const QString& text);
    // A line to the main program (request lines, "ReRise").
    void send(const QString& line);

    // Sends a request (its fields, made into a line by SockProtocol::Line)
    // and waits for its answer, at most the engine's request wait. The answer
    // fields are preset first (answer result 0, no MSID, the verdict to
    // verdictDefault when it is not -1), so a request without an answer goes
    // on with them. True when the answer came.
    bool request(const QStringList& fields, int verdictDefault = -1);
    // The same for the filing of a fetched mail, whose answer may take long
    // on a loaded machine (a large mail is synced and read): the request wait
    // counts from the last time the engine saw the main program hold its
    // slot, and the whole wait ends after the engine's filing wait. A living
    // main program is thus never given up on too early.
    bool requestWhileMainLives(const QStringList& fields);
    // The filing of a mail a local client handed in: the answer is awaited
    // waitMs (0: the request wait) and no longer; one that comes later is
    // dropped. The main program files nothing on its own: its answer names
    // the copy that the session then puts in place, or not. True when the
    // answer came.
    bool requestFiling(const QStringList& fields, int waitMs);
    // A question whose answer counts only within waitMs (the main program's
    // check before a mail's end line): RES OK within it gives true.
    bool confirmedWithin(const QStringList& fields, int waitMs);

    // The folder of the lasting marks of mails a provider took.
    QString sentMarksFolder() const;
    // While a session waits for the reply to a mail's end line (and writes
    // what it heard), the engine's end waits for it too, at most the
    // data-end time-out: a "250" is never lost to a stop.
    void awaitEndReply(bool awaiting);

    // The engine is ending.
    bool stopping() const;
    // Readable once the engine ends: for the poll sets of network waits.
    int stopFd() const;
    // A listener's "Close" came.
    bool closeRequested();
    // Waits until the engine ends or the "Close" comes; true when one did.
    bool waitForStopOrClose(int timeoutMs);
    // Readable once this listener's "Close" came: for the poll sets of waits.
    int closeFd() const;

    // The failed logins at the local POP3 server, shared by its connections.
    LoginPenalty& loginPenalty();
    // Which local accounts may hand mail to the local SMTP server.
    SendingHolds& sendingHolds();

    // A listener takes its port for itself; false when another listener of
    // the engine serves it, and its "Close" has not come. releasePort()
    // gives it up again.
    bool claimPort(int port);
    void releasePort();

    // A listener hands over an accepted connection: the lowest free slot is
    // filled from this listener's record (the peer's address as host, the
    // local account that owns the client's socket) and `dialogue` runs on a
    // thread of its own; the engine logs its failure text, the end, and
    // reports the end. The slot number; -1 when every slot is taken or the
    // local connections have their share of the table; kAccountShareTaken
    // when the connections of the client's account have theirs.
    static constexpr int kAccountShareTaken = -2;
    int startConnection(const QString& peerAddress, qint64 peerAccount, SessionRunner dialogue);

private:
    // waitMs: how long the answer is awaited; kWhileMainLives as
    // requestWhileMainLives.
    static constexpr int kWhileMainLives = -1;
    bool ask(const QStringList& fields, int verdictDefault, int waitMs);
    // Sends the request with the answer fields preset; under the record's lock.
    void post(const QStringList& fields, int verdictDefault);
    // Waits (the lock held) while the main program is seen, as requestWhileMainLives.
    void waitWhileMainLives(std::unique_lock<std::mutex>& lock);

    SockEngine& engine_;
    SessionRecord& record_;
};
