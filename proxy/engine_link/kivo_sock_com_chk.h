// The dispatch of one engine line: the word (field 0, upper-cased, compared
// exactly) picks the handler, which gets its fields by position. A missing
// field reads as "" (a number as 0); a word outside the eighteen is dropped
// without a log line or an answer.
#pragma once

#include <QString>

// The handlers of the engine's lines. The receive run, the screening, the
// local server handlers and the send run provide them.
class EngineLineHandlers {
public:
    virtual ~EngineLineHandlers() = default;
    virtual void CPOP3UidlSet(const QString& sockNo, const QString& aid, const QString& uidlFile) = 0;
    // size: the message's size from LIST; -1 when the line does not give it.
    virtual void CPOP3UidlChk(const QString& sockNo, const QString& aid, int messageNo, qint64 size) = 0;
    virtual void CPOP3Meiwaku(const QString& sockNo, const QString& aid, int size,
                              const QString& headerFile, int messageNo, int timedOut) = 0;
    virtual void CPOP3MailNote(const QString& sockNo, const QString& aid, const QString& mailFile,
                               int messageNo, int timedOut) = 0;
    virtual void CPOP3ActiveSet(const QString& report, const QString& sockNo, const QString& aid,
                                int status) = 0;
    virtual void CSMTPSendNote(const QString& sockNo, const QString& aid, const QString& msid) = 0;
    // A send session asks before a mail's end line whether the mail can be
    // filed; unanswered, the end line never goes out. markError: why the
    // mail's mark could not be made ready (an errno; 0 when it is ready).
    virtual void CSMTPEndLineChk(const QString& /*sockNo*/, const QString& /*aid*/, const QString& /*msid*/,
                                 int /*markError*/) {}
    virtual void CSMTPActiveSet(const QString& report, const QString& aid, int status) = 0;
    // holder: the local account whose program holds the port ("" unknown);
    // addresses: the loopback addresses it holds ("" unknown).
    virtual void ServerRizeChk(const QString& kind, int port, const QString& holder, const QString& addresses) = 0;
    virtual void SPOP3ActiveSet(const QString& report, const QString& sockNo) = 0;
    virtual void SPOP3UserChk(const QString& sockNo, const QString& user, const QString& password) = 0;
    virtual void SPOP3APOPChk(const QString& sockNo, const QString& user, const QString& stamp,
                              const QString& digest) = 0;
    virtual void SPOP3DeleNote(const QString& sockNo, const QString& msid) = 0;
    virtual void SPOP3RenewReq(const QString& sockNo) = 0;
    // The engine refused a login of the user unchecked (a program of the
    // local account guessing); nothing is answered.
    virtual void SPOP3LoginRefused(const QString& sockNo, const QString& user, const QString& account) = 0;
    virtual void SSMTPActiveSet(const QString& report, const QString& sockNo) = 0;
    virtual void SSMTPRecvNote(const QString& sockNo, const QString& sender, const QString& mailFile) = 0;
    // The local SMTP server is through with the mail of a RECVNote.
    virtual void SSMTPRecvEnd(const QString& sockNo, const QString& mailFile) = 0;
    // Not a line: the engine has gone (or goes with the main program), and
    // nothing it still owed will come.
    virtual void EngineGone() {}
    // Not a line: every line the gone engine sent has been handled; what
    // comes next is the next engine's.
    virtual void EngineLinesEnded() {}
};

namespace ProxyEngineLines {

void KivoSockComChk(const QString& line, EngineLineHandlers& handlers);

}  // namespace ProxyEngineLines
