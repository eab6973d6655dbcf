/*
 * Routes the engine's lines about fetch connections to the receive run, which sends its own
 * answers. While no run is set, each request is answered here with a failed Result or the kHoryu
 * decision, so the engine is not left waiting and no mail is taken off the server.
 */
#include "proxy/receive/receive_line_handlers.h"

#include "proxy/engine_link/engine_answers.h"
#include "proxy/receive/receive_run.h"

using namespace EngineAnswers;

void ReceiveLineHandlers::CPOP3UidlSet(const QString& sockNo, const QString& aid, const QString& uidlFile) {
    if (run_) run_->CPOP3UidlSet(sockNo, aid, uidlFile);
    else Send(Result(sockNo, false));
}

void ReceiveLineHandlers::CPOP3UidlChk(const QString& sockNo, const QString& aid, int messageNo, qint64 size) {
    if (run_) run_->CPOP3UidlChk(sockNo, aid, messageNo, size);
    else Send(UidlDecision(sockNo, kHoryu, QString()));
}

void ReceiveLineHandlers::CPOP3Meiwaku(const QString& sockNo, const QString& aid, int size,
                                       const QString& headerFile, int messageNo, int timedOut) {
    if (run_) run_->CPOP3Meiwaku(sockNo, aid, size, headerFile, messageNo, timedOut);
    else Send(HeaderDecision(sockNo, kHoryu, QString()));
}

void ReceiveLineHandlers::CPOP3MailNote(const QString& sockNo, const QString& aid, const QString& mailFile,
                                        int messageNo, int timedOut) {
    if (run_) run_->CPOP3MailNote(sockNo, aid, mailFile, messageNo, timedOut);
    else Send(Result(sockNo, false));
}

// A report is not a request: without a run it is dropped and no answer goes back to the engine.
void ReceiveLineHandlers::CPOP3ActiveSet(const QString& report, const QString& sockNo, const QString& aid,
                                         int status) {
    if (run_) run_->CPOP3ActiveSet(report, sockNo, aid, status);
}
