/*
 * Drives one POP3 client connection by joining the protocol logic of Dialogue to a socket and to
 * the engine. The listener is given Serve, which builds a Connection and runs its loop: read a
 * line, hand it to the dialogue, and stop on a failure, a close or the Finished state. The
 * dialogue calls back through the Port overrides to send, to ask the main program and to read the
 * maildrop. Around each password check, loginMayBeChecked comes first and loginChecked records the
 * result under the same account and user pair.
 */
#include "engine/sessions/pop3_server/pop3_server.h"

#include "engine/session_context.h"
#include "engine/sessions/pop3_server/login_penalty.h"
#include "engine/sessions/pop3_server/pop3_server_dialogue.h"
#include "engine/sessions/pop3_server/pop3_server_texts.h"
#include "engine/sessions/smtp_server/sending_holds.h"
#include "engine/transport/command_text.h"
#include "engine/transport/net_connection.h"
#include "engine/transport/net_listener.h"
#include "engine/transport/peer_account.h"
#include "engine/transport/traffic_text.h"
#include "engine/transport/transport_texts.h"
#include "foundation/channel/sock_protocol.h"

#include <QFile>

#include <chrono>

namespace Pop3Server {

namespace {

namespace T = Pop3ServerTexts;
using Pop3ServerDialogue::Dialogue;

// The dialogue's port on a real connection and the engine.
class Connection : public Pop3ServerDialogue::Port {
public:
    Connection(SessionContext& c, NetConnection& net) : c_(c), r_(c.record()), net_(net) {}
    SessionOutcome run();

    bool send(const QByteArray& bytes, bool more) override { return more ? net_.sendMore(bytes) : net_.send(bytes); }
    bool sendFile(QFile& file, int bodyLines, const QByteArray& lead) override {
        return bodyLines < 0 ? net_.sendFile(file, true, lead) : net_.sendFileTop(file, bodyLines, lead);
    }
    Answer ask(const QStringList& request) override;
    bool loginMayBeChecked(const QString& user) override;
    void loginChecked(const QString& user, const Answer& answer) override;
    QVector<ListSnapshot::Item> maildrop(qint64 listBox) override {
        return ListSnapshot::Read(ListSnapshot::FilePath(r_.workFolder, listBox));
    }
    void log(const QString& text) override { c_.log(text); }

private:
    SessionContext& c_;
    SessionRecord& r_;
    NetConnection& net_;
};

// The answer comes back through the session record, not as a return value. The list box is zeroed
// before the request, so that one named by an earlier answer cannot be taken for this one's; the
// fields are then copied out under the record's lock.
Connection::Answer Connection::ask(const QStringList& request) {
    r_.listBox = 0;
    const bool answered = c_.request(request);
    std::lock_guard<std::mutex> lock(r_.lock);
    return {answered, r_.answerResult == 1, r_.listBox, r_.holdMinutes};
}

// Reserves a turn for this account and user, then sleeps until it comes. A turn without a time is
// a refusal; a stop or a close during the wait also gives false, so no password check follows.
bool Connection::loginMayBeChecked(const QString& user) {
    const LoginPenalty::Clock::time_point now = LoginPenalty::Clock::now();
    const LoginPenalty::Turn turn = c_.loginPenalty().reserve({r_.peerAccount, user}, now);
    if (!turn.checkAt) {
        // The main program tells the family when such refusals pile up.
        const QString account = PeerAccount::Name(r_.peerAccount);
        c_.log(T::LoginQueueFull.arg(user, account).arg(turn.refused));
        c_.send(SockProtocol::Line({SockProtocol::LoginRefused, QString::number(r_.sockNo), user, account}));
        return false;
    }
    // Rounded up so that the check cannot start before its time: 0.3 ms left becomes a wait of 1
    // ms, where truncation would give 0 and no wait.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*turn.checkAt - now).count();
    return wait <= 0 || !c_.waitForStopOrClose(int(wait));
}

void Connection::loginChecked(const QString& user, const Answer& answer) {
    const LoginKey key{r_.peerAccount, user};
    if (answer.accepted) {
        c_.loginPenalty().succeeded(key);
        // POP before SMTP: the client's account may now send for a while.
        c_.sendingHolds().loggedIn(r_.peerAccount, answer.holdMinutes, SendingHolds::Clock::now());
        return;
    }
    // The first failure stays out of the log, since a single mistyped password is ordinary; from
    // the second on, each one is logged with its count.
    const int failures = c_.loginPenalty().failed(key, LoginPenalty::Clock::now());
    if (failures >= 2) c_.log(T::LoginFailures.arg(user).arg(failures).arg(PeerAccount::Name(r_.peerAccount)));
}

SessionOutcome Connection::run() {
    c_.log(T::Started);
    Dialogue dialogue(*this, r_.sockNo, r_.workFolder, Pop3ServerDialogue::TimeStamp());
    if (!dialogue.greet()) return {true, net_.failure()};
    QByteArray lineEnd;
    bool spoke = false;
    for (;;) {
        // Until it says something the client has what is left of its first
        // word's time; a client that spoke has the network time-out, as a
        // member typing the password at their client's prompt needs.
        if (!NetListener::LimitToLoginTime(net_, r_, spoke)) return {true, T::LoginTimedOut};
        const NetConnection::Event event = net_.waitForData();
        // Silence before the first line is reported as a login time-out; once the client has
        // spoken, the same event falls through to the connection's own failure text below.
        if (event == NetConnection::Event::Failed && net_.timedOut() && !spoke) return {true, T::LoginTimedOut};
        if (event == NetConnection::Event::PeerClosed) {
            c_.log(TransportTexts::CloseOk);
            return {};
        }
        QByteArray line;
        if (event == NetConnection::Event::Failed || !net_.readLine(line, lineEnd)) return {true, net_.failure()};
        spoke = true;
        // The line end is learned from the client's own lines and must be taken before answer()
        // changes the state. The USER or APOP line is the last one to set it; later lines are read
        // with that ending.
        if (dialogue.state() == Pop3ServerDialogue::Authorisation) lineEnd = CommandText::LineEndOf(line);
        c_.log(TrafficText::Of('R', line));
        if (!dialogue.answer(line)) return {true, net_.failure()};
        // Finished is reached by QUIT and also by a refused or unchecked login. The reply has
        // already been sent by then, so the session ends normally.
        if (dialogue.state() == Pop3ServerDialogue::Finished) {
            c_.log(T::Finished);
            return {};
        }
    }
}

}  // namespace

SessionOutcome Serve(SessionContext& c, NetConnection& net) { return Connection(c, net).run(); }

SessionOutcome Run(SessionContext& c) { return NetListener::Serve(c, "pop3", 110, 'P', T::NoPlace, &Serve); }

}  // namespace Pop3Server
