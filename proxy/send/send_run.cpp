#include "proxy/send/send_run.h"

#include "foundation/channel/list_snapshot.h"
#include "foundation/channel/sent_marks.h"
#include "foundation/channel/sock_protocol.h"
#include "foundation/files/base_files.h"
#include "foundation/files/file_notice_hook.h"
#include "foundation/files/plain_file_name.h"
#include "foundation/files/program_folder.h"
#include "foundation/hook_registry.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/image_list_file.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/mail_address.h"
#include "foundation/truth.h"
#include "entities/accounts/pop_before_smtp_hold.h"
#include "maillib/companions/companion_launcher.h"
#include "maillib/companions/main_options.h"
#include "maillib/headers/header_build.h"
#include "maillib/rows/row_addresses.h"
#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "proxy/core/proxy_log.h"
#include "proxy/core/proxy_options.h"
#include "proxy/engine_link/engine_answers.h"
#include "proxy/engine_link/engine_commands.h"
#include "proxy/housekeeping/mail_list_save.h"
#include "proxy/send/send_texts.h"
#include "proxy/send/sent_mark_filing.h"
#include "proxy/send/smtp_script.h"
#include "store/boxes/box_idou.h"
#include "store/dialup/dial_up.h"
#include "store/marks/mail_marks.h"
#include "store/status/status_msg.h"

#include <QDateTime>
#include <QFile>
#include <QSet>
#include <QVector>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

namespace SendRun {

qint32 SendPendingCount = 0;
qint16 SendRunning = 0;

namespace {

constexpr qint64 kScriptListBase = 70000;

const QString kSendState = QStringLiteral("送信");
const QString kDeleted = QStringLiteral("削除");
const QString kSending = QStringLiteral("メール送信中");
// %1 the subject, %2 the sender as written, %3 its bare address.
const QString kNoAccountWaits = QStringLiteral(
    "送信できないメールが［送信］で待っています。\r\n\r\n件名：%1\r\n差出人：%2\r\n\r\n"
    "差出人のアドレス「%3」のアカウントが登録されていないため、どのプロバイダーにも送れません。"
    "メールソフトの差出人のアドレスを、登録したアカウントのアドレス（ユーザー名@ドメイン名）にしてから送り直してください。");

const QString kRunCut = QStringLiteral("［%1］送信中にKivoSockが終了しました。送信を新しいKivoSockで続けます。");
const QString kRunCutAgain =
    QStringLiteral("［%1］送信中にKivoSockがまた終了しました。送れなかったメールは［送信］で待っています。");
const QString kRunCutByEnd =
    QStringLiteral("［%1］KivoMailの終了で送信を中断しました。送っていないメールは［送信］で待っています。");

// The staging list (SmtpLV) and the script (SmtpLT) of one account's run.
// A run holds its own share: the event loops it lets run may drop the
// table's entry (the engine's end, an end report), never the lists under it.
struct AccountLists {
    QString aid;
    Table staging;
    QStringList script;
    bool starting = false;  // its run is staging (and may wait for the pop-up)
    bool pending = false;   // its connection's end report is due
    bool rerun = false;     // a run was asked for meanwhile
    int engine = 0;         // the engine start its script was handed to
    // The run takes up one that the engine's end cut, and no mail of it has
    // been accepted yet.
    bool takingUp = false;
};

Links links;
[[maybe_unused]] const bool sendRunHooks[] = {
    HookRegistry::Add("SendRun::Links::receiveRunOpen", [] { return bool(links.receiveRunOpen); }),
    HookRegistry::Add("SendRun::Links::receivePendingAdd", [] { return bool(links.receivePendingAdd); }),
    HookRegistry::Add("SendRun::Links::sendButtonsEnable", [] { return bool(links.sendButtonsEnable); }),
    HookRegistry::Add("SendRun::Links::sendSoonCounterReset", [] { return bool(links.sendSoonCounterReset); }),
    HookRegistry::Add("SendRun::Links::mailBoxCountSet", [] { return bool(links.mailBoxCountSet); }),
    HookRegistry::Add("SendRun::Links::newMailNotify", [] { return bool(links.newMailNotify); }),
    HookRegistry::Add("SendRun::Links::errorBox", [] { return bool(links.errorBox); }),
    HookRegistry::Add("SendRun::Links::waitingNotice", [] { return bool(links.waitingNotice); }),
};
std::map<int, std::shared_ptr<AccountLists>> lists;
// Accounts whose connection the engine's end cut: taken up once the engine
// is back; a take-up cut again before any mail of it was accepted is
// reported instead (an engine that ends at a mail would end at it again).
QStringList cutToTakeUp;
QStringList cutToReport;

struct Settings {
    QString standardAccount;
    QString checkAccounts;
    PartialSplit::Settings split;
};

Settings CurrentSettings() {
    const ProxyOptions& o = MainOptions::Current();
    return {o.standardAccount, o.checkAccounts, {o.splitMode, o.splitSize}};
}

int AccountNumber(const QString& aid) { return ProxyOptionStore::LeadingInt(aid); }

std::shared_ptr<AccountLists> FindLists(int n) {
    const auto it = lists.find(n);
    return it == lists.end() ? nullptr : it->second;
}
// A run the engine's end cut: taken up once the engine is back, or told
// when it took up one and got no mail through.
void MarkCut(const AccountLists& l) {
    QStringList& to = l.takingUp ? cutToReport : cutToTakeUp;
    if (!to.contains(l.aid)) to.append(l.aid);
}

// The engine start that runs now, by the launcher's count.
int RunningEngine() { return Companions::Launches(SockProtocol::kEngineSlot); }

// Drops the account's entry when it is still the run's own.
void DropLists(int n, const std::shared_ptr<AccountLists>& run) {
    if (const auto it = lists.find(n); it != lists.end() && it->second == run) lists.erase(it);
}

Table* SendTable() { return TableList(MailBoxes::kSend); }
Table* Acounts() { return TableList(MailBoxes::kAcounts); }
bool Empty(const Table* t) { return !t || t->rowCount() == 0; }

bool PopBeforeSmtp(int accountRow) {
    const int options = ProxyOptionStore::LeadingInt(Acounts()->cell(accountRow, AcountRow::kSettingInfo));
    return (options & SockProtocol::kOptionPopBeforeSmtp) != 0;
}

// The master account of a send-box row's account: its row (0 when none) and id.
int MasterOfRow(const Table& send, int row, QString& masterId) {
    return TreeModule::MasterAcountGet(send.cell(row, MailRow::kMasterAcountId), masterId);
}

void CountsRefresh() {
    if (links.mailBoxCountSet) {
        links.mailBoxCountSet(MailBoxes::kSend, 0);
        links.mailBoxCountSet(MailBoxes::kSent, 0);
    }
    if (links.newMailNotify) links.newMailNotify(1, 0);
}

void SendSoonReset() {
    if (links.sendSoonCounterReset) links.sendSoonCounterReset();
}

void SendRunEnd() {
    Housekeeping::MailListSave(0);
    CountsRefresh();
    Companions::AllComSend(5, {QStringLiteral("SE")});
    TreeModule::StatusMsgSet(3, QString());
    if (Empty(SendTable())) SendSoonReset();
}

void CloseWhenIdle() {
    if (SendPendingCount > 0) return;
    SendPendingCount = 0;
    SendRunning = 0;
    SendRunEnd();
}

QString DomainOf(const QString& aid) {
    QString master;
    const int row = TreeModule::MasterAcountGet(aid, master);
    return row > 0 ? Acounts()->cell(row, AcountRow::kDomain) : QString();
}

void TellSendError(const QString& aid) {
    const QString text = QStringLiteral("［") + DomainOf(aid) + QStringLiteral("］送信エラーです");
    TreeModule::StatusMsgSet(0, text);
    // A split mail cut partway waits for the rest of its parts: said too.
    const QStringList partly = PartlySentLines();
    for (const QString& line : partly) ProxyLog::Add(line);
    if (links.errorBox) links.errorBox((QStringList(text) + partly).join(QStringLiteral("\r\n")));
}

// The station's own end stopped the run's connection, which was no failure
// of the send: only mails the provider has not taken (neither filed on
// their note nor marked) are told, as waiting.
void TellCutByEnd(const QString& aid, const Table& staging) {
    const QStringList marked = SentMarks::List(SentMarks::FolderIn(ProgramFolder()));
    for (int row = 1; row <= staging.rowCount(); ++row) {
        if (staging.cell(row, MailRow::kState) == kDeleted || marked.contains(staging.cell(row, MailRow::kMessageId)))
            continue;
        const QString text = kRunCutByEnd.arg(DomainOf(aid));
        ProxyLog::Add(text);
        TreeModule::StatusMsgSet(0, text);
        // A split mail cut partway says how many of its parts went.
        const QStringList partly = PartlySentLines();
        for (const QString& line : partly) ProxyLog::Add(line);
        if (links.errorBox) links.errorBox((QStringList(text) + partly).join(QStringLiteral("\r\n")));
        return;
    }
}

// The mails already named as waiting for want of an account, by ﾒｯｾｰｼﾞID:
// each is named once while the program runs, not at every send run.
QSet<QString> toldWaiting;

void TellNoAccount(const Table& send, int row) {
    const QString msid = send.cell(row, MailRow::kMessageId);
    if (toldWaiting.contains(msid) || !links.waitingNotice) return;
    toldWaiting.insert(msid);
    const QString from = send.cell(row, MailRow::kFrom);
    links.waitingNotice(kNoAccountWaits.arg(send.cell(row, MailRow::kTitle), from,
                                            AllDEF::MailAddressGet(from, kTrue)));
}

// "ERR" for a send-box row that cannot go, and the log line why.
void RowError(Table& send, int row, const QString& reason) {
    const int image = AllDEF::ImageIndexGet(QStringLiteral("ERR"));
    send.setRowImages(row, image, image);
    ProxyLog::Add(QStringLiteral("差出人又は宛先のアカウントに問題有り\t【") + send.cell(row, MailRow::kTitle) +
                  QStringLiteral("】\t") + reason);
}

// The row whose ﾒｯｾｰｼﾞID is exactly msid (no wildcards, letter case counts); 0 when none.
int RowOfMsid(const Table& table, const QString& msid) {
    for (int row = 1; row <= table.rowCount(); ++row)
        if (table.cell(row, MailRow::kMessageId) == msid) return row;
    return 0;
}

// The POP-before-SMTP login of the account is recent enough to send now.
bool LoginFresh(int accountRow) {
    const int minutes = PopBeforeSmtpHold::Minutes(*Acounts(), accountRow);
    const QString limit =
        QDateTime::currentDateTime().addSecs(-60LL * minutes).toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
    return Acounts()->cell(accountRow, AcountRow::kLastConnect) >= limit;
}

}  // namespace

void Install(Links l) {
    links = std::move(l);
    cutToTakeUp.clear();
    cutToReport.clear();
}

qint64 ScriptListHandle(int n) { return kScriptListBase + n; }

int SendMailExistChk(const QString& aid) {
    const Table* send = SendTable();
    if (!send) return 0;
    for (int row = 1; row <= send->rowCount(); ++row) {
        QString master;
        if (MasterOfRow(*send, row, master) > 0 && master == aid) return -1;
    }
    return 0;
}

void SENDCOM_Click() {
    const Table* send = SendTable();
    if (Empty(send)) {
        SendSoonReset();
        return;
    }
    if (Empty(Acounts())) return;
    const Settings s = CurrentSettings();

    bool standardDue = false;
    for (int row = 1; row <= send->rowCount() && !standardDue; ++row) {
        QString master;
        const int masterRow = MasterOfRow(*send, row, master);
        standardDue = masterRow == 0 || master == s.standardAccount || !PopBeforeSmtp(masterRow);
    }

    for (qsizetype i = 0; i + 4 <= s.checkAccounts.size(); i += 4) {
        const QString aid = s.checkAccounts.mid(i, 4);
        if (aid == s.standardAccount) {
            if (standardDue) AcountSendRun(aid);
        } else if (SendMailExistChk(aid) != 0) {
            QString master;
            const int masterRow = TreeModule::MasterAcountGet(aid, master);
            const bool receiving = links.receiveRunOpen && links.receiveRunOpen();
            if (masterRow > 0 && PopBeforeSmtp(masterRow) && !receiving) {
                if (LoginFresh(masterRow)) {
                    AcountSendRun(aid);
                } else if (EngineCommands::CPOP3StartReq(aid, false) != 0 && links.receivePendingAdd) {
                    // The login's end report starts this account's send.
                    links.receivePendingAdd();
                }
            }
        }
        EventWait::pumpOnce();
    }
}

namespace {

void StartRun(const QString& aid, bool takingUp) {
    Table* send = SendTable();
    if (Empty(send)) {
        SendSoonReset();
        return;
    }
    if (Empty(Acounts())) return;
    QString masterId;
    const int accountRow = TreeModule::MasterAcountGet(aid, masterId);
    if (accountRow == 0 || masterId != aid) return;
    const int n = AccountNumber(aid);
    // The engine still reads this account's script and body files, or the
    // run is being staged (a request that comes while the pop-up is waited
    // for): the run follows that one's end instead of starting over it.
    if (const auto busy = FindLists(n); busy && (busy->pending || busy->starting)) {
        busy->rerun = true;
        return;
    }
    if (TreeModule::CheckDialUp(0) == 0) return;
    // Mails a provider took that are not filed yet are filed first; those
    // that still cannot be are never sent again.
    const QSet<QString> held = MarkedMailsFile();

    const Settings s = CurrentSettings();
    const QString server = Acounts()->cell(accountRow, AcountRow::kSmtpServer);
    const QString domain = Acounts()->cell(accountRow, AcountRow::kDomain);
    const QString address = LVModule::AcountAddressGet(accountRow);
    const auto run = std::make_shared<AccountLists>();
    run->aid = aid;
    run->starting = true;
    run->takingUp = takingUp;
    AllDEF::SetTableColumns(TableKinds::kMail, run->staging);
    lists[n] = run;

    if (links.sendButtonsEnable) links.sendButtonsEnable(false);
    TreeModule::StatusMsgSet(1, kSending);
    Companions::AllComSend(5, {QStringLiteral("SS")});

    bool staged = false;
    for (int row = 1; row <= send->rowCount(); ++row) {
        if (held.contains(send->cell(row, MailRow::kMessageId))) continue;
        // A mail handed in with blind recipients alone has them in its side file.
        if (send->cell(row, MailRow::kTo).isEmpty() && send->cell(row, MailRow::kCc).isEmpty() &&
            EnvelopeRecipients(send->cell(row, MailRow::kMessageId)).isEmpty()) {
            RowError(*send, row, QStringLiteral("宛先がない"));
            continue;
        }
        QString mailMaster;
        const int mailMasterRow = MasterOfRow(*send, row, mailMaster);
        if (mailMasterRow == 0) {
            RowError(*send, row, QString());
            TellNoAccount(*send, row);
            continue;
        }
        if ((aid == s.standardAccount && !PopBeforeSmtp(mailMasterRow)) || mailMaster == aid) {
            SMTPPartialMailChk(run->staging, MailBoxes::kSend, row, domain, s.split);
            send->setCell(row, MailRow::kState, kSendState);
            TableChangedFlags[MailBoxes::kSend] = -1;
            staged = true;
        }
    }

    // The staging lets events through: the run hands its script over only
    // while it is still the account's run.
    if (staged && SMTPSendFileRemake(server, address, run->script, run->staging, s.split.mode) > 0 &&
        FindLists(n) == run) {
        SendRunning = -1;
        // The engine reads the script from its snapshot, written before the command.
        QVector<ListSnapshot::Item> items;
        items.reserve(run->script.size());
        for (const QString& line : run->script) items.push_back({line, 0});
        const qint64 handle = ScriptListHandle(n);
        const QString scriptPath = ListSnapshot::FilePath(EngineWorkFolder(), handle);
        // A script the engine cannot read sends nothing: the run ends here
        // and its mails wait in the send box, the family told why.
        if (TellSaveOutcome(scriptPath, SendTexts::kScriptNotWritten, ListSnapshot::Write(scriptPath, items).error())) {
            if (EngineCommands::CSMTPStartReq(aid, handle) != 0) {
                ++SendPendingCount;
                run->starting = false;
                run->pending = true;
                run->engine = RunningEngine();
                return;
            }
            // The engine ended while the run was staged.
            if (KivoMapActiveChk(SockProtocol::kEngineSlot) == 0) MarkCut(*run);
        }
    }
    run->starting = false;
    DropLists(n, run);
    CloseWhenIdle();
    if (run->rerun) AcountSendRun(aid);
}

}  // namespace

void AcountSendRun(const QString& aid) { StartRun(aid, false); }

void SMTPSendOkSet(const QString& msid, Table& staging) {
    if (!SendTable()) return;
    const int processed = RowOfMsid(staging, msid);
    QString mailMsid = msid;
    const QString partId = processed > 0 ? staging.cell(processed, MailRow::kPartId) : QString();
    if (!partId.isEmpty() && !BaseModule::FileExists(MailBoxPath(MailBoxes::kSend) + msid)) {
        // A part: its mail is filed once every part was taken, which the
        // marks of its parts tell whatever program ends meanwhile.
        mailMsid = MailBaseModule::MessageIdLocalGet(partId);
        QFile::remove(WorkFolder() + msid);
    }
    // The engine's marks go once the mail is filed; a mail that cannot be
    // keeps them, and no run sends it again.
    if (!mailMsid.isEmpty()) TakenMailFile(mailMsid);
    if (processed > 0) staging.setCell(processed, MailRow::kState, kDeleted);
}

void CSMTPSendNote(const QString& sockNo, const QString& aid, const QString& msid) {
    // Only a mail of this account's run is filed: a note never moves
    // another mail of the send box.
    const auto l = FindLists(AccountNumber(aid));
    if (l && PlainFileName::IsPlain(msid) && RowOfMsid(l->staging, msid) > 0) {
        l->takingUp = false;
        TakenHeard(msid, aid);
        SMTPSendOkSet(msid, l->staging);
        QFile::remove(SmtpBodyFile(msid));
    }
    EngineAnswers::Send(EngineAnswers::Result(sockNo, true));
    CountsRefresh();
}

void CSMTPEndLineChk(const QString& sockNo, const QString& aid, const QString& msid, int markError) {
    // The end line goes only to a program that will hear the mail's note
    // and file it: this run's, and not on its way out.
    const auto l = FindLists(AccountNumber(aid));
    const bool ours = l && l->pending && PlainFileName::IsPlain(msid) && RowOfMsid(l->staging, msid) > 0;
    // A mark the engine could not make ready held the end line back: told
    // once, with the folder and the cause, until a mark is made again.
    if (ours) TellSaveOutcome(SentMarks::FolderIn(ProgramFolder()), SendTexts::kMarkNotWritten, markError);
    EngineAnswers::Send(EngineAnswers::Result(sockNo, ours && markError == 0 && MainRun::State().endingFlag == 0));
}

void CSMTPActiveSet(const QString& word, const QString& aid, int status) {
    if (word.toUpper() == QLatin1String("OK")) return;
    const int n = AccountNumber(aid);
    const auto l = FindLists(n);
    // A report of a connection we did not start changes no count.
    if (!l || !l->pending) return;
    --SendPendingCount;
    DropLists(n, l);
    if (status & SockProtocol::kStatusError) {
        if (MainRun::State().endingFlag == 0) TellSendError(aid);
        else TellCutByEnd(aid, l->staging);
    }
    CloseWhenIdle();
    if (l->rerun) AcountSendRun(aid);
}

void EngineGone(int engine) {
    const int running = RunningEngine();
    bool cut = false;
    for (auto it = lists.begin(); it != lists.end();) {
        const std::shared_ptr<AccountLists> l = it->second;
        // A run still staging has not reached any engine, and one handed
        // to the engine started since has its connection: both go on.
        if (!l->pending || (l->engine > engine && l->engine == running)) {
            ++it;
            continue;
        }
        cut = true;
        it = lists.erase(it);
        SendPendingCount = std::max(SendPendingCount - 1, 0);
        MarkCut(*l);
    }
    if (cut) CloseWhenIdle();
    else if (SendPendingCount == 0) SendRunning = 0;
}

void CutRunsTakeUp() {
    // A program on its way out starts no send it might not see to its end.
    if (MainRun::State().endingFlag != 0) return;
    for (const QString& aid : std::exchange(cutToTakeUp, {})) {
        ProxyLog::Add(kRunCut.arg(DomainOf(aid)));
        StartRun(aid, true);
    }
    // Told after the take-ups, which may find the engine gone again.
    for (const QString& aid : std::exchange(cutToReport, {})) {
        ProxyLog::Add(kRunCutAgain.arg(DomainOf(aid)));
        TellSendError(aid);
    }
}

}  // namespace SendRun
