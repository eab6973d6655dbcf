#include "engine/sessions/pop3_client/pop3_client.h"

#include "engine/session_context.h"
#include "engine/sessions/pop3_client/message_list.h"
#include "engine/sessions/pop3_client/pop3_client_texts.h"
#include "foundation/files/plain_file_name.h"
#include "engine/transport/command_text.h"
#include "engine/transport/net_client.h"
#include "engine/transport/net_connection.h"
#include "engine/transport/net_timeouts.h"
#include "engine/transport/temp_work_file.h"
#include "engine/transport/traffic_text.h"
#include "engine/transport/transport_texts.h"
#include "foundation/channel/sock_protocol.h"
#include "platform/cp932.h"
#include "platform/md_string_fix.h"

#include <QFile>
#include <QSet>

namespace Pop3Client {

namespace {

using namespace SockProtocol;
namespace T = Pop3ClientTexts;

enum State : int {
    Connecting = 0, Greeting = 1, ApopSent = 2, UserSent = 3, PassSent = 4, StatSent = 10, ListSent = 12,
    UidlSent = 14, TopSent = 18, RetrGet = 20, RetrGetAndDel = 22, DeleSent = 24, QuitSent = 28,
    Finished = 99, Negative = 100,
};

enum class Ending { Done, Failed, ApopRejected, Stalled };

// A LIST line ("number size" and its line end) takes at most this much.
constexpr qsizetype kListLineRoom = 32;
// More messages than any mailbox of a family holds: a LIST longer than their
// lines ends the session instead of filling the memory.
constexpr qint64 kMostListed = 1000000;

// A mail whose RETR never completes leaves the stream out of step: the
// session goes on with the others on a new connection and leaves that one
// on the server. What the connections of one session share:
struct FetchProgress {
    QSet<qint64> stuck;    // message numbers whose RETR stalled
    qint64 startAt = 0;    // the position the next connection starts at
};

// A provider that stalls this often in one session is given up on.
constexpr int kMaxStalls = 3;

// One connection's dialogue; a rejected APOP ends it for the fallback, a
// stalled RETR for the next connection.
class Dialogue {
public:
    Dialogue(SessionContext& c, NetConnection& net, bool apop, FetchProgress& progress)
        : c_(c), r_(c.record()), net_(net), apop_(apop), progress_(progress) {}

    Ending run();
    const QString& failure() const { return failure_; }

private:
    bool readReply();
    bool step();
    bool sendCommand(const char* format, const QByteArray& a = {}, const QByteArray& b = {});
    bool sendNumbered(const char* format, State next);
    bool askByHeader();
    bool uidlCheckLoop();
    bool afterVerdict(int verdict, bool fromUidl);
    bool mailCheck();
    bool mailNote(bool incomplete);
    bool firstMessage();
    bool advance();
    void skipStuck();
    Ending stalled();
    bool quit() { return sendCommand(T::Quit) && (state_ = QuitSent, true); }
    bool fail(const QString& text) {
        failure_ = text;
        return false;
    }
    bool fetching() const { return state_ == RetrGet || state_ == RetrGetAndDel; }
    QString number() const { return QString::number(r_.sockNo); }
    qint64 messageNumber() const { return list_.number(position_); }

    SessionContext& c_;
    SessionRecord& r_;
    NetConnection& net_;
    bool apop_;
    FetchProgress& progress_;
    bool byUidl_ = false;  // the main program took the UIDL listing
    bool deleSent_ = false;  // on this connection: lost unless it ends with QUIT
    int state_ = Connecting;
    QByteArray lineEnd_;
    QByteArray reply_;
    QString file_;  // the listing, header or mail file of the last reply
    qint64 fileSize_ = 0;
    MessageList list_;
    qint64 position_ = 0;
    QString msid_;
    QString failure_;
};

Ending Dialogue::run() {
    net_.clearTimedOut();
    if (!net_.waitConnected()) {
        failure_ = net_.failure();
        return Ending::Failed;
    }
    state_ = Greeting;
    c_.log(TransportTexts::ConnectOk);
    for (;;) {
        const NetConnection::Event event = net_.waitForData();
        if (event == NetConnection::Event::PeerClosed) {
            state_ = Finished;
            c_.log(TransportTexts::CloseOk);
            return Ending::Done;
        }
        // A RETR whose reply does not begin in time stalled as one that
        // stops in the middle does.
        if (event == NetConnection::Event::Failed) {
            if (net_.timedOut() && fetching()) return stalled();
            failure_ = net_.failure();
            return Ending::Failed;
        }
        if (!readReply()) {
            if (net_.timedOut() && fetching()) return stalled();
            if (failure_.isEmpty()) failure_ = net_.failure();
            return Ending::Failed;
        }
        if (!reply_.startsWith('+')) {
            if (state_ == ApopSent) return Ending::ApopRejected;
            if (state_ == UidlSent || state_ == TopSent || state_ == RetrGet || state_ == RetrGetAndDel)
                QFile::remove(file_);
            state_ = Negative;
            failure_ = T::NegativeReply.arg(Cp932::decode(CommandText::CutAtLineEnd(reply_)));
            return Ending::Failed;
        }
        if (!step()) return Ending::Failed;
        if (state_ == Finished) {
            c_.log(T::Finished);
            return Ending::Done;
        }
    }
}

bool Dialogue::readReply() {
    reply_.clear();
    switch (state_) {
    case ListSent: {
        // Room for every line of the announced count, and a little more; the
        // count is the provider's word, so the room has a ceiling.
        const qsizetype listed = qsizetype(qMin(list_.count(), kMostListed));
        const qsizetype limit = NetConnection::kMaxLine + listed * kListLineRoom;
        if (!net_.readMultiLine(reply_, lineEnd_, limit)) return false;
        c_.log(TrafficText::Of('R', reply_));
        return true;
    }
    case UidlSent:
    case TopSent:
        file_ = TempWorkFile::Create(r_.workFolder, T::TempPrefix);
        if (file_.isEmpty()) return fail(TransportTexts::FileWriteError);
        return net_.readBodyToFile(file_, true, lineEnd_, reply_, fileSize_);
    case RetrGet:
    case RetrGetAndDel: return net_.readBodyToFile(file_, true, lineEnd_, reply_, fileSize_);
    default: {
        if (!net_.readLine(reply_, lineEnd_)) return false;
        if (state_ == Greeting) lineEnd_ = CommandText::LineEndOf(reply_);
        c_.log(TrafficText::Of('R', reply_));
        return true;
    }
    }
}

bool Dialogue::sendCommand(const char* format, const QByteArray& a, const QByteArray& b) {
    QByteArray line(format);
    line.replace("%1", a);
    line.replace("%2", b);
    if (!net_.send(line)) return fail(net_.failure());
    return true;
}

bool Dialogue::sendNumbered(const char* format, State next) {
    if (!sendCommand(format, QByteArray::number(messageNumber()))) return false;
    state_ = next;
    if (next == DeleSent) deleSent_ = true;
    return true;
}

bool Dialogue::askByHeader() { return sendNumbered(T::Top, TopSent); }

bool Dialogue::step() {
    switch (state_) {
    case Greeting: {
        const qsizetype open = reply_.indexOf('<');
        const qsizetype close = open < 0 ? -1 : reply_.indexOf('>', open + 1);
        if (apop_ && close > open) {
            // RFC 1939: the digest of the whole stamp followed by the whole secret.
            const QByteArray text = reply_.mid(open, close - open + 1) + Cp932::encode(r_.password);
            const QByteArray digest = MDStringFix(text, text.size());
            if (!sendCommand(T::Apop, Cp932::encode(r_.accountName), digest)) return false;
            state_ = ApopSent;
            return true;
        }
        if (!sendCommand(T::User, Cp932::encode(r_.loginName))) return false;
        state_ = UserSent;
        return true;
    }
    case ApopSent:
    case PassSent:
        r_.status |= kStatusLoggedIn;
        if (r_.popBeforeSmtp) return quit();
        if (!sendCommand(T::Stat)) return false;
        state_ = StatSent;
        return true;
    case UserSent:
        if (!sendCommand(T::Pass, Cp932::encode(r_.password))) return false;
        state_ = PassSent;
        return true;
    case StatSent: {
        const qint64 count = MessageList::CountOfStat(reply_);
        if (count == 0) return quit();
        list_.parse({}, lineEnd_, count);
        if (!sendCommand(T::List)) return false;
        state_ = ListSent;
        return true;
    }
    case ListSent:
        list_.parse(reply_, lineEnd_, list_.count());
        if (r_.uidl) {
            if (!sendCommand(T::Uidl)) return false;
            state_ = UidlSent;
            return true;
        }
        return firstMessage();
    case UidlSent: {
        c_.request(QStringList{UidlSet, number(), r_.accountId, QStringLiteral("0"), file_});
        // The main program has read the listing (or given up waiting for it).
        QFile::remove(file_);
        std::unique_lock<std::mutex> lock(r_.lock);
        byUidl_ = r_.answerResult == 1;
        lock.unlock();
        return firstMessage();
    }
    case TopSent: return mailCheck();
    case RetrGet:
    case RetrGetAndDel: return mailNote(false);
    case DeleSent: return advance();
    case QuitSent: state_ = Finished; return true;
    default: return quit();
    }
}

// What the main program's verdict means for the message at the position.
// False only when a command could not be sent.
bool Dialogue::afterVerdict(int verdict, bool fromUidl) {
    switch (verdict) {
    case GET:
    case GETandDEL:
        // The mail is stored under the name of this answer, never an earlier one.
        if (!PlainFileName::IsPlain(msid_)) return advance();
        // Named before the reply comes, so that a RETR that stalls at once
        // still reports the right mail.
        file_ = r_.workFolder + msid_;
        return sendNumbered(T::Retr, verdict == GET ? RetrGet : RetrGetAndDel);
    case DEL: return sendNumbered(T::Dele, DeleSent);
    case GETTop:
        if (fromUidl) return askByHeader();
        return advance();
    default: return advance();
    }
}

bool Dialogue::uidlCheckLoop() {
    for (skipStuck(); position_ < list_.count(); ++position_, skipStuck()) {
        // The size from LIST lets the main program tell a mail from another
        // that reuses its UIDL.
        c_.request(QStringList{UidlChk, number(), r_.accountId, QString::number(messageNumber()),
                               QString::number(list_.size(position_))},
                   GETTop);
        std::unique_lock<std::mutex> lock(r_.lock);
        const int verdict = r_.fetchVerdict;
        msid_ = r_.msid;
        lock.unlock();
        if (verdict != HORYU) return afterVerdict(verdict, true);
    }
    return quit();
}

bool Dialogue::mailCheck() {
    c_.request(QStringList{MailChk, number(), r_.accountId, QString::number(list_.size(position_)), file_,
                           QString::number(messageNumber())},
               GET);
    std::unique_lock<std::mutex> lock(r_.lock);
    const int verdict = r_.fetchVerdict;
    msid_ = r_.msid;
    lock.unlock();
    return afterVerdict(verdict == GETTop ? HORYU : verdict, false);
}

bool Dialogue::mailNote(bool incomplete) {
    const bool deleteAfter = state_ == RetrGetAndDel;
    const bool answered = c_.requestWhileMainLives(
        QStringList{MAILNote, number(), r_.accountId, QString::number(list_.size(position_)), file_,
                    QString::number(messageNumber()), incomplete ? QStringLiteral("1") : QStringLiteral("0")});
    std::unique_lock<std::mutex> lock(r_.lock);
    const bool accepted = r_.answerResult == 1;
    lock.unlock();
    if (!answered && !c_.stopping()) {
        // The mail stays on the provider, though it may have been filed: the
        // end report's error bit shows the family a receive error.
        c_.log(T::FilingUnanswered.arg(messageNumber()));
        r_.status |= kStatusError;
    }
    if (incomplete) return true;
    if (deleteAfter && accepted) return sendNumbered(T::Dele, DeleSent);
    return advance();
}

bool Dialogue::firstMessage() {
    position_ = progress_.startAt;
    skipStuck();
    if (position_ >= list_.count()) return quit();
    return byUidl_ ? uidlCheckLoop() : askByHeader();
}

bool Dialogue::advance() {
    ++position_;
    skipStuck();
    if (position_ >= list_.count()) return quit();
    return byUidl_ ? uidlCheckLoop() : askByHeader();
}

void Dialogue::skipStuck() {
    while (position_ < list_.count() && progress_.stuck.contains(messageNumber())) ++position_;
}

// The RETR ran out of time: the mail is reported incomplete (it stays on
// the server for a later check) and the next connection goes on without it.
// The provider forgets the DELEs of a connection that ends without QUIT, so
// one that sent any starts again where this connection started.
Ending Dialogue::stalled() {
    net_.clearTimedOut();
    failure_ = net_.failure();
    mailNote(true);
    progress_.stuck.insert(messageNumber());
    progress_.startAt = deleSent_ ? progress_.startAt : position_ + 1;
    return Ending::Stalled;
}

}  // namespace

SessionOutcome Run(SessionContext& c) {
    SessionRecord& r = c.record();
    HostLookup::Entry host;
    QString failure;
    if (!NetClient::LookUp(c, host, failure)) return {true, failure};
    const int port = NetClient::PortOf(r.port, "pop3", 110);
    bool apop = r.apop;
    FetchProgress progress;
    for (;;) {
        const int fd = NetClient::Connect(c, host, port, failure);
        if (fd < 0) return {true, failure};
        NetConnection net(fd, c.stopFd(), NetTimeouts::NetworkMs(), [&c](const QString& t) { c.log(t); });
        Dialogue dialogue(c, net, apop, progress);
        const Ending ending = dialogue.run();
        net.closeGracefully();
        if (ending == Ending::Done) return {};
        if (ending == Ending::Failed) return {true, dialogue.failure()};
        if (ending == Ending::Stalled) {
            if (progress.stuck.size() >= kMaxStalls) return {true, dialogue.failure()};
            c.log(dialogue.failure());
            c.log(T::NextAfterStall);
            continue;
        }
        c.log(T::ApopFallback);
        apop = false;
    }
}

}  // namespace Pop3Client
