#include "engine/sock_engine.h"

#include "engine/session_context.h"
#include "engine/session_kinds.h"
#include "engine/transport/net_timeouts.h"
#include "foundation/channel/channel_words.h"
#include "foundation/channel/comm_log_line.h"
#include "foundation/channel/engine_file_path.h"
#include "foundation/channel/qor_module.h"
#include "foundation/channel/sent_marks.h"
#include "foundation/files/program_folder.h"
#include "platform/cp932.h"
#include "platform/event_wait.h"

#include <QTime>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <system_error>

#include <sys/eventfd.h>
#include <unistd.h>

using namespace SockProtocol;

SockEngine::SockEngine(SockEngineOptions options)
    : options_(std::move(options)),
      loginPenalty_(options_.loginPenalty),
      // The station's own local account is the one the engine runs as.
      sendingHolds_(qint64(::geteuid())),
      outbox_([this](int sockNo, int count) {
          KivoMapLogSet(kEngineSlot, logFrame(sockNo, LogLinesLeftOut.arg(count)), 0);
      }) {
    if (options_.loginTimeoutMs <= 0) options_.loginTimeoutMs = NetTimeouts::LoginMs();
    for (SessionRecord& r : table_) r.closeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    connect(&window_, &KivoMapWindow::keyDown, this, &SockEngine::onKeyDown);
    connect(&mainWatch_, &QTimer::timeout, this, &SockEngine::watchMain);
}

SockEngine::~SockEngine() {
    // Every ended session's thread has been joined by its end report; one
    // still running would outlive the table it works on.
    if (!shutdown(kEndGraceMs))
        qFatal("KivoSock: %d sessions did not end within %d ms of the stop", runningSessions(),
               kEndGraceMs);
    if (stopFd_ >= 0) ::close(stopFd_);
    for (SessionRecord& r : table_)
        if (r.closeFd >= 0) ::close(r.closeFd);
}

bool SockEngine::start() {
    // Without it no session could be told to end: start none.
    stopFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stopFd_ < 0) {
        qWarning("KivoSock: no stop descriptor: %s", std::strerror(errno));
        return false;
    }
    KivoMapCreate();
    if (!KivoMapUseSet(kEngineSlot, &window_)) {
        KivoMapClose(kEngineSlot);
        return false;
    }
    started_ = true;
    // Resolved here: the program folder is read on the main thread only.
    sentMarksFolder_ = SentMarks::FolderIn(ProgramFolder());
    sendToMain(EngineActiveLine());
    watchMain();
    mainWatch_.start(options_.mainWatchMs);
    return true;
}

qint64 SockEngine::NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SockEngine::watchMain() {
    const MainLiveness::Look look = mainLiveness_.look(KivoMapActiveChk(SlotMain) != 0, NowMs());
    if (look == MainLiveness::Look::Alive) mainSeenAtMs_ = mainLiveness_.lastSignMs();
    if (look == MainLiveness::Look::Alive || look == MainLiveness::Look::NotYet || quitSeen_ || shutDown_) return;
    // Ended as on "Quit": the sessions stop, the listeners close their ports,
    // and provider connections close without QUIT, so a provider keeps every
    // mail whose filing nobody can confirm any more.
    if (look == MainLiveness::Look::Silent)
        qWarning("KivoSock: the main program has been silent for %d s; the engine ends",
                 int(MainLiveness::kSilentMs / 1000));
    else
        qWarning("KivoSock: the main program's slot is free; the engine ends");
    mainWatch_.stop();
    quitSeen_ = true;
    emit quitRequested();
}

bool SockEngine::shutdown(int graceMs) {
    if (!shutDown_) {
        shutDown_ = true;
        stopping_ = true;
        const quint64 one = 1;
        if (stopFd_ >= 0 && ::write(stopFd_, &one, sizeof one) < 0) qWarning("KivoSock: stop not signalled");
        for (SessionRecord& r : table_) {
            std::lock_guard<std::mutex> guard(r.lock);
            r.wake.notify_all();
        }
    }
    bool allEnded = EventWait::until([this] { return runningSessions() == 0; }, graceMs);
    if (!allEnded && endRepliesAwaited_ > 0) {
        waitForEndReplies();
        allEnded = EventWait::until([this] { return runningSessions() == 0; }, graceMs);
    }
    mainWatch_.stop();
    if (started_) KivoMapClose(kEngineSlot);
    started_ = false;
    return allEnded;
}

void SockEngine::waitForEndReplies() {
    // The slot stays held meanwhile: a main program started now waits for
    // this engine to go before it starts its own.
    EventWait::until([this] { return endRepliesAwaited_ == 0; }, NetTimeouts::DataEndMs());
}

int SockEngine::runningSessions() {
    std::lock_guard<std::mutex> guard(tableLock_);
    return int(std::count(inUse_.begin(), inUse_.end(), true));
}

SessionRecord* SockEngine::record(int sockNo) {
    return sockNo >= 0 && sockNo < kMaxSessions ? &table_[size_t(sockNo)] : nullptr;
}

void SockEngine::sendToMain(const QString& line, int target, int sockNo) {
    outbox_.add(sockNo, [bytes = Cp932::encode(line), target] { KivoMapDataSet(kEngineSlot, bytes, target); });
}

void SockEngine::onKeyDown(int keyCode) {
    int sender = 0;
    // Long lines come in pieces; the channel module joins them.
    const QString line = QOR_Module::ChannelDataGet(keyCode, sender, 1);
    if (line.isEmpty()) return;
    handleLine(line, sender);
}

void SockEngine::handleLine(const QString& line, int sender) {
    if (quitSeen_ || shutDown_) return;
    const QStringList fields = SplitLine(line);
    const EngineControl control = ControlOf(fields.value(0));
    switch (control) {
    case EngineControl::Quit:
        quitSeen_ = true;
        emit quitRequested();
        return;
    case EngineControl::Close: closeListener(fields); return;
    case EngineControl::Active:
        // The main program's heartbeat, answered from this thread whatever
        // the sessions do on theirs.
        if (sender == SlotMain) mainLiveness_.heard(NowMs());
        sendToMain(Ack, sender);
        return;
    case EngineControl::Res:
    case EngineControl::UidlChkAnswer:
    case EngineControl::MailChkAnswer: storeAnswer(control, fields); return;
    case EngineControl::SessionCommand: startSession(fields); return;
    }
}

void SockEngine::startSession(const QStringList& f) {
    const std::optional<SessionKindEntry> entry = SessionKinds::Find(f.value(FieldKind));
    if (!entry) return;  // an unknown kind gets no answer at all
    const QString kindText = f.value(FieldKind);
    int sockNo = -1;
    {
        std::lock_guard<std::mutex> guard(tableLock_);
        for (int i = 0; i < kMaxSessions; ++i) {
            if (inUse_[size_t(i)]) continue;
            inUse_[size_t(i)] = true;
            table_[size_t(i)].localConnection = false;  // read under this lock by the listeners
            sockNo = i;
            break;
        }
    }
    if (sockNo < 0) {
        sendToMain(StartReport(kindText, false, -1, f.value(FieldAccountId)));
        return;
    }
    SessionRecord& r = table_[size_t(sockNo)];
    if (r.thread.joinable()) r.thread.join();
    r.sockNo = sockNo;
    r.kind = entry->kind;
    r.kindText = kindText;
    r.logList = Number(f.value(FieldLogList));
    r.port = Number(f.value(FieldPort));
    r.networkTimeoutMs = kNetworkTimeoutMs;
    r.workFolder = f.value(FieldWorkFolder);
    r.host = f.value(FieldHost);
    r.accountName = f.value(FieldAccountName);
    r.password = f.value(FieldPassword);
    r.loginName = f.value(FieldLoginName).isEmpty() ? r.accountName : f.value(FieldLoginName);
    r.status = Number(f.value(FieldOptions));
    r.listBox = 0;
    r.accountId.clear();
    r.apop = r.uidl = r.popBeforeSmtp = false;
    {
        std::lock_guard<std::mutex> guard(r.lock);
        r.requestWaiting = r.answerArrived = r.closeRequested = false;
        r.answerResult = r.fetchVerdict = 0;
        r.msid.clear();
        quint64 drained = 0;
        if (r.closeFd >= 0 && ::read(r.closeFd, &drained, sizeof drained) < 0) drained = 0;
    }
    if (entry->kind == KindCPOP3 || entry->kind == KindCSMTP) {
        r.accountId = f.value(FieldAccountId);
        r.logTag = Number(r.accountId);
        const int options = Number(f.value(FieldOptions));
        r.apop = options & kOptionApop;
        r.uidl = options & kOptionUidl;
        r.popBeforeSmtp = options & kOptionPopBeforeSmtp;
        r.listBox = Number(f.value(FieldListBox));
    } else {
        r.logTag = entry->kind == KindSPOP3 ? CommLogLine::kTagLocalPop3 : CommLogLine::kTagLocalSmtp;
    }
    // Resolved here: the program folder is read on the main thread only.
    const QString folder = EngineFilePath::AcceptedFolder(
        r.workFolder, EngineFilePath::AllowedFolders(r.kind == KindSSMTP));
    r.started.start();
    std::function<void()> work = [this, &r, e = *entry, folder] { runSession(r, e, folder); };
    try {
        r.thread = options_.startThread ? options_.startThread(std::move(work)) : std::thread(std::move(work));
    } catch (const std::system_error&) {
        // Refused as a full table is, and the entry is free for the next command.
        sendToMain(StartReport(kindText, false, -1, f.value(FieldAccountId)));
        writeLog(sockNo, LogNoFreeThread);
        freeEntry(sockNo);
        return;
    }
    sendToMain(StartReport(kindText, true, sockNo, f.value(FieldAccountId)));
}

void SockEngine::runSession(SessionRecord& r, const SessionKindEntry& entry, const QString& folder) {
    SessionContext context(*this, r);
    context.log(LogSessionStart.arg(r.kindText));
    SessionOutcome outcome;
    if (folder.isEmpty()) {
        outcome = {true, LogWorkFolderRefused.arg(r.kindText, r.workFolder)};
    } else if (!entry.runner) {
        outcome = {true, LogKindMissing.arg(r.kindText)};
    } else {
        r.workFolder = folder;
        outcome = entry.runner(context);
    }
    if (outcome.failed) {
        r.status |= kStatusError;
        context.log(outcome.failureText);
    }
    // Both at once: a "%2" in the kind text is text, not a place to fill.
    context.log(LogSessionEnd.arg(r.kindText, QString::number(r.started.elapsed() / 1000)));
    postEnd(r.sockNo);
}

void SockEngine::storeAnswer(EngineControl control, const QStringList& f) {
    SessionRecord* r = record(Number(f.value(1)));
    if (!r || f.value(1).isEmpty() || r->requestsOut.empty()) return;  // unasked: dropped
    const quint64 answered = r->requestsOut.front();
    r->requestsOut.pop_front();
    std::lock_guard<std::mutex> guard(r->lock);
    // The answer to a request whose wait ended: dropped, whatever waits now.
    if (!r->requestWaiting || r->answerArrived || r->requestNo != answered) return;
    if (control == EngineControl::Res) {
        r->answerResult = ResAccepts(f.value(2)) ? 1 : 0;
        if (r->kind == KindSSMTP) {
            // A filing's answer: its notice, then the id the mail is to be
            // stored under (none when the same mail waits to be sent already).
            r->msid = f.value(4);
        } else {
            // An accepted login names the maildrop and, after it, the minutes
            // its POP-before-SMTP login holds for the client's local account.
            if (r->answerResult == 1 && f.size() >= 4) r->listBox = Number(f.value(3));
            if (r->answerResult == 1) r->holdMinutes = Number(f.value(4));
        }
    } else {
        r->fetchVerdict = control == EngineControl::UidlChkAnswer ? UidlChkVerb(f.value(2))
                                                                  : MailChkVerb(f.value(2));
        r->msid = f.value(3);
    }
    r->answerArrived = true;
    r->wake.notify_all();
}

void SockEngine::closeListener(const QStringList& f) {
    SessionRecord* r = record(Number(f.value(1)));
    if (!r || f.value(1).isEmpty()) return;
    {
        std::lock_guard<std::mutex> guard(tableLock_);
        if (!inUse_[size_t(r->sockNo)]) return;
    }
    if (r->kind != KindSPOP3 && r->kind != KindSSMTP) return;
    std::lock_guard<std::mutex> guard(r->lock);
    r->closeRequested = true;
    const quint64 one = 1;
    if (r->closeFd >= 0 && ::write(r->closeFd, &one, sizeof one) < 0) qWarning("KivoSock: close not signalled");
    r->wake.notify_all();
}

int SockEngine::startConnection(const SessionRecord& listener, const QString& peer, qint64 peerAccount,
                                SessionRunner dialogue) {
    // The table lock is held until the thread object is in place, so the end
    // report (which joins it under the same lock) never sees it half-made.
    std::lock_guard<std::mutex> tableGuard(tableLock_);
    if (stopping_) return -1;
    int sockNo = -1;
    int local = 0;
    int account = 0;
    for (int i = 0; i < kMaxSessions; ++i) {
        const SessionRecord& taken = table_[size_t(i)];
        if (!inUse_[size_t(i)]) {
            if (sockNo < 0) sockNo = i;
        } else if (taken.localConnection) {
            ++local;
            if (taken.peerAccount == peerAccount) ++account;
        }
    }
    if (account >= options_.localConnectionsPerAccount) return SessionContext::kAccountShareTaken;
    if (sockNo < 0 || local >= options_.maxLocalConnections) return -1;
    SessionRecord& r = table_[size_t(sockNo)];
    if (r.thread.joinable()) r.thread.join();
    r.sockNo = sockNo;
    r.kind = listener.kind;
    r.kindText = listener.kindText;
    r.logList = listener.logList;
    r.logTag = listener.logTag;
    r.port = listener.port;
    r.networkTimeoutMs = kNetworkTimeoutMs;
    r.workFolder = listener.workFolder;
    r.host = peer;
    r.accountId.clear();
    r.accountName.clear();
    r.loginName.clear();
    r.password.clear();
    r.apop = r.uidl = r.popBeforeSmtp = false;
    r.status = 0;
    r.listBox = 0;
    r.localConnection = true;
    r.peerAccount = peerAccount;
    r.loginTimeoutMs = options_.loginTimeoutMs;
    {
        std::lock_guard<std::mutex> guard(r.lock);
        r.requestWaiting = r.answerArrived = r.closeRequested = false;
        r.answerResult = r.fetchVerdict = 0;
        r.msid.clear();
    }
    r.started.start();
    std::function<void()> work = [this, &r, d = std::move(dialogue)] { runConnection(r, d); };
    try {
        r.thread = options_.startThread ? options_.startThread(std::move(work)) : std::thread(std::move(work));
    } catch (const std::system_error&) {
        return -1;  // the listener closes the connection as for a full table
    }
    inUse_[size_t(sockNo)] = true;
    return sockNo;
}

void SockEngine::runConnection(SessionRecord& r, const SessionRunner& dialogue) {
    SessionContext context(*this, r);
    const SessionOutcome outcome = dialogue(context);
    if (outcome.failed) {
        // A client that broke off or sent what cannot be taken shows in the report.
        r.status |= kStatusError;
        context.log(outcome.failureText);
    }
    context.log(LogSessionEnd.arg(r.kindText, QString::number(r.started.elapsed() / 1000)));
    postEnd(r.sockNo);
}

bool SockEngine::claimPort(int sockNo, int port) {
    std::lock_guard<std::mutex> guard(portsLock_);
    for (int i = 0; i < kMaxSessions; ++i) {
        if (i == sockNo || servedPorts_[size_t(i)] != port) continue;
        // One told to close is on its way out: its port is free for the next.
        SessionRecord& other = table_[size_t(i)];
        std::lock_guard<std::mutex> otherGuard(other.lock);
        if (!other.closeRequested) return false;
    }
    servedPorts_[size_t(sockNo)] = port;
    return true;
}

void SockEngine::releasePort(int sockNo) {
    std::lock_guard<std::mutex> guard(portsLock_);
    servedPorts_[size_t(sockNo)] = 0;
}

QByteArray SockEngine::logFrame(int sockNo, const QString& text) const {
    const SessionRecord& r = table_[size_t(sockNo)];
    // A session may log a line that carries a password (its PASS command):
    // the log never shows one.
    const QString item = CommLogLine::EngineItem(QTime::currentTime(), sockNo, PasswordMasked(text));
    return Cp932::encode(
        QStringLiteral("%1\t%2\t%3").arg(QString::number(r.logList), QString::number(r.logTag), item));
}

void SockEngine::writeLog(int sockNo, const QString& text) {
    // Made now: the entry may serve another session by the time it is sent.
    outbox_.addLog(sockNo, [frame = logFrame(sockNo, text)] { KivoMapLogSet(kEngineSlot, frame, 0); });
}

void SockEngine::postLog(int sockNo, const QString& text) {
    QMetaObject::invokeMethod(this, [this, sockNo, text] { writeLog(sockNo, text); }, Qt::QueuedConnection);
}

void SockEngine::freeEntry(int sockNo) {
    std::lock_guard<std::mutex> guard(tableLock_);
    inUse_[size_t(sockNo)] = false;
}

void SockEngine::postSend(int sockNo, const QString& line) {
    QMetaObject::invokeMethod(this, [this, sockNo, line] { sendToMain(line, 0, sockNo); }, Qt::QueuedConnection);
}

void SockEngine::postEnd(int sockNo) {
    QMetaObject::invokeMethod(this, [this, sockNo] {
        SessionRecord& r = table_[size_t(sockNo)];
        // Made now: the entry may serve another session before it is sent.
        const QByteArray report = Cp932::encode(EndReport(r.kindText, sockNo, r.accountId, r.status));
        const auto release = [this, &r, sockNo] {
            // Under the table lock: a listener may be putting a thread in place.
            std::lock_guard<std::mutex> guard(tableLock_);
            if (r.thread.joinable()) r.thread.join();  // its last step was this post
            inUse_[size_t(sockNo)] = false;
        };
        // A newer session of the entry can only post behind the report, which
        // the outbox keeps ahead of that session's lines and log frames.
        const bool atOnce = outbox_.linesWaiting() < kEndsWaitPastLines;
        if (atOnce) release();
        outbox_.add(sockNo, [report, release, atOnce] {
            KivoMapDataSet(kEngineSlot, report, 0);
            if (!atOnce) release();
        });
    }, Qt::QueuedConnection);
}

void SockEngine::postRequest(int sockNo, const QString& line, quint64 number) {
    QMetaObject::invokeMethod(this, [this, sockNo, line, number] {
        outbox_.add(sockNo, [this, sockNo, number, bytes = Cp932::encode(line)] {
            std::deque<quint64>& out = table_[size_t(sockNo)].requestsOut;
            // Counted before the send, which may hear answers while it waits.
            out.push_back(number);
            if (!KivoMapDataSet(kEngineSlot, bytes, 0)) std::erase(out, number);
        });
    }, Qt::QueuedConnection);
}

// --- SessionContext ---------------------------------------------------------

void SessionContext::log(const QString& text) { engine_.postLog(record_.sockNo, text); }

void SessionContext::send(const QString& line) { engine_.postSend(record_.sockNo, line); }

bool SessionContext::request(const QStringList& fields, int verdictDefault) {
    return ask(fields, verdictDefault, engine_.options_.requestWaitMs);
}

bool SessionContext::requestWhileMainLives(const QStringList& fields) { return ask(fields, -1, kWhileMainLives); }

bool SessionContext::requestFiling(const QStringList& fields, int waitMs) {
    return ask(fields, -1, waitMs > 0 ? waitMs : engine_.options_.requestWaitMs);
}

void SessionContext::post(const QStringList& fields, int verdictDefault) {
    record_.answerResult = 0;
    record_.holdMinutes = 0;
    record_.msid.clear();
    if (verdictDefault >= 0) record_.fetchVerdict = verdictDefault;
    record_.answerArrived = false;
    record_.requestWaiting = true;
    record_.requestNo = ++record_.requestsMade;
    engine_.postRequest(record_.sockNo, Line(fields), record_.requestNo);
}

void SessionContext::waitWhileMainLives(std::unique_lock<std::mutex>& lock) {
    using std::chrono::milliseconds;
    const auto done = [this] { return record_.answerArrived || engine_.stopping_; };
    const SockEngineOptions& o = engine_.options_;
    // The request wait counts from the later of the start and the last time
    // the main program was seen holding its slot.
    const qint64 start = SockEngine::NowMs();
    while (!done()) {
        const qint64 lastSign = std::max(start, engine_.mainSeenAtMs());
        const qint64 until = std::min(lastSign + o.requestWaitMs, start + qint64(o.filingWaitMs));
        if (until <= SockEngine::NowMs()) break;
        record_.wake.wait_until(lock, std::chrono::steady_clock::time_point(milliseconds(until)), done);
    }
}

bool SessionContext::ask(const QStringList& fields, int verdictDefault, int waitMs) {
    std::unique_lock<std::mutex> lock(record_.lock);
    post(fields, verdictDefault);
    if (waitMs != kWhileMainLives) {
        record_.wake.wait_for(lock, std::chrono::milliseconds(waitMs),
                              [this] { return record_.answerArrived || engine_.stopping_; });
    } else {
        waitWhileMainLives(lock);
    }
    // An answer coming later finds no request waiting and is dropped.
    record_.requestWaiting = false;
    return record_.answerArrived;
}

bool SessionContext::confirmedWithin(const QStringList& fields, int waitMs) {
    return ask(fields, -1, waitMs) && record_.answerResult == 1;
}

QString SessionContext::sentMarksFolder() const { return engine_.sentMarksFolder_; }

void SessionContext::awaitEndReply(bool awaiting) { engine_.endRepliesAwaited_ += awaiting ? 1 : -1; }

int SessionContext::closeFd() const { return record_.closeFd; }

bool SessionContext::claimPort(int port) { return engine_.claimPort(record_.sockNo, port); }

void SessionContext::releasePort() { engine_.releasePort(record_.sockNo); }

LoginPenalty& SessionContext::loginPenalty() { return engine_.loginPenalty_; }

SendingHolds& SessionContext::sendingHolds() { return engine_.sendingHolds_; }

int SessionContext::startConnection(const QString& peerAddress, qint64 peerAccount, SessionRunner dialogue) {
    return engine_.startConnection(record_, peerAddress, peerAccount, std::move(dialogue));
}

bool SessionContext::stopping() const { return engine_.stopping_; }

int SessionContext::stopFd() const { return engine_.stopFd_; }

bool SessionContext::closeRequested() {
    std::lock_guard<std::mutex> guard(record_.lock);
    return record_.closeRequested;
}

bool SessionContext::waitForStopOrClose(int timeoutMs) {
    std::unique_lock<std::mutex> lock(record_.lock);
    return record_.wake.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] {
        return record_.closeRequested || engine_.stopping_;
    });
}
