/*
 * Carries out the requests that companion programs send as text lines. CompanionLineDispatch picks
 * the handler by the first two letters, and the handlers look up box and row themselves and act
 * through CompanionServices. Deleting and moving wait in a list while a receive run goes on;
 * HeldRequestsRun later puts them through CommandExec again. The desktop pet's lines have their
 * own form and come in through WandrelRequestExec.
 */
#include "proxy/intake/companion_requests.h"

#include "foundation/channel/channel_words.h"
#include "foundation/channel/engine_file_path.h"
#include "foundation/channel/qor_module.h"
#include "foundation/files/base_files.h"
#include "foundation/files/base_paths.h"
#include "foundation/files/plain_file_name.h"
#include "foundation/files/program_folder.h"
#include "foundation/tables/row_copy.h"
#include "foundation/tables/rows/meiwaku_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "maillib/regist/regist_lookups.h"
#include "proxy/core/main_state.h"
#include "proxy/core/proxy_log.h"
#include "proxy/intake/companion_services.h"

#include <QStringList>

#include <utility>

namespace ProxyCompanion {

namespace {

inline const QString kRefused = QStringLiteral("不正な要求を破棄しました: %1");
inline const QString kNotDeleted = QStringLiteral("メールを削除フォルダーへ移動できません: %1");
inline const QString kHeld = QStringLiteral("受信中のため、受信の後で実行します: %1");

// The requests held back until the receive run ends, in their order.
QStringList& HeldRequests() {
    static QStringList held;
    return held;
}

// Gives 0 when the mail is not found, when its table is missing and for a box above 6; rows start
// at 1, so callers test for > 0.
int RowOf(int box, const QString& msid) {
    const Table* t = TableList(box);
    if (box > 6 || !t) return 0;
    return LVBaseModule::FindRow(*t, MailRow::kMessageId, msid, 0);
}

void Refuse(const QString& line) { ProxyLog::Add(kRefused.arg(line.left(100))); }

}  // namespace

void CompanionLineDispatch(const QString& line, int autoUserSetting, CompanionServices& s) {
    // Any setting other than 1 counts as 0.
    const int userMode = autoUserSetting == 1 ? 1 : 0;
    const QStringView head = QStringView(line).left(2);
    if (head == u"Se" || head == u"In") {
        FinishedMailRegist(line, userMode, s);
    } else if (head == u"Co") {
        CommandExec(line, s);
    } else if (head == u"Fl") {
        // value() gives an empty text for a field the line lacks, so a short line does not fail
        // here.
        const QStringList f = QOR_Module::SplitKeepingRest(line, 3);
        s.FlashTimerStop();
        MailReadNotice(f.value(1), s);
    }
}

void FinishedMailRegist(const QString& line, int userMode, CompanionServices& s) {
    const QStringList f = QOR_Module::SplitKeepingRest(line, 4);
    const int box = qint16(QOR_Module::LeadingNumber(f.value(1)));
    // An empty path means that it was not accepted against the program folder.
    const QString path = EngineFilePath::Accepted(f.value(2), {ProgramFolder()});
    if (box < 0 || box > 6 || path.isEmpty()) {
        Refuse(line);
        return;
    }
    const int sendSide = box >= 2 ? 1 : 0;
    // Only -1 counts as registered; otherwise the follow-up work and the counter for sending soon
    // are left out.
    if (s.MailFileRegist(box, path) != -1) return;
    s.AfterMailRegist(box, sendSide, userMode);
    if (box == 2) s.SendSoonCounterSet();
}

void MailReadNotice(const QString& msid, CompanionServices& s) {
    if (!PlainFileName::IsMailId(msid)) return;
    const int box = s.FindMailFolder(msid);
    const int row = RowOf(box, msid);
    if (row == 0) return;
    s.MarkMailRead(box, row);
}

// The row must be the one that holds msid in that box, as RowOf finds it. Returns true only when
// the mail has moved.
bool DeleteMail(int box, int row, const QString& msid, CompanionServices& s) {
    Table* source = TableList(box);
    Table* deleted = TableList(MailBoxes::kDeleted);
    if (!source || !deleted) return false;
    // A packed mail's archive goes as it is; box housekeeping finds it in 削除.
    const QString from = RegistLookup::StoredMailPath(box, msid);
    const QString to = MailBoxPath(MailBoxes::kDeleted) + BaseModule::PathFileGet(from);
    // Clears away a file already lying under this name in the target box before the move.
    if (BaseModule::FileExists(to)) BaseModule::FileDeleteSilent(to);
    // The row follows the file, or neither moves.
    if (BaseModule::FileMoveRetry(from, to) != -1) {
        ProxyLog::Add(kNotDeleted.arg(msid));
        return false;
    }
    s.DeletedFromView(box, msid);
    // Copied before the source row is removed, since afterwards the same row number would mean the
    // next mail.
    const int copy = LVModule::CopyRow(*deleted, *source, row, -1, -1);
    if (copy > 0) {
        // The state cell now keeps the box the mail came from: one deleted from box 1 gets "1".
        deleted->setCell(copy, MailRow::kState, QString::number(box));
        deleted->setCell(copy, MailRow::kOriginalBox, QString::number(MailBoxes::kDeleted));
    }
    source->removeRow(row);
    // Both flags must be up before the save, because Housekeeping::MailListSave passes over a
    // table whose flag is not -1.
    TableChangedFlags[box] = -1;
    TableChangedFlags[MailBoxes::kDeleted] = -1;
    s.MailListSave();
    s.DeletedCounted(box);
    if (box == MainState::PopUpShownBox)
        s.AllComSend(SlotPopUp, {QStringLiteral("ReFlesh"), msid, QStringLiteral("5")});
    return true;
}

void CommandExec(const QString& line, CompanionServices& s) {
    const QStringList f = QOR_Module::SplitKeepingRest(line, 18);
    s.FlashTimerStop();
    const QString msid = f.value(2);
    // Upper case here makes the verb's spelling in the line irrelevant to the comparisons below.
    const QString verb = f.value(1).toUpper();
    const bool plain = PlainFileName::IsMailId(msid);
    // Verbs that name a mail need a plain name; the others ignore the field.
    static const QStringList kMailVerbs = {"DEL", "MOVE", "MAILER", "USER", "PRINT", "REQ", "MEIWAKU"};
    if (kMailVerbs.contains(verb) && !plain) {
        Refuse(line);
        return;
    }
    // Held before the look-up, and as the whole line: box and row are found afresh when it runs,
    // as the receive run may have shifted them.
    if ((verb == QLatin1String("DEL") || verb == QLatin1String("MOVE")) && s.ReceiveRunning()) {
        HeldRequests() << line;
        ProxyLog::Add(kHeld.arg(line.left(100)));
        return;
    }
    // 7 lies above the boxes RowOf accepts, so without a plain id the row comes out as 0.
    const int box = plain ? s.FindMailFolder(msid) : 7;
    // On by default: a verb that is not to count as opening the mail has to clear it. DEL and MOVE
    // do so only when they have found their row.
    bool markRead = true;
    bool saveRecvList = false;
    const int row = RowOf(box, msid);
    if (verb == QLatin1String("DEL")) {
        if (row > 0) {
            markRead = false;
            saveRecvList = DeleteMail(box, row, msid, s);
        }
    } else if (verb == QLatin1String("MOVE")) {
        // Only a mail of 受信 is marked done and moved to 受信済.
        if (row > 0 && box == MailBoxes::kReceive) {
            markRead = false;
            s.MarkMailDone(msid, row);
            saveRecvList = true;
        }
    } else if (verb == QLatin1String("MAILER")) {
        if (row > 0) s.MailerOfRowExec(box, row);
    } else if (verb == QLatin1String("USER")) {
        if (row > 0) s.MailUserChk(box, row);
    } else if (verb == QLatin1String("PRINT")) {
        s.PrintMail(msid, f.value(3));
    } else if (verb == QLatin1String("REQ")) {
        // The whole field list goes along, as the request may use more fields than the id.
        s.Request(box, msid, f);
    } else if (verb == QLatin1String("FACE")) {
        markRead = false;
        s.FaceWindowShow();
    } else if (verb == QLatin1String("RECV")) {
        markRead = false;
        s.ReceiveRun();
    } else if (verb == QLatin1String("SEND")) {
        markRead = false;
        s.SendRun();
    } else if (verb == QLatin1String("CHANGE")) {
        // Here the id field carries a box number. DeleteMail compares this value to decide whether
        // the pop-up must be told.
        MainState::PopUpShownBox = qint16(QOR_Module::LeadingNumber(msid));
    } else if (verb == QLatin1String("MEIWAKU")) {
        const Table* spam = TableList(MailBoxes::kSpam);
        if (spam && LVBaseModule::FindRow(*spam, MeiwakuRow::kMasterId, msid, 0) > 0)
            s.HeldMailStateSet(msid, f.value(3));
    }
    if (saveRecvList) s.RecvListSave();
    // plain is tested again because verbs outside kMailVerbs get this far without a mail id.
    if (markRead && plain) s.MailOpenedSet(msid);
}

void HeldRequestsRun(CompanionServices& s) {
    // The list is emptied before the loop. A request held back again goes into the new list, so
    // the loop neither changes what it walks over nor runs without end.
    const QStringList held = std::exchange(HeldRequests(), {});
    for (const QString& line : held) CommandExec(line, s);
}

int HeldRequestCount() { return int(HeldRequests().size()); }

void WandrelRequestExec(const QString& line, CompanionServices& s) {
    const QStringList f = line.split(QLatin1Char('\t'));
    // Field 1 is the verb and field 2 its argument; a line with fewer than three fields is
    // ignored, even for verbs that use no argument.
    if (f.size() < 3) return;
    const QString verb = f[1].toUpper();
    if (verb == QLatin1String("SET")) s.PetSettingsShow();
    else if (verb == QLatin1String("MAILSEND")) s.NewMailCompose();
    else if (verb == QLatin1String("POPUPREQ"))
        s.TrayListShow(f.size() == 3 ? QOR_Module::LeadingNumber(f[2]) : 0);
    else if (verb == QLatin1String("DETAILREQ")) s.MailboxShow();
    else if (verb == QLatin1String("ENDREQ")) s.DelayedEnd();
    else if (verb == QLatin1String("CANNOTSHOW")) s.PetCannotShow();
}

}  // namespace ProxyCompanion
