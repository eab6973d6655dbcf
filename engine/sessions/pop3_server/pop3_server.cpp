#include "engine/sessions/pop3_server/pop3_server.h"

#include "engine/session_context.h"
#include "engine/sessions/pop3_server/pop3_command.h"
#include "engine/sessions/pop3_server/pop3_server_texts.h"
#include "foundation/files/plain_file_name.h"
#include "engine/transport/command_text.h"
#include "engine/transport/net_connection.h"
#include "engine/transport/net_listener.h"
#include "engine/transport/traffic_text.h"
#include "engine/transport/transport_texts.h"
#include "foundation/channel/list_snapshot.h"
#include "foundation/channel/sock_protocol.h"
#include "platform/cp932.h"

#include <QDateTime>
#include <QFile>

namespace Pop3Server {

namespace {

using namespace SockProtocol;
namespace T = Pop3ServerTexts;

enum State : int { Authorisation = 4, UserGiven = 5, Transaction = 6, Finished = 99 };

QByteArray format(const char* pattern, const QByteArray& a = {}, const QByteArray& b = {}) {
    QByteArray line(pattern);
    line.replace("%1", a);
    line.replace("%2", b);
    return line;
}

QByteArray num(qint64 n) { return QByteArray::number(n); }

// The greeting's time stamp: the two halves of the present time counted in
// 100 ns since 1601.
QByteArray timeStamp() {
    const quint64 ticks = quint64(QDateTime::currentMSecsSinceEpoch()) * 10000ULL + 116444736000000000ULL;
    return format(T::Stamp, num(qint64(ticks >> 32)), num(qint64(ticks & 0xFFFFFFFFULL)));
}

class Connection {
public:
    Connection(SessionContext& c, NetConnection& net) : c_(c), r_(c.record()), net_(net) {}
    SessionOutcome run();

private:
    bool answer(const QByteArray& line);
    bool authorisation(const Pop3Command& cmd);
    bool userGiven(const Pop3Command& cmd);
    bool transaction(const Pop3Command& cmd);
    bool login(const QString& request);
    bool reply(const QByteArray& bytes) { return net_.send(bytes); }
    bool listing(bool uidl);
    bool serve(const Pop3Command& cmd);
    bool inRange(qint64 n) const { return n >= 1 && n <= qint64(maildrop_.size()); }
    const ListSnapshot::Item& item(qint64 n) const { return maildrop_[qsizetype(n - 1)]; }
    QString no() const { return QString::number(r_.sockNo); }

    SessionContext& c_;
    SessionRecord& r_;
    NetConnection& net_;
    int state_ = Authorisation;
    QByteArray stamp_;
    QByteArray lineEnd_;
    QVector<ListSnapshot::Item> maildrop_;
    qint64 octets_ = 0;
    QString failure_;
};

SessionOutcome Connection::run() {
    c_.log(T::Started);
    stamp_ = timeStamp();
    if (!reply(format(T::Greeting, stamp_))) return {true, net_.failure()};
    for (;;) {
        const NetConnection::Event event = net_.waitForData();
        if (event == NetConnection::Event::PeerClosed) {
            state_ = Finished;
            c_.log(TransportTexts::CloseOk);
            return {};
        }
        QByteArray line;
        if (event == NetConnection::Event::Failed || !net_.readLine(line, lineEnd_)) return {true, net_.failure()};
        if (state_ == Authorisation) lineEnd_ = CommandText::LineEndOf(line);
        c_.log(TrafficText::Of('R', line));
        if (!answer(line)) return {true, failure_.isEmpty() ? net_.failure() : failure_};
        if (state_ == Finished) {
            c_.log(T::Finished);
            return {};
        }
    }
}

bool Connection::answer(const QByteArray& line) {
    const Pop3Command cmd = Pop3Command::Parse(line);
    if (!cmd.readable) return reply(T::Unrecognized);
    switch (state_) {
    case Authorisation: return authorisation(cmd);
    case UserGiven: return userGiven(cmd);
    case Transaction: return transaction(cmd);
    default: return reply(T::Unrecognized);
    }
}

bool Connection::login(const QString& request) {
    r_.listBox = 0;
    c_.request(request);
    std::unique_lock<std::mutex> lock(r_.lock);
    const bool accepted = r_.answerResult == 1;
    const qint64 listBox = r_.listBox;
    lock.unlock();
    if (!accepted) {
        state_ = Finished;
        return reply(T::AuthFailure);
    }
    if (listBox != 0) maildrop_ = ListSnapshot::Read(ListSnapshot::FilePath(r_.workFolder, listBox));
    octets_ = 0;
    for (const ListSnapshot::Item& i : maildrop_) octets_ += i.data;
    state_ = Transaction;
    return reply(format(T::Maildrop, num(maildrop_.size()), num(octets_)));
}

bool Connection::authorisation(const Pop3Command& cmd) {
    switch (cmd.verb) {
    case Pop3Command::User:
        if (cmd.first.isEmpty()) return reply(T::MissingUser);
        r_.accountName = Cp932::decode(cmd.first);
        state_ = UserGiven;
        return reply(format(T::PasswordRequired, cmd.first));
    case Pop3Command::Apop:
        r_.accountName = Cp932::decode(cmd.first);
        return login(QStringList{APOPChk, no(), r_.accountName, QString::fromLatin1(stamp_), Cp932::decode(cmd.second)}
                         .join(QLatin1Char('\t')));
    case Pop3Command::Auth:
    case Pop3Command::Capa: return reply(format(T::NoSupport, cmd.verbText));
    default: state_ = Finished; return reply(format(T::NoSupport, cmd.verbText));
    }
}

bool Connection::userGiven(const Pop3Command& cmd) {
    if (cmd.verb != Pop3Command::Pass) {
        state_ = Finished;
        return reply(format(T::NoSupport, cmd.verbText));
    }
    r_.password = Cp932::decode(cmd.rest);
    return login(QStringList{UserChk, no(), r_.accountName, r_.password}.join(QLatin1Char('\t')));
}

bool Connection::listing(bool uidl) {
    QByteArray out = format(T::TwoNumbers, num(maildrop_.size()), num(octets_));
    bool first = true;
    for (qsizetype i = 0; i < maildrop_.size(); ++i) {
        const QByteArray second = uidl ? Cp932::encode(maildrop_[i].text) : num(maildrop_[i].data);
        out += format(T::ListLine, num(i + 1), second);
        if (out.size() >= 64 * 1024) {
            if (!(first ? net_.send(out) : net_.sendMore(out))) return false;
            first = false;
            out.clear();
        }
    }
    out += T::End;
    return first ? net_.send(out) : net_.sendMore(out);
}

bool Connection::serve(const Pop3Command& cmd) {
    const qint64 n = cmd.number;
    if (n == 0) return reply(T::NoNumber);
    if (!inRange(n)) return reply(format(T::MessageNotExist, num(n)));
    const ListSnapshot::Item& mail = item(n);
    QFile file(r_.workFolder + mail.text);
    if (!PlainFileName::IsPlain(mail.text) || !file.open(QIODevice::ReadOnly)) {
        c_.log(TransportTexts::FileOpenError);
        return reply(format(T::Unreadable, num(n)));
    }
    const QByteArray status = format(T::TwoNumbers, num(n), num(mail.data));
    const bool sent = cmd.verb == Pop3Command::Retr ? net_.sendFile(file, true, status)
                                                    : net_.sendFileTop(file, int(cmd.secondNumber), status);
    if (!sent) failure_ = net_.failure();
    return sent;
}

bool Connection::transaction(const Pop3Command& cmd) {
    const qint64 n = cmd.number;
    switch (cmd.verb) {
    case Pop3Command::Stat: return reply(format(T::TwoNumbers, num(maildrop_.size()), num(octets_)));
    case Pop3Command::Noop:
    case Pop3Command::Rset: return reply(T::Ok);
    case Pop3Command::List:
    case Pop3Command::Uidl: {
        const bool uidl = cmd.verb == Pop3Command::Uidl;
        if (n == 0) return listing(uidl);
        if (!inRange(n)) return reply(format(T::NotExist, num(n)));
        return reply(format(T::TwoNumbers, num(n), uidl ? Cp932::encode(item(n).text) : num(item(n).data)));
    }
    case Pop3Command::Dele:
        if (n == 0) return reply(T::NoNumber);
        if (!inRange(n)) return reply(format(T::MessageNotExist, num(n)));
        c_.request(QStringList{DELENote, no(), item(n).text}.join(QLatin1Char('\t')));
        return reply(format(T::TwoNumbers, num(n), num(item(n).data)));
    case Pop3Command::Retr:
    case Pop3Command::Top: return serve(cmd);
    case Pop3Command::Quit:
        c_.request(QStringList{RenewReq, no()}.join(QLatin1Char('\t')));
        state_ = Finished;
        return reply(T::SigningOff);
    default: state_ = Finished; return reply(format(T::Unknown, cmd.verbText));
    }
}

}  // namespace

SessionOutcome Serve(SessionContext& c, NetConnection& net) { return Connection(c, net).run(); }

SessionOutcome Run(SessionContext& c) { return NetListener::Serve(c, "pop3", 110, 'P', &Serve); }

}  // namespace Pop3Server
