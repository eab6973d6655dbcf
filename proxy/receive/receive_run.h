// The receive run: one POP3 fetch connection of the engine for every account
// of the check list, the decisions about the listed messages by UIDL, the
// filing of fetched mail into the receive box and the run's end.
#pragma once

#include "foundation/tables/table.h"
#include "proxy/receive/uidl_list.h"
#include "proxy/screening/incoming_screening.h"

#include <QString>

#include <map>

class ReceiveServices;
struct ProxyOptions;

class ReceiveRun {
public:
    ReceiveRun(ReceiveServices& services, const ProxyOptions& options);

    // Starts a run; 0 when the dial-up check refused, else -1. A start while
    // a run is open is ignored, so no row of the open run is lost.
    int RECVCOM_Click();

    // The engine's lines.
    void CPOP3ActiveSet(const QString& word, const QString& sockNo, const QString& aid, int status);
    void CPOP3UidlSet(const QString& sockNo, const QString& aid, const QString& file);
    // listSize: the message's size from LIST (-1 unknown: then no stored row
    // is taken for it by its UIDL alone).
    void CPOP3UidlChk(const QString& sockNo, const QString& aid, qint64 messageNumber, qint64 listSize);
    void CPOP3Meiwaku(const QString& sockNo, const QString& aid, qint64 size, const QString& headerFile,
                      qint64 messageNumber, int timeOutFlag);
    void CPOP3MailNote(const QString& sockNo, const QString& aid, const QString& file, qint64 messageNumber,
                       int timeOutFlag);

    // Files the staging row of a fetched mail (stored as storedName, the
    // MSID when empty) into the receive table and "RecvMail.inf". True once
    // the row is on the disk, or was there already. An index that cannot be
    // written is told once (until it is written again) with its cause,
    // which *error gets when given.
    [[nodiscard]] bool POPMsgAllSet(Table& list, const QString& msid, const QString& storedName = QString(), int* error = nullptr);

    // The engine has gone: no connection of the run will report again.
    void EngineGone();
    // A POP-before-SMTP login of the send run reports here too.
    void PendingAdd() { ++RecvPendingCount; }

    bool running() const { return RecvRunning; }
    int pendingCount() const { return RecvPendingCount; }
    Table& stagingList() { return Pop3LV; }
    IncomingScreening& screening() { return screening_; }
    // The UIDL list of a connection; null when it has none.
    const UidlList* uidlList(int sockNo) const;

private:
    void RecvRunEnd();
    UidlList* UidlOf(const QString& sockNo);
    int StagingRowOfStored(const QString& storedName, const QString& aid, const QString& sockNo,
                           qint64 messageNumber);
    void Answer(const QString& line);

    ReceiveServices& services_;
    const ProxyOptions& options_;
    IncomingScreening screening_;
    int RecvPendingCount = 0;
    bool RecvRunning = false;
    Table Pop3LV;
    std::map<int, UidlList> UidlLT;
};

// The main program's one receive run, for the parts that press RECVCOM (the
// tray menu, the toolbars, the timers, the companions' "RECV").
namespace ProxyReceive {

void Install(ReceiveRun* run);
// 0 when the dial-up check refused or no run is installed.
int RECVCOM_Click();
bool Running();
void EngineGone();
void PendingAdd();

}  // namespace ProxyReceive
