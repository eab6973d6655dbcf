/*
 * Builds the answer lines for the socket engine and sends them. The builders only join fields;
 * Send alone logs and transmits. While an engine line is handled, an AnsweringLine guard is
 * reachable through one shared pointer, and Send asks it whether that engine has ended. Guards
 * must nest, as each restores the one before it.
 */
#include "proxy/engine_link/engine_answers.h"

#include "foundation/channel/sock_protocol.h"
#include "proxy/core/proxy_log.h"
#include "proxy/engine_link/engine_sender.h"

#include <QStringList>

namespace EngineAnswers {

namespace {
QString Join(const QStringList& fields) { return SockProtocol::Line(fields); }
QString OkNg(bool ok) { return ok ? SockProtocol::Ok : SockProtocol::Ng; }

const QString kNotSent = QStringLiteral("（KivoSockが終了したため送りません）");
const AnsweringLine* answering = nullptr;
}  // namespace

AnsweringLine::AnsweringLine(std::function<bool()> ended) : ended_(std::move(ended)), outer_(answering) {
    answering = this;
}
AnsweringLine::~AnsweringLine() { answering = outer_; }

QString Result(const QString& sockNo, bool ok) { return Join({QStringLiteral("RES"), sockNo, OkNg(ok)}); }

// The handle is forced to 0 on failure: session "5" with handle 120 and 10 minutes gives RES, 5,
// OK, 120, 10, but RES, 5, NG, 0 when refused.
QString LoginResult(const QString& sockNo, bool ok, qint64 listHandle, int holdMinutes) {
    QStringList fields{QStringLiteral("RES"), sockNo, OkNg(ok), QString::number(ok ? listHandle : 0)};
    if (ok && holdMinutes > 0) fields << QString::number(holdMinutes);
    return Join(fields);
}

QString FilingResult(const QString& sockNo, bool ok, const QString& notice, const QString& msid) {
    QStringList fields{QStringLiteral("RES"), sockNo, OkNg(ok), notice};
    if (ok && !msid.isEmpty()) fields << msid;
    return Join(fields);
}

QString UidlDecision(const QString& sockNo, const QString& verb, const QString& msid) {
    return Join({SockProtocol::WordUidlChkAnswer, sockNo, verb, msid});
}

QString HeaderDecision(const QString& sockNo, const QString& verb, const QString& msid) {
    return Join({SockProtocol::WordMailChkAnswer, sockNo, verb, msid});
}

void Send(const QString& line) {
    // With no guard in place, or one holding an empty function, the line is sent.
    if (answering && answering->engineEnded()) {
        ProxyLog::Add(line + kNotSent);
        return;
    }
    ProxyLog::Add(line);
    EngineSender::SendDirect(line);
}

}  // namespace EngineAnswers
