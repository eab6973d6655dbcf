// The station's engine-line handlers: the send connections' lines go to the
// send run, the local servers' lines to their handlers; the receive run
// overrides the fetch connections' lines (ReceiveLineHandlers).
#pragma once

#include "proxy/engine_link/kivo_sock_com_chk.h"

// Receives the engine's lines already split into arguments, one override of EngineLineHandlers for
// one kind of line. The object keeps no state between lines: its only member is a reference to the
// local servers' handlers, and for that the forward declaration is enough.
class LocalServerHandlers;

class StationEngineHandlers : public EngineLineHandlers {
public:
    explicit StationEngineHandlers(LocalServerHandlers& localServers) : localServers_(localServers) {}

    void CSMTPSendNote(const QString& sockNo, const QString& aid, const QString& msid) override;
    void CSMTPEndLineChk(const QString& sockNo, const QString& aid, const QString& msid, int markError) override;
    // The report comes first and the aid second; in the SPOP3 and SSMTP versions the second text
    // is a sockNo. Both are QString, so the compiler accepts one in place of the other.
    void CSMTPActiveSet(const QString& report, const QString& aid, int status) override;
    void ServerRizeChk(const QString& kind, int port, const QString& holder, const QString& addresses) override;
    void SPOP3ActiveSet(const QString& report, const QString& sockNo) override;
    void SPOP3UserChk(const QString& sockNo, const QString& user, const QString& password) override;
    void SPOP3APOPChk(const QString& sockNo, const QString& user, const QString& stamp,
                      const QString& digest) override;
    void SPOP3DeleNote(const QString& sockNo, const QString& msid) override;
    void SPOP3RenewReq(const QString& sockNo) override;
    void SPOP3LoginRefused(const QString& sockNo, const QString& user, const QString& account) override;
    void SSMTPActiveSet(const QString& report, const QString& sockNo) override;
    void SSMTPRecvNote(const QString& sockNo, const QString& sender, const QString& mailFile) override;
    void SSMTPRecvEnd(const QString& sockNo, const QString& mailFile) override;
    void EngineGone() override;
    void EngineLinesEnded() override;

private:
    // Held by reference and not owned: the handlers passed to the constructor must outlive this
    // object.
    LocalServerHandlers& localServers_;
};
