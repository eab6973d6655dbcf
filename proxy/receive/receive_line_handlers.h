// The engine lines of the fetch connections go to the receive run; the rest
// keep the answers of the handlers they inherit.
#pragma once

#include "proxy/engine_link/station_engine_handlers.h"

class ReceiveRun;

class ReceiveLineHandlers : public StationEngineHandlers {
public:
    using StationEngineHandlers::StationEngineHandlers;

    // Until a run is set, requests get the answer that keeps mail on the server.
    void setReceiveRun(ReceiveRun* run) { run_ = run; }

    void CPOP3UidlSet(const QString& sockNo, const QString& aid, const QString& uidlFile) override;
    void CPOP3UidlChk(const QString& sockNo, const QString& aid, int messageNo, qint64 size) override;
    void CPOP3Meiwaku(const QString& sockNo, const QString& aid, int size, const QString& headerFile,
                      int messageNo, int timedOut) override;
    void CPOP3MailNote(const QString& sockNo, const QString& aid, const QString& mailFile, int messageNo,
                       int timedOut) override;
    void CPOP3ActiveSet(const QString& report, const QString& sockNo, const QString& aid,
                        int status) override;

private:
    ReceiveRun* run_ = nullptr;
};
