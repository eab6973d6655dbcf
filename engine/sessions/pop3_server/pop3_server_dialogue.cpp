/*
 * Answers POP3 commands as a state machine with no knowledge of sockets. Each line is parsed and
 * dispatched on state_: USER leads to UserGiven, then PASS, or APOP directly, goes through
 * login(), which either loads the maildrop and enters Transaction or finishes the session. The
 * message list and the deletion marks run in parallel, index for index, and the marks are acted on
 * in signOff(). The handlers return the port's send result, so false means a lost connection and
 * not a refused command; the caller has to look at state() after each answer to see the end.
 */
#include "engine/sessions/pop3_server/pop3_server_dialogue.h"

#include "engine/sessions/pop3_server/pop3_command.h"
#include "engine/sessions/pop3_server/pop3_server_texts.h"
#include "engine/transport/transport_texts.h"
#include "foundation/channel/sock_protocol.h"
#include "foundation/files/plain_file_name.h"
#include "platform/cp932.h"

#include <QDateTime>
#include <QFile>

namespace Pop3ServerDialogue {

namespace {

using namespace SockProtocol;
namespace T = Pop3ServerTexts;

// Fills a reply pattern: ListLine with "3" and "1200" gives "3 1200" and the line end. A pattern
// without %2 is left as it is by the second replacement.
QByteArray format(const char* pattern, const QByteArray& a = {}, const QByteArray& b = {}) {
    QByteArray line(pattern);
    line.replace("%1", a);
    line.replace("%2", b);
    return line;
}

QByteArray num(qint64 n) { return QByteArray::number(n); }

}  // namespace

// The two halves of the present time counted in 100 ns since 1601.
QByteArray TimeStamp() {
    // Milliseconds since 1970 become 100 ns units, and the constant shifts the origin back to
    // 1601. At the start of 1970 the sum is the constant alone, whose halves give
    // "<27111902.3577643008@localhost>".
    const quint64 ticks = quint64(QDateTime::currentMSecsSinceEpoch()) * 10000ULL + 116444736000000000ULL;
    return format(T::Stamp, num(qint64(ticks >> 32)), num(qint64(ticks & 0xFFFFFFFFULL)));
}

Dialogue::Dialogue(Port& port, int sockNo, QString workFolder, QByteArray stamp)
    : port_(port), sockNo_(sockNo), workFolder_(std::move(workFolder)), stamp_(std::move(stamp)) {}

bool Dialogue::greet() { return reply(format(T::Greeting, stamp_)); }

bool Dialogue::answer(const QByteArray& line) {
    const Pop3Command cmd = Pop3Command::Parse(line);
    // The state is left alone here, so the client may send the command again.
    if (!cmd.readable) return reply(T::Unrecognized);
    switch (state_) {
    case Authorisation: return authorisation(cmd);
    case UserGiven: return userGiven(cmd);
    case Transaction: return transaction(cmd);
    default: return reply(T::Unrecognized);
    }
}

// Shared end of PASS and APOP. The order matters: the turn is awaited before the request goes out,
// and the result is recorded only when an answer really came, so an unanswered request does not
// count as a failed password. Each way out but acceptance finishes the session.
bool Dialogue::login(const QStringList& request) {
    // A login whose password nobody checked is told so, never that the
    // password was wrong: the client asks its member again only for that.
    if (!port_.loginMayBeChecked(user_)) {
        state_ = Finished;
        return reply(T::NotChecked);
    }
    const Port::Answer answer = port_.ask(request);
    if (!answer.answered) {
        state_ = Finished;
        return reply(T::NotChecked);
    }
    port_.loginChecked(user_, answer);
    if (!answer.accepted) {
        state_ = Finished;
        return reply(T::AuthFailure);
    }
    // Without a list box the maildrop stays empty and the login still succeeds with 0 messages.
    // Two mails of 1200 and 800 octets are announced as 2 messages and 2000 octets.
    if (answer.listBox != 0) maildrop_ = port_.maildrop(answer.listBox);
    octets_ = 0;
    for (const ListSnapshot::Item& i : maildrop_) octets_ += i.data;
    // One mark per message, so a number that passes inRange() is also a valid index into the
    // marks.
    marked_.assign(size_t(maildrop_.size()), false);
    state_ = Transaction;
    return reply(format(T::Maildrop, num(maildrop_.size()), num(octets_)));
}

bool Dialogue::authorisation(const Pop3Command& cmd) {
    const bool login = cmd.verb == Pop3Command::User || cmd.verb == Pop3Command::Apop;
    // A word of the client goes into a channel line: nothing in it may pass
    // for a field or line of its own.
    if (login && HoldsFieldBreak(Cp932::decode(cmd.rest))) return reply(T::BadArgument);
    switch (cmd.verb) {
    case Pop3Command::User:
        if (cmd.first.isEmpty()) return reply(T::MissingUser);
        user_ = Cp932::decode(cmd.first);
        state_ = UserGiven;
        return reply(format(T::PasswordRequired, cmd.first));
    case Pop3Command::Apop:
        user_ = Cp932::decode(cmd.first);
        // The stamp must be the very one sent in the greeting, since an APOP digest is computed
        // over it together with the password.
        return this->login({APOPChk, no(), user_, QString::fromLatin1(stamp_), Cp932::decode(cmd.second)});
    case Pop3Command::Capa: return reply(T::Capabilities);
    case Pop3Command::Quit: state_ = Finished; return reply(format(T::NoSupport, cmd.verbText));
    // A command not offered here is refused and the client may go on
    // (RFC 1939): clients probe for what a server offers.
    default: return reply(format(T::NoSupport, cmd.verbText));
    }
}

bool Dialogue::userGiven(const Pop3Command& cmd) {
    if (cmd.verb == Pop3Command::Capa) return reply(T::Capabilities);
    // Anything but PASS, CAPA and QUIT is refused without leaving UserGiven: a second USER does
    // not replace the name, and PASS may still follow.
    if (cmd.verb != Pop3Command::Pass) {
        if (cmd.verb == Pop3Command::Quit) state_ = Finished;
        return reply(format(T::NoSupport, cmd.verbText));
    }
    const QString password = Cp932::decode(cmd.rest);
    if (HoldsFieldBreak(password)) return reply(T::BadArgument);
    return login({UserChk, no(), user_, password});
}

// Sends the count line, one line per message and the closing dot as one answer in pieces of about
// 64 KB, so a large maildrop is not held in memory as a whole. The first piece goes out with more
// as false and later ones with true. An empty maildrop gives "+OK 0 0" and the dot.
bool Dialogue::listing(bool uidl) {
    QByteArray out = format(T::TwoNumbers, num(maildrop_.size()), num(octets_));
    bool first = true;
    for (qsizetype i = 0; i < maildrop_.size(); ++i) {
        // The id given for UIDL is the same text that names the mail's file in the work folder.
        const QByteArray second = uidl ? Cp932::encode(maildrop_[i].text) : num(maildrop_[i].data);
        out += format(T::ListLine, num(i + 1), second);
        if (out.size() >= 64 * 1024) {
            if (!port_.send(out, !first)) return false;
            first = false;
            out.clear();
        }
    }
    out += T::End;
    return port_.send(out, !first);
}

bool Dialogue::serve(const Pop3Command& cmd) {
    const qint64 n = cmd.number;
    if (n == 0) return reply(T::NoNumber);
    if (!inRange(n)) return reply(format(T::MessageNotExist, num(n)));
    const ListSnapshot::Item& mail = item(n);
    QFile file(workFolder_ + mail.text);
    // The name is tested before the file is opened, so a name that is not plain is never used to
    // reach a file.
    if (!PlainFileName::IsPlain(mail.text) || !file.open(QIODevice::ReadOnly)) {
        port_.log(TransportTexts::FileOpenError);
        return reply(format(T::Unreadable, num(n)));
    }
    const QByteArray status = format(T::TwoNumbers, num(n), num(mail.data));
    // RETR passes -1 for the whole file. TOP passes its line count, and a missing count is 0,
    // which sends the header alone.
    return port_.sendFile(file, cmd.verb == Pop3Command::Retr ? -1 : int(cmd.secondNumber), status);
}

// Each marked mail is reported and its answer awaited before the next; RenewReq must come last, as
// it closes the series. With no marks it is the only request.
bool Dialogue::signOff() {
    for (qsizetype i = 0; i < maildrop_.size(); ++i)
        if (marked_[size_t(i)]) port_.ask({DELENote, no(), maildrop_[i].text});
    port_.ask({RenewReq, no()});
    state_ = Finished;
    return reply(T::SigningOff);
}

bool Dialogue::transaction(const Pop3Command& cmd) {
    const qint64 n = cmd.number;
    switch (cmd.verb) {
    case Pop3Command::Stat: return reply(format(T::TwoNumbers, num(maildrop_.size()), num(octets_)));
    case Pop3Command::Noop: return reply(T::Ok);
    case Pop3Command::Rset:
        marked_.assign(marked_.size(), false);
        return reply(T::Ok);
    case Pop3Command::List:
    case Pop3Command::Uidl: {
        const bool uidl = cmd.verb == Pop3Command::Uidl;
        // Zero means no usable number, so "LIST", "LIST 0" and "LIST abc" all give the full
        // listing.
        if (n == 0) return listing(uidl);
        if (!inRange(n)) return reply(format(T::NotExist, num(n)));
        return reply(format(T::TwoNumbers, num(n), uidl ? Cp932::encode(item(n).text) : num(item(n).data)));
    }
    case Pop3Command::Dele:
        if (n == 0) return reply(T::NoNumber);
        if (!inRange(n)) return reply(format(T::MessageNotExist, num(n)));
        // Clients count from 1 and the marks from 0: DELE 3 sets marked_[2].
        marked_[size_t(n - 1)] = true;
        return reply(format(T::TwoNumbers, num(n), num(item(n).data)));
    case Pop3Command::Retr:
    case Pop3Command::Top: return serve(cmd);
    case Pop3Command::Quit: return signOff();
    case Pop3Command::Capa: return reply(T::Capabilities);
    // fetchmail asks LAST, which RFC 1939 dropped; the session goes on.
    default: return reply(format(T::Unknown, cmd.verbText));
    }
}

}  // namespace Pop3ServerDialogue
