/*
 * Fetches mail for the accounts of the check list and files it in the receive box. RECVCOM_Click
 * asks the engine for one connection per account, and the engine's lines drive the rest: a UIDL
 * list, a decision per message by UIDL or header, the fetched mail, a closing report. A mail waits
 * as a staging row in Pop3LV until POPMsgAllSet has it in the receive table and on the disk.
 * RecvPendingCount holds the connections still to report, and the run ends when it reaches zero.
 */
#include "proxy/receive/receive_run.h"

#include "foundation/files/base_file_data.h"
#include "foundation/files/base_files.h"
#include "foundation/files/disk_room.h"
#include "foundation/files/file_notice_hook.h"
#include "foundation/files/plain_file_name.h"
#include "foundation/files/program_folder.h"
#include "foundation/files/write_cause.h"
#include "foundation/hook_registry.h"
#include "foundation/tables/folder_layout.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/base_mail_bytes.h"
#include "foundation/text/comma_number.h"
#include "maillib/regist/mail_header_info.h"
#include "maillib/regist/regist_lookups.h"
#include "maillib/rows/mail_pet_info.h"
#include "platform/file_sync.h"
#include "proxy/core/proxy_options.h"
#include "proxy/engine_link/engine_answers.h"
#include "proxy/receive/exact_find.h"
#include "proxy/receive/receive_services.h"
#include "proxy/receive/receive_texts.h"
#include "proxy/receive/received_mail_filing.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cmath>

namespace {

namespace T = ReceiveTexts;

constexpr int kPopUpSlot = 5;
constexpr int kDelayJobReceiveOwners = 1;
// Bits of the status word CPOP3ActiveSet gets, tested together with kOptionPopBeforeSmtp: 0x1008
// is a login with that option, 0x9000 a login that ended in an error.
constexpr int kStatusLoggedIn = 0x1000;
constexpr int kStatusError = 0x8000;
constexpr int kOptionPopBeforeSmtp = 8;
// Cells of the account row.
// Cells of a mail row besides MailRow's.
// Cells of the spam table.
constexpr int kSpamSize = 3, kSpamDomain = 5, kSpamMsid = 6, kSpamUidl = 7;

using ExactFind::AccountCell;
using ExactFind::AccountRow;

// Text that is not a number gives 0, the key the constructor sets up in UidlLT: "12" gives 12, "x"
// gives 0.
int SockNumber(const QString& sockNo) {
    bool ok = false;
    const int n = sockNo.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// A file the engine names must lie directly in its work folder.
bool InEngineFolder(const QString& path) {
    const QString folder = EngineWorkFolder();
    return path.startsWith(folder) && PlainFileName::IsPlain(path.mid(folder.size()));
}

// Turns a screening result into the engine's verb. The account's keep option matters for a fetch
// alone, and a result not named here falls through to kHoryu, which leaves the mail on the server.
QString VerbOf(int result, int options) {
    if (result == ScreenResult::kFetch)
        return (options & AccountOptions::kKeepOnServer) ? EngineAnswers::kGet : EngineAnswers::kGetAndDel;
    if (result == ScreenResult::kAskHeader) return EngineAnswers::kGetTop;
    return result == ScreenResult::kDelete ? EngineAnswers::kDel : EngineAnswers::kHoryu;
}

// The first row from which the UIDL may be taken for this message: the
// cells match and the row's size is the size LIST gave. A UIDL can be
// given to a new mail after the old one has gone, so a row of another size
// names another mail.
int RowOfSameSize(const Table& table, std::initializer_list<std::pair<int, QString>> cells, int sizeColumn,
                  qint64 size) {
    // Each search goes on after the row found last, so a row of the wrong size does not hide a
    // later one. With a LIST size of 1234, a match of size 1,200 is passed over and the next of
    // 1,234 is returned. A size of -1 matches no row.
    for (int row = ExactFind::Row(table, cells); row > 0; row = ExactFind::Row(table, cells, row))
        if (size >= 0 && AllDEF::CommaNumRead(table.cell(row, sizeColumn)) == size) return row;
    return 0;
}

// The name links two engine lines: CPOP3Meiwaku keeps the header as the MSID plus ".head", and
// CPOP3MailNote finds it again from the name of the mail's file.
QString HeadKeepFile(const QString& msid) { return WorkFolder() + msid + T::kHeadKeepExtension; }

// The pattern takes the kept ".head" file along, so the MSID must have passed IsPlain before it
// gets here.
void WorkFilesDelete(const QString& msid) { BaseModule::FileDeleteSilent(WorkFolder() + msid + QStringLiteral(".*")); }

ReceiveRun* installed = nullptr;
// The hook reads the pointer when it is asked, not when it is registered, so it tells whether a
// run is installed at that moment.
[[maybe_unused]] const bool receiveRunHooks = HookRegistry::Add("ProxyReceive::Install", [] { return installed != nullptr; });

}  // namespace

// Both references are kept, here and in the screening, so the services and the options must
// outlive the run.
ReceiveRun::ReceiveRun(ReceiveServices& services, const ProxyOptions& options)
    : services_(services), options_(options), screening_(services, options) {
    AllDEF::SetTableColumns(TableKinds::kMail, Pop3LV);
    // The index operator creates the list of socket 0. It stays for the life of the run:
    // CPOP3ActiveSet erases numbers above 0 and EngineGone just empties this one.
    UidlLT[0];
}

void ReceiveRun::Answer(const QString& line) { services_.EngineAnswer(line); }

// The pointer goes into the map and is good until the connection's closing report or EngineGone
// erases the entry.
const UidlList* ReceiveRun::uidlList(int sockNo) const {
    const auto it = UidlLT.find(sockNo);
    return it == UidlLT.end() ? nullptr : &it->second;
}

UidlList* ReceiveRun::UidlOf(const QString& sockNo) {
    const auto it = UidlLT.find(SockNumber(sockNo));
    return it == UidlLT.end() ? nullptr : &it->second;
}

int ReceiveRun::RECVCOM_Click() {
    if (RecvRunning) {
        // Restarting would empty the staging list under the open connections.
        services_.Log(T::kLogRunOpen);
        services_.MinuteCounterReset();
        return -1;
    }
    // Asked before anything is changed, so a refusal leaves the buttons and the staging list as
    // they were.
    if (services_.CheckDialUp(0) == 0) return 0;
    services_.ReceiveButtonsEnable(false);
    services_.MinuteCounterReset();
    Pop3LV.clearRows();
    AllDEF::SetTableColumns(TableKinds::kMail, Pop3LV);
    services_.AllComSend(kPopUpSlot, {T::kPopUpRunStart});
    services_.StatusMsgSet(1, T::kReceiving);

    const QString ids = options_.checkAccounts;
    // Account ids stand in the list without separators, four characters each: a list of 8
    // characters gives 2 accounts, an empty one gives 0.
    const int count = int(std::lrint(double(ids.size()) / 4.0));
    // The full count is set before the first request because PumpEvents can let a connection
    // report while later accounts still wait. With three accounts, a first one that ends early
    // brings the count to 2, not to 0, and the run stays open. RecvRunning must be true by then
    // too, or a receive button pressed during the pumping would start a second run.
    RecvPendingCount = count;
    RecvRunning = true;
    for (int i = 0; i < count; ++i) {
        if (services_.CPOP3StartReq(ids.mid(i * 4, 4)) == 0) --RecvPendingCount;
        if (i + 1 < count) services_.PumpEvents();
    }
    // With no account in the list, or none left that will report, no closing line comes to end the
    // run. It must end here, or RecvRunning would stay true and later starts would be turned away.
    if (RecvPendingCount == 0) {
        RecvRunning = false;
        RecvRunEnd();
    }
    return -1;
}

void ReceiveRun::CPOP3ActiveSet(const QString& word, const QString& sockNo, const QString& aid, int status) {
    const int n = SockNumber(sockNo);
    // OK opens a connection: its socket starts with an empty list, so UIDLs of an earlier
    // connection with the same number are not used. Any other word closes one and is counted
    // below.
    if (word.toUpper() == T::kReportOk) {
        UidlLT[n].clear();
        return;
    }
    --RecvPendingCount;
    const int account = AccountRow(aid);
    const QString domain = AccountCell(account, AcountRow::kDomain);
    // A connection that closed without logging in is an error even when the error bit is clear:
    // status 0 and 0x9000 both show the message, 0x1000 stamps the account's last connect time.
    if ((status & kStatusError) != 0 || (status & kStatusLoggedIn) == 0) {
        const QString text = T::kErrorOpen + domain + T::kErrorClose;
        services_.StatusMsgSet(0, text);
        const QString folder = ProgramFolder();
        services_.ErrorMessage(DiskRoom::Short(folder)
                                   ? text + T::kDiskFull.arg(DiskRoom::FreeBytes(folder) / (1024 * 1024))
                                   : text);
    } else if (Table* accounts = TableList(MailBoxes::kAcounts); accounts && account > 0) {
        accounts->setCell(account, AcountRow::kLastConnect,
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")));
    }
    screening_.MeiwakuMailRightChk(domain);
    if (n > 0) UidlLT.erase(n);
    // RecvRunning goes false before RecvRunEnd, as its RunEnded call may let a held-back request
    // start the next run.
    if (RecvPendingCount <= 0) {
        RecvRunning = false;
        RecvRunEnd();
    }
    // Both bits are masked and compared at once, so the account's send starts after a login
    // without error: 0x1008 passes, 0x9008 does not. The option bit is needed just when
    // smtpSendMode is not 1.
    if ((status & (kStatusError | kStatusLoggedIn)) == kStatusLoggedIn &&
        (options_.smtpSendMode == 1 || (status & kOptionPopBeforeSmtp) != 0))
        services_.AcountSendRun(aid);
}

// The old list is emptied before the file is looked at, so a bad name or a failed read leaves no
// UIDLs of another listing behind. An empty file is answered as a failure too.
void ReceiveRun::CPOP3UidlSet(const QString& sockNo, const QString&, const QString& file) {
    UidlList& list = UidlLT[SockNumber(sockNo)];
    list.clear();
    QString text;
    bool ok = false;
    if (!InEngineFolder(file)) {
        services_.Log(T::kLogBadFile.arg(file));
    } else if (BaseModule::MyFileRead(file, text) && !text.isEmpty()) {
        list.Load(text);
        ok = true;
    }
    Answer(EngineAnswers::Result(sockNo, ok));
}

// Decides by UIDL where a stored copy is known, so that no header has to be fetched. Each doubt
// (no UIDL, a double one, no row of the same size, an unusable id) ends in kGetTop, and the
// message comes back through CPOP3Meiwaku with its header.
void ReceiveRun::CPOP3UidlChk(const QString& sockNo, const QString& aid, qint64 messageNumber, qint64 listSize) {
    const UidlList* list = UidlOf(sockNo);
    const QString uidl = list ? list->UidlOf(messageNumber) : QString();
    // A UIDL listed twice names neither message: their headers decide.
    if (uidl.isEmpty() || list->Listed(uidl) > 1) {
        Answer(EngineAnswers::UidlDecision(sockNo, EngineAnswers::kGetTop, QString()));
        return;
    }
    const int account = AccountRow(aid);
    const QString domain = AccountCell(account, AcountRow::kDomain);
    QString msid;
    QString headerFile;
    qint64 size = 0;
    const Table* spam = TableList(MailBoxes::kSpam);
    // The spam table is asked first and a hit there skips the mail boxes. Its rows are matched by
    // domain, those of the mail boxes by account id.
    const int held =
        spam ? RowOfSameSize(*spam, {{kSpamUidl, uidl}, {kSpamDomain, domain}}, kSpamSize, listSize) : 0;
    if (held > 0) {
        msid = spam->cell(held, kSpamMsid);
        headerFile = MailBoxPath(MailBoxes::kSpam) + msid;
        size = AllDEF::CommaNumRead(spam->cell(held, kSpamSize));
    } else {
        // A mail the start's tidying packed is known by its UIDL as well;
        // its copy is its archive.
        for (const int box : {MailBoxes::kReceive, MailBoxes::kReceived, MailBoxes::kPacked}) {
            // The first box with a matching row wins, and its stored file stands in for the header
            // in the screening below.
            const Table* table = TableList(box);
            const int row = table ? RowOfSameSize(*table, {{MailRow::kUidl, uidl}, {MailRow::kMasterAcountId, aid}},
                                                  MailRow::kSize, listSize)
                                  : 0;
            if (row == 0) continue;
            msid = table->cell(row, MailRow::kMessageId);
            headerFile = RegistLookup::StoredMailPath(box, msid);
            size = AllDEF::CommaNumRead(table->cell(row, MailRow::kSize));
            break;
        }
    }
    // A row without a usable id is as good as none: the header decides.
    if (msid.isEmpty() || !PlainFileName::IsPlain(msid)) {
        Answer(EngineAnswers::UidlDecision(sockNo, EngineAnswers::kGetTop, QString()));
        return;
    }
    const int options = ProxyOptionStore::LeadingInt(AccountCell(account, AcountRow::kSettingInfo));
    int row = 0;
    const int result =
        screening_.MeiwakuMailChk(Pop3LV, row, domain, aid, size, headerFile, msid, uidl, options, 0, false);
    // The id belongs to the stored copy. When the header is to decide, it must not go out with the
    // answer, just as in the other kGetTop answers.
    if (result == ScreenResult::kAskHeader) msid.clear();
    Answer(EngineAnswers::UidlDecision(sockNo, VerbOf(result, options), msid));
}

// Decides by the message's header. The flag -1 is CPOP3MailNote's own call for a mail that broke
// off: it passes the kept header, which lies in the work folder, so the engine folder check does
// not apply to it.
void ReceiveRun::CPOP3Meiwaku(const QString& sockNo, const QString& aid, qint64 size, const QString& headerFile,
                              qint64 messageNumber, int timeOutFlag) {
    if (timeOutFlag != -1 && !InEngineFolder(headerFile)) {
        services_.Log(T::kLogBadFile.arg(headerFile));
        Answer(EngineAnswers::HeaderDecision(sockNo, EngineAnswers::kHoryu, QString()));
        return;
    }
    const int account = AccountRow(aid);
    const QString domain = AccountCell(account, AcountRow::kDomain);
    const int options = ProxyOptionStore::LeadingInt(AccountCell(account, AcountRow::kSettingInfo));
    const UidlList* list = UidlOf(sockNo);
    const QString uidl = list ? list->UidlOf(messageNumber) : QString();
    QString msid;
    int row = 0;
    const int result =
        screening_.MeiwakuMailChk(Pop3LV, row, domain, aid, size, headerFile, msid, uidl, options, timeOutFlag);
    // The caller sends its own Result for this socket, so a decision sent here would be a second
    // answer to one request.
    if (timeOutFlag == -1) {
        QFile::remove(headerFile);
        return;
    }
    // Kept for the mail's arrival, in place of one an earlier check kept.
    // A message not fetched needs it no more: left behind at every check, it
    // would use up the engine's names for its files.
    if (result == ScreenResult::kFetch && PlainFileName::IsPlain(msid)) {
        QFile::remove(HeadKeepFile(msid));
        if (BaseModule::FileMoveRetry(headerFile, HeadKeepFile(msid)) == 0) QFile::remove(headerFile);
    } else {
        QFile::remove(headerFile);
    }
    Answer(EngineAnswers::HeaderDecision(sockNo, VerbOf(result, options), msid));
}

// Takes over a fetched mail, whose file name is its MSID. The file is moved into the receive
// folder first and its row is written second; the engine gets its Result after both, since a mail
// may leave the server only once file and row are on the disk.
void ReceiveRun::CPOP3MailNote(const QString& sockNo, const QString& aid, const QString& file,
                               qint64 messageNumber, int timeOutFlag) {
    const QString msid = QFileInfo(file).fileName();
    if (!InEngineFolder(file) || !PlainFileName::IsPlain(msid)) {
        services_.Log(T::kLogNotPlain.arg(file));
        Answer(EngineAnswers::Result(sockNo, false));
        return;
    }
    const QString domain = AccountCell(AccountRow(aid), AcountRow::kDomain);
    bool ok = true;
    if (timeOutFlag == 1) {
        // Screens the message again with the header kept at the decision, then removes that
        // header.
        CPOP3Meiwaku(sockNo, aid, 0, HeadKeepFile(msid), messageNumber, -1);
        // Only part of the mail came: it stays on the server for the next try.
        QFile::remove(file);
    } else {
        QFile::remove(HeadKeepFile(msid));
        QStringList otherFolders;
        // A name in use in one of these folders counts as taken even if the receive folder is
        // free. FileInto then names the mail by the MD5 digest of its bytes, and on further
        // clashes by the digest with _2, _3 and so on.
        for (int box = 1; box <= MailBoxes::kLastMail; ++box) otherFolders << MailBoxPath(box);
        const ReceivedMailFiling::Outcome stored =
            ReceivedMailFiling::FileInto(file, MailBoxPath(MailBoxes::kReceive), msid, otherFolders);
        if (stored.result == ReceivedMailFiling::Result::Failed) {
            // The moved flag tells a failed flush, after the file had reached the folder, from a
            // move that failed.
            services_.Log(WriteCause::Told((stored.moved ? T::kLogSyncFailed : T::kLogMoveFailed).arg(msid),
                                           stored.error));
            QFile::remove(file);
            ok = false;
        } else {
            if (stored.name != msid) services_.Log(T::kLogCollision.arg(msid, stored.name));
            screening_.MeiwakuMailChkOut(msid, domain);
            // The staging row still carries the engine's name for the mail, so it is looked up by
            // msid even when the file was stored under another one.
            int staging = ExactFind::Row(Pop3LV, {{MailRow::kMessageId, msid}});
            if (staging == 0) staging = StagingRowOfStored(stored.name, aid, sockNo, messageNumber);
            int error = 0;
            // The id is read from the row because the two sources differ: for a mail A stored as
            // B, a row from the screening holds A and is renamed inside, while one from
            // StagingRowOfStored holds B already.
            ok = staging > 0 && POPMsgAllSet(Pop3LV, Pop3LV.cell(staging, MailRow::kMessageId), stored.name, &error);
            // Just a file this call stored is taken away again. One reported as AlreadyStored lay
            // in the box before and may have a row that needs it.
            if (!ok) {
                services_.Log(WriteCause::Told(T::kLogRowFailed.arg(stored.name), error));
                // A file without its row would be found again by the next fetch.
                if (stored.result == ReceivedMailFiling::Result::Stored)
                    QFile::remove(MailBoxPath(MailBoxes::kReceive) + stored.name);
            }
        }
    }
    WorkFilesDelete(msid);
    Answer(EngineAnswers::Result(sockNo, ok));
}

// A mail that arrives without a staging row (the decision was taken before
// this program started, or a new run emptied the list) gets one from its
// stored header, so that it never lies in the box without its row.
int ReceiveRun::StagingRowOfStored(const QString& storedName, const QString& aid, const QString& sockNo,
                                   qint64 messageNumber) {
    QByteArray bytes;
    if (!BaseModule::MyFileRead(MailBoxPath(MailBoxes::kReceive) + storedName, bytes)) return 0;
    QString header;
    // A negative return means no header end was found with CRLF lines, so the cut is tried again
    // for a mail stored with bare LF.
    if (BaseModule::MailHeaderCut(header, bytes, QStringLiteral("\r\n"), 0) < 0)
        BaseModule::MailHeaderCut(header, bytes, QStringLiteral("\n"), 0);
    const int row = Pop3LV.addRow(QString());
    Pop3LV.setCell(row, MailRow::kMessageId, storedName);
    QString keep = QStringLiteral("-");
    const QString domain = AccountCell(AccountRow(aid), AcountRow::kDomain);
    MailModule::MailHeaderInfoSet(MailBoxes::kReceive, Pop3LV, row, header, domain, keep);
    // Account and UIDL come from the connection, not from the header. CPOP3UidlChk looks for both
    // in the receive table, so without them the next check would not know this mail by its UIDL.
    Pop3LV.setCell(row, MailRow::kMasterAcountId, aid);
    const UidlList* list = UidlOf(sockNo);
    if (list) Pop3LV.setCell(row, MailRow::kUidl, list->UidlOf(messageNumber));
    return row;
}

// Makes the row complete in the staging list, copies it to the receive table, appends it to the
// index file and flushes that. The order lets a failure at the disk be undone by removing one row
// from memory.
bool ReceiveRun::POPMsgAllSet(Table& list, const QString& msid, const QString& storedName, int* indexError) {
    const int row = ExactFind::Row(list, {{MailRow::kMessageId, msid}});
    if (row == 0) return false;
    const QString name = storedName.isEmpty() ? msid : storedName;
    if (name != msid) list.setCell(row, MailRow::kMessageId, name);
    Table* receive = TableList(MailBoxes::kReceive);
    if (!receive) return false;
    // Filed before a run was cut short: the row is there already.
    if (ExactFind::Row(*receive, {{MailRow::kMessageId, name}}) > 0) return true;
    const QString path = MailBoxPath(MailBoxes::kReceive) + name;
    list.setCell(row, MailRow::kLastAccess, T::kUnread);
    // A staging row can lack a size, as when it was made from the stored file. It is filled in
    // because RowOfSameSize compares this cell with the size from LIST.
    if (AllDEF::CommaNumRead(list.cell(row, MailRow::kSize)) == 0)
        list.setCell(row, MailRow::kSize, AllDEF::CommaNumFormat(QFileInfo(path).size()));
    LVModule::MailPetInfoSet(list, row, MailBoxPath(MailBoxes::kReceive), QString());
    services_.MailUserSet(list, row);
    const int added = LVModule::CopyRow(*receive, list, row, -1, -1);
    const QString index = TableFileName(MailBoxes::kReceive);
    if (added == 0) return false;
    int error = 0;
    // The flush is tried once the append has worked. If it fails without setting errno, EIO stands
    // in, so that error is not 0 and the failure is not taken for success.
    if (LVModule::AppendTableRow(*receive, added, index, &error) && !FileSync::SyncFile(index))
        error = errno != 0 ? errno : EIO;
    if (error != 0) {
        // Left in the table, the row would make the next fetch of this mail stop at the check for
        // an existing row and return true, though the index has no line for it.
        receive->removeRow(added);
        // The mail stays on the provider; without a word the family would
        // only see mail not arriving. Told once, until the index is written.
        TellSaveFailure(index, WriteCause::Told(T::kIndexNotWritten + index, error));
        if (indexError) *indexError = error;
        return false;
    }
    SaveSucceeded(index);
    // Only now: a row the index never got would show a mail that is not there.
    services_.StoredRowShow(*receive, added);
    services_.MailBoxCountSet(MailBoxes::kReceive);
    return true;
}

// Closes the run for the windows and the helpers. Callers set RecvRunning to false first, and
// RunEnded comes last, so a request held back until now finds the list saved and the buttons
// enabled.
void ReceiveRun::RecvRunEnd() {
    services_.DelayJobAdd(kDelayJobReceiveOwners);
    services_.ReceiveButtonsEnable(true);
    services_.RecvListSave();
    services_.NewMailNotify();
    services_.AllComSend(kPopUpSlot, {T::kPopUpRunEnd});
    if (Table* shown = services_.ShownReceiveList()) LVBaseModule::SortTable(-1, *shown, MailRow::kDate, 1);
    services_.StatusMsgSet(3, QString());
    services_.RunEnded();
}

// The closing reports will not come, so the run is ended here in their place. Without an open run
// just the UIDL lists are dropped, and RecvRunEnd is not called a second time.
void ReceiveRun::EngineGone() {
    for (auto it = UidlLT.begin(); it != UidlLT.end();) it = it->first == 0 ? std::next(it) : UidlLT.erase(it);
    UidlLT[0].clear();
    if (!RecvRunning) return;
    RecvPendingCount = 0;
    RecvRunning = false;
    RecvRunEnd();
}

namespace ProxyReceive {

// The pointer is not owned: the run must be uninstalled with null before it is destroyed, as the
// functions below call through it.
void Install(ReceiveRun* run) { installed = run; }
int RECVCOM_Click() { return installed ? installed->RECVCOM_Click() : 0; }
bool Running() { return installed && installed->running(); }
void EngineGone() {
    if (installed) installed->EngineGone();
}
void PendingAdd() {
    if (installed) installed->PendingAdd();
}

}  // namespace ProxyReceive
