/*
 * Gives the engine fixed replies without looking at the mail, the account or the password. Each
 * reply carries the request's own session number and goes out through EngineAnswers::Send before
 * the handler returns, so no state is kept between lines. Status reports have empty bodies, since
 * they are not answered.
 */
#include "proxy/engine_link/pending_engine_handlers.h"

#include "proxy/engine_link/engine_answers.h"

using namespace EngineAnswers;

void PendingEngineHandlers::CPOP3UidlSet(const QString& sockNo, const QString&, const QString&) {
    Send(Result(sockNo, false));
}
void PendingEngineHandlers::CPOP3UidlChk(const QString& sockNo, const QString&, int) {
    Send(UidlDecision(sockNo, kHoryu, QString()));
}
// The verb is HORYU whatever the header file holds, and the MSID stays empty because no mail is
// taken in.
void PendingEngineHandlers::CPOP3Meiwaku(const QString& sockNo, const QString&, int, const QString&,
                                         int, int) {
    Send(HeaderDecision(sockNo, kHoryu, QString()));
}
void PendingEngineHandlers::CPOP3MailNote(const QString& sockNo, const QString&, const QString&, int,
                                          int) {
    Send(Result(sockNo, false));
}
void PendingEngineHandlers::CPOP3ActiveSet(const QString&, const QString&, const QString&, int) {}
// Answered "OK", unlike the received mail's note above, which gets "NG".
void PendingEngineHandlers::CSMTPSendNote(const QString& sockNo, const QString&, const QString&) {
    Send(Result(sockNo, true));
}
void PendingEngineHandlers::CSMTPActiveSet(const QString&, const QString&, int) {}
void PendingEngineHandlers::ServerRizeChk(const QString&, int) {}
void PendingEngineHandlers::SPOP3ActiveSet(const QString&, const QString&) {}
// Every login is refused, whatever the name and password; the list handle is 0 as no maildrop list
// is made.
void PendingEngineHandlers::SPOP3UserChk(const QString& sockNo, const QString&, const QString&) {
    Send(LoginResult(sockNo, false, 0));
}
void PendingEngineHandlers::SPOP3APOPChk(const QString& sockNo, const QString&, const QString&,
                                         const QString&) {
    Send(LoginResult(sockNo, false, 0));
}
void PendingEngineHandlers::SPOP3DeleNote(const QString& sockNo, const QString&) {
    Send(Result(sockNo, true));
}
void PendingEngineHandlers::SPOP3RenewReq(const QString& sockNo) { Send(Result(sockNo, true)); }
void PendingEngineHandlers::SSMTPActiveSet(const QString&, const QString&) {}
// Refused with an empty notice, so the line still has its fourth field but no MSID.
void PendingEngineHandlers::SSMTPRecvNote(const QString& sockNo, const QString&, const QString&) {
    Send(FilingResult(sockNo, false, QString()));
}
