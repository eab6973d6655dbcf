/*
 * Moves or erases mails by comparing their access time with a limit worked out from the days of a
 * rule. A pass walks its box's table, moves the rows that qualify through MailBoxIdou, and saves
 * the tables once at the end if something moved. MailFuriwakeAll runs the passes from the receive
 * box towards erasing, so the target box of one pass is the source of a later one. The passes
 * share one progressStarted flag, which tells the command whether there is progress to end.
 */
#include "proxy/housekeeping/age_passes.h"

#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/text/msg_string_text.h"
#include "foundation/text/station_clock.h"
#include "maillib/companions/companion_launcher.h"
#include "maillib/companions/main_options.h"
#include "maillib/companions/main_program_hooks.h"
#include "maillib/lha/mail_easy_out_module.h"
#include "maillib/postpet/postpet_part.h"
#include "maillib/rows/mail_folder_find.h"
#include "proxy/core/work_lock.h"
#include "proxy/housekeeping/mail_list_save.h"
#include "store/boxes/box_idou.h"
#include "store/ports.h"
#include "store/status/status_msg.h"

namespace Housekeeping {

namespace {

const QString kAsk = QStringLiteral("メールの自動振分けを実行しますか？");
const QString kSorting = QStringLiteral("メール自動振分け中．．．");
constexpr int kYes = 6;
constexpr int kQuestionIcon = 2;

// now - days as "yyyy/MM/dd hh:mm:ss"; a negative number of days counts as 0.
QString Limit(int days) {
    // Year first, with fixed widths and leading zeros, makes text order the same as time order;
    // IsOld relies on this when it compares with <.
    return StationClock::Now().addDays(-std::max(days, 0)).toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
}

bool HasUser(const Table& table, int row) { return QOR_Module::LeadingNumber(table.cell(row, MailRow::kUserInfo)) != 0; }
bool AutoDelete(const Table& table, int row) { return QOR_Module::LeadingNumber(table.cell(row, MailRow::kAutoDelete)) == 1; }

// A mail whose access time equals the limit is not old yet.
bool IsOld(const Table& table, int row, const QString& limit, int farFuture) {
    return LVBaseModule::RowAccessTime(table, row, farFuture) < limit;
}

// The pop-up lists what it was given: a mail a pass moved out of its box
// leaves the pop-up's list (and count), once the box's index is saved.
void PopUpRowsRemove(const QStringList& moved) {
    for (const QString& msid : moved) Companions::AllComSend(SlotPopUp, {QStringLiteral("RM"), msid});
}

}  // namespace

int RecvBoxFuriwake(bool& progressStarted) {
    const ProxyOptions& s = MainOptions::Current();
    // A box is loaded only for a rule that is on.
    Table* receive = s.unreadRule.on == 1 ? TableList(MailBoxes::kReceive) : nullptr;
    if (!receive) return 0;
    // With 0 days every read mail qualifies and no unread one (unread counts as never read).
    const bool sameDay = s.unreadRule.days <= 0;
    const QString limit = sameDay ? MsgString::NowTextGet() : Limit(s.unreadRule.days);
    QStringList moved;
    // The header has no step: row grows only when a mail stays. If row 2 of 3 moves out, the
    // former row 3 is now row 2 and rowCount() is 2, so row 2 is looked at again; a step here
    // would skip that mail.
    for (int row = 1; row <= receive->rowCount();) {
        // Read before the move, because afterwards this row number belongs to the next mail.
        const QString msid = receive->cell(row, MailRow::kMessageId);
        // The move stands last in the condition because it acts: it must run only once the other
        // tests have passed.
        if (MailBaseModule::PostPetRowChk(*receive, row) < 2 && IsOld(*receive, row, limit, sameDay ? -1 : 0) &&
            BoxMoves::MailBoxIdou(progressStarted, MailBoxes::kReceive, 1, row, s.statusMode, -1) == BoxMoves::BoxMove::Moved) {
            moved << msid;  // the next row has moved up into this place
            continue;
        }
        ++row;
    }
    if (moved.isEmpty()) return 0;
    // With 0 the save neither refreshes the box counts nor runs the new-mail notice.
    MailListSave(0);
    PopUpRowsRemove(moved);
    return -1;
}

int DoneBoxFuriwake(bool& progressStarted, int box) {
    const ProxyOptions& s = MainOptions::Current();
    if (s.packRule.on != 1 || (box != 1 && box != MailBoxes::kSent)) return 0;
    Table* table = TableList(box);
    if (!table) return 0;
    MailEasyOutModule::UnlhaCursorSet(0);
    const QString limit = Limit(s.packRule.days);
    QStringList moved;
    for (int row = 1; row <= table->rowCount();) {
        if (IsOld(*table, row, limit, 0)) {
            // A mail with a user follows its own auto-delete cell, one without follows the option.
            // User number 3 with auto-delete 0 goes to the packed box; user number 0 with
            // unownedDelete 1 goes to box 5.
            const bool toDelete = HasUser(*table, row) ? AutoDelete(*table, row) : s.unownedDelete == 1;
            const int target = toDelete ? 5 : MailBoxes::kPacked;
            const QString msid = table->cell(row, MailRow::kMessageId);
            // A mail that could not be moved stays, and the loop steps past it, so a failing move
            // cannot keep the loop on one row.
            if (BoxMoves::MailBoxIdou(progressStarted, box, target, row, s.statusMode, -1) == BoxMoves::BoxMove::Moved) {
                moved << msid;
                continue;
            }
        }
        ++row;
    }
    if (moved.isEmpty()) return 0;
    MailListSave(0);
    PopUpRowsRemove(moved);
    return -1;
}

int OldMailErase(bool& progressStarted, int box) {
    const ProxyOptions& s = MainOptions::Current();
    if (s.eraseRule.on != 1 || (box != MailBoxes::kPacked && box != 5)) return 0;
    Table* table = TableList(box);
    if (!table) return 0;
    const QString limit = Limit(s.eraseRule.days);
    // The files go only after the saved index has lost their rows.
    BoxMoves::EraseBatch batch;
    bool changed = false;
    for (int row = 1; row <= table->rowCount();) {
        // In box 5 a mail without a user qualifies whatever unownedDelete says; in the packed box
        // it needs that option. A mail with a user needs its own auto-delete mark in both boxes.
        const bool toDelete = HasUser(*table, row) ? AutoDelete(*table, row) : (box == 5 || s.unownedDelete == 1);
        if (toDelete && IsOld(*table, row, limit, 0) &&
            BoxMoves::MailBoxIdou(progressStarted, box, -1, row, s.statusMode, 0) == BoxMoves::BoxMove::Moved) {
            changed = true;
            continue;
        }
        ++row;
    }
    if (changed) MailListSave(0);
    // Comes after the save, so that a run broken off in between leaves files without rows and not
    // rows without files.
    batch.finish();
    return changed ? -1 : 0;
}

void MailFuriwakeAll(int ask) {
    if (ask == -1 && MainProgramCall::MsgYesNo(kAsk, 1, kQuestionIcon) != kYes) return;
    // Checked after the question, so the lock's state when the user has answered is what counts.
    if (ProxyModule::WorkLockChk(0) == 0) {
        MainProgramCall::Beep();
        return;
    }
    TreeModule::StatusMsgSet(1, kSorting);
    // One flag for the whole run: progress started by an early pass carries on through the later
    // ones and is ended once below.
    bool progressStarted = false;
    RecvBoxFuriwake(progressStarted);
    DoneBoxFuriwake(progressStarted, 1);
    DoneBoxFuriwake(progressStarted, MailBoxes::kSent);
    OldMailErase(progressStarted, MailBoxes::kPacked);
    OldMailErase(progressStarted, 5);
    if (progressStarted) StoreCall::ProgressEnd();
    TreeModule::StatusMsgSet(3, QString());
}

}  // namespace Housekeeping
