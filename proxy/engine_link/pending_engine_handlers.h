// The engine-line handlers the main program runs until the receive run, the
// screening and the send run provide their own. Every request is answered at
// once in the form that keeps mail where it is: mail stays on the provider's
// server, reports are only logged. The local servers' lines go to their own
// handlers.
#pragma once

#include "proxy/engine_link/kivo_sock_com_chk.h"

class LocalServerHandlers;

class PendingEngineHandlers : public EngineLineHandlers {
public:
    explicit PendingEngineHandlers(LocalServerHandlers& localServers) : localServers_(localServers) {}

    void CPOP3UidlSet(const QString& sockNo, const QString& aid, const QString& uidlFile) override;
    void CPOP3UidlChk(const QString& sockNo, const QString& aid, int messageNo) override;
    void CPOP3Meiwaku(const QString& sockNo, const QString& aid, int size, const QString& headerFile,
                      int messageNo, int timedOut) override;
    void CPOP3MailNote(const QString& sockNo, const QString& aid, const QString& mailFile, int messageNo,
                       int timedOut) override;
    void CPOP3ActiveSet(const QString& report, const QString& sockNo, const QString& aid,
                        int status) override;
    void CSMTPSendNote(const QString& sockNo, const QString& aid, const QString& msid) override;
    void CSMTPActiveSet(const QString& report, const QString& aid, int status) override;
    void ServerRizeChk(const QString& kind, int port) override;
    void SPOP3ActiveSet(const QString& report, const QString& sockNo) override;
    void SPOP3UserChk(const QString& sockNo, const QString& user, const QString& password) override;
    void SPOP3APOPChk(const QString& sockNo, const QString& user, const QString& stamp,
                      const QString& digest) override;
    void SPOP3DeleNote(const QString& sockNo, const QString& msid) override;
    void SPOP3RenewReq(const QString& sockNo) override;
    void SSMTPActiveSet(const QString& report, const QString& sockNo) override;
    void SSMTPRecvNote(const QString& sockNo, const QString& sender, const QString& mailFile) override;

private:
    LocalServerHandlers& localServers_;
};
