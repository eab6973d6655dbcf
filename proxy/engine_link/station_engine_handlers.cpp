/*
 * Passes engine lines on to the code that does the work: those of a send session go to the SendRun
 * functions, those of the local servers to localServers_. Nothing is decided or answered in these
 * forwarders, and arguments go through unchanged. The last two methods are not lines but mark the
 * end of an engine, and they clean up what it left behind.
 */
#include "proxy/engine_link/station_engine_handlers.h"

#include "proxy/engine_link/engine_answers.h"
#include "proxy/local_servers/local_server_handlers.h"
#include "proxy/send/send_run.h"
#include "proxy/send/sent_mark_filing.h"

using namespace EngineAnswers;

void StationEngineHandlers::CSMTPSendNote(const QString& sockNo, const QString& aid, const QString& msid) {
    SendRun::CSMTPSendNote(sockNo, aid, msid);
}
// Replaces the base class's empty body, which would leave the question unanswered and the mail's
// end line held back for good.
void StationEngineHandlers::CSMTPEndLineChk(const QString& sockNo, const QString& aid, const QString& msid,
                                            int markError) {
    SendRun::CSMTPEndLineChk(sockNo, aid, msid, markError);
}
// The one send call here without a session number; the account id has to identify the run.
void StationEngineHandlers::CSMTPActiveSet(const QString& report, const QString& aid, int status) {
    SendRun::CSMTPActiveSet(report, aid, status);
}
void StationEngineHandlers::ServerRizeChk(const QString& kind, int port, const QString& holder,
                                          const QString& addresses) {
    localServers_.ServerRizeChk(kind, port, holder, addresses);
}
void StationEngineHandlers::SPOP3ActiveSet(const QString& report, const QString& sockNo) {
    localServers_.SPOP3ActiveSet(report, sockNo);
}
void StationEngineHandlers::SPOP3UserChk(const QString& sockNo, const QString& user, const QString& password) {
    localServers_.SPOP3UserChk(sockNo, user, password);
}
void StationEngineHandlers::SPOP3APOPChk(const QString& sockNo, const QString& user, const QString& stamp,
                                         const QString& digest) {
    localServers_.SPOP3APOPChk(sockNo, user, stamp, digest);
}
void StationEngineHandlers::SPOP3DeleNote(const QString& sockNo, const QString& msid) {
    localServers_.SPOP3DeleNote(sockNo, msid);
}
void StationEngineHandlers::SPOP3RenewReq(const QString& sockNo) { localServers_.SPOP3RenewReq(sockNo); }
void StationEngineHandlers::SPOP3LoginRefused(const QString& sockNo, const QString& user, const QString& account) {
    localServers_.SPOP3LoginRefused(sockNo, user, account);
}
void StationEngineHandlers::SSMTPActiveSet(const QString& report, const QString& sockNo) {
    localServers_.SSMTPActiveSet(report, sockNo);
}
void StationEngineHandlers::SSMTPRecvNote(const QString& sockNo, const QString& sender, const QString& mailFile) {
    localServers_.SSMTPRecvNote(sockNo, sender, mailFile);
}
void StationEngineHandlers::SSMTPRecvEnd(const QString& sockNo, const QString& mailFile) {
    localServers_.SSMTPRecvEnd(sockNo, mailFile);
}
// Keep this order: the hand-ins are settled before the leftovers are removed, and only then are
// the marked mails filed.
void StationEngineHandlers::EngineGone() {
    localServers_.SettleHandIns();
    LocalServers::HandInLeftoversRemove();
    // What the gone engine marked as taken and could not tell is filed now.
    SendRun::MarkedMailsFile();
}

// Kept apart from EngineGone because lines the ended engine sent may still be waiting to be
// handled at that point; the listeners are dropped only after the last of them.
void StationEngineHandlers::EngineLinesEnded() { localServers_.ListenersGone(); }
