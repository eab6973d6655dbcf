// One entry of the engine's table of 64 sessions. The main thread fills it
// before the session's thread starts; afterwards the thread owns it, except
// for the answer fields, which the main thread writes under the lock while a
// request waits.
#pragma once

#include <QElapsedTimer>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

struct SessionRecord {
    // Set on the main thread before the thread starts.
    int sockNo = 0;
    int kind = 0;                 // SockProtocol::SessionKind
    QString kindText;             // field 0 as received
    qint64 logList = 0;           // id of the communication log (field 1)
    qint64 listBox = 0;           // SMTP script snapshot; maildrop of a local POP3 client
    int port = 0;
    int networkTimeoutMs = 0;
    int logTag = 0;
    QString workFolder;
    QString accountId;
    QString host;
    QString accountName;
    QString loginName;
    QString password;
    bool apop = false;
    bool uidl = false;
    bool popBeforeSmtp = false;
    int status = 0;
    bool localConnection = false;  // a client of a local server, not a listener
    qint64 peerAccount = -1;       // local connections: the uid owning the client's socket, -1 unknown
    int loginTimeoutMs = 0;        // local connections: the time to log in or greet
    QElapsedTimer started;

    // The request that waits for its answer, and the answer (under lock).
    std::mutex lock;
    std::condition_variable wake;  // an answer, a "Close" or the engine's stop
    bool requestWaiting = false;
    bool answerArrived = false;
    bool closeRequested = false;  // listeners: the "Close" line came
    int closeFd = -1;             // readable while closeRequested: for poll sets
    int answerResult = 0;         // 1 when the last RES said OK
    int holdMinutes = 0;          // an accepted login's POP-before-SMTP hold (RES field 4), 0 none
    int fetchVerdict = 0;         // SockProtocol::FetchVerb of the last check answer
    QString msid;                 // from the last UIDLCHK/MAILCHK answer
    // Each request of the entry is numbered (under lock), whichever session
    // makes it; requestNo is the one that waits.
    quint64 requestsMade = 0;
    quint64 requestNo = 0;
    // Main thread only: the numbers of the entry's requests whose lines went
    // out and whose answers have not come, oldest first. The main program
    // answers every request line it takes, in the order taken, so an answer
    // is the oldest one's: one that comes after its request's wait ended is
    // never taken for the answer to a later request, of this session or of
    // the next one on the entry.
    std::deque<quint64> requestsOut;

    std::thread thread;
};
