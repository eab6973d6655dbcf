// The receive run's calls into the running main program.
#pragma once

#include "proxy/receive/receive_services.h"

#include <functional>

class StationReceiveServices : public ReceiveServices {
public:
    int CheckDialUp(int mode) override;
    void ReceiveButtonsEnable(bool enabled) override;
    void MinuteCounterReset() override;
    void StatusMsgSet(int mode, const QString& text) override;
    void ErrorMessage(const QString& text) override;
    void AllComSend(int slot, const QStringList& words) override;
    int CPOP3StartReq(const QString& accountId) override;
    void AcountSendRun(const QString& accountId) override;
    void MailUserSet(Table& list, int row) override;
    void StoredRowShow(const Table& receive, int row) override;
    void MailBoxCountSet(int box) override;
    void RecvListSave() override;
    void NewMailNotify() override;
    void DelayJobAdd(int bits) override;
    Table* ShownReceiveList() override;
    Table* ShownSpamList() override;
    void EngineAnswer(const QString& line) override;
    void Log(const QString& text) override;
    void PumpEvents() override;
    void RunEnded() override;

    // The main window's receive button (the mailbox window has none yet).
    std::function<void(bool)> receiveButtonsEnable;
    // The companions' requests held back during the run.
    std::function<void()> runEnded;
};
