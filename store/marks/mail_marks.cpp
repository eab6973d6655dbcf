/*
 * Writes the handling marks of mail rows and passes the change on to the changed flags, the shown
 * list, the box counts and the pop-up notifier. A box table and the window's shown list are
 * separate tables, so a mark made in one has to be repeated in the other; ShownRowOf finds the
 * matching row by message id. Two flags kept for the whole program turn away nested calls of
 * RecvListSave and MarkMailRead. The last two functions resolve a row's owner user and an
 * account's master.
 */
#include "store/marks/mail_marks.h"

#include "entities/users/mail_user_chk.h"
#include "entities/users/user_col_map.h"
#include "foundation/channel/channel_words.h"
#include "foundation/channel/qor_module.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_file.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/msg_string_text.h"
#include "maillib/companions/companion_launcher.h"
#include "maillib/companions/main_options.h"
#include "maillib/companions/main_program_hooks.h"
#include "maillib/rows/row_icons.h"
#include "store/boxes/box_idou.h"
#include "store/ports.h"
#include "store/requests/companion_asks.h"
#include "store/tree/tree_window.h"

namespace TreeModule {

namespace {

bool g_recvListSaving = false;
bool g_markingRead = false;

const QString kDone = QStringLiteral("済");
const QString kReFlesh = QStringLiteral("ReFlesh");
const QString kSet = QStringLiteral("Set");
const QString kDate = QStringLiteral("Date");
constexpr int kUnreadBelow = 4;  // a shorter 最終ｱｸｾｽ時刻 means unread

// Clears a re-entry mark on every way out.
struct Reentry {
    // Sets the mark without testing it, so the caller must check the mark first and return if it
    // is already set.
    explicit Reentry(bool& mark) : mark_(mark) { mark_ = true; }
    ~Reentry() { mark_ = false; }
    bool& mark_;
};

}  // namespace

void RecvListSave(int refresh) {
    if (g_recvListSaving) return;
    Reentry guard(g_recvListSaving);
    Table* receive = TableList(MailBoxes::kReceive);
    // An unchanged table ends the call here, so the counts and the notice are not renewed either,
    // whatever refresh says.
    if (!receive || TableChangedFlags[MailBoxes::kReceive] != -1) return;
    // A failed write returns with the changed flag still set, so the next call tries again.
    if (!LVBaseModule::SaveTableFile(*receive, TableFileName(MailBoxes::kReceive), -1, -1)) return;
    TableChangedFlags[MailBoxes::kReceive] = 0;
    if (refresh != -1) return;
    StoreCall::MailBoxCountSet(0);
    StoreCall::MailBoxCountSet(1);
    StoreCall::NewMailNotify(0);
}

void MarkMailDone(const QString& msid, int row) {
    Table* receive = TableList(MailBoxes::kReceive);
    if (!receive || row < 1 || row > receive->rowCount()) return;
    // Set before the move, so that the row already carries the mark when MailBoxIdou takes it.
    LVBaseModule::SetCell(*receive, row, MailRow::kState, kDone);
    bool progressStarted = true;  // no progress window for a single mail
    if (BoxMoves::MailBoxIdou(progressStarted, MailBoxes::kReceive, MailBoxes::kReceived, row, 0, 0) !=
        BoxMoves::BoxMove::Moved)
        return;
    StoreCall::NewMailNotify(0);
    Companions::AllComSend(SlotPopUp, {kReFlesh, msid, QStringLiteral(" 1")});
}

void MarkMailRead(int box, int row, int shownRow, int markChanged) {
    if (row == 0 || g_markingRead) return;
    Reentry guard(g_markingRead);
    Table* table = TableList(box);
    if (!table || box < 0 || box > MailBoxes::kLastMail || row < 0 || row > table->rowCount()) return;
    // Has to be read before the new time is written below, or no mail would ever count as unread.
    // An empty cell has size 0, below 4, and so means a first read.
    const bool firstRead = LVBaseModule::GetCell(*table, row, MailRow::kLastAccess).size() < kUnreadBelow;
    const QString now = MsgString::NowTextGet();
    LVBaseModule::SetCell(*table, row, MailRow::kLastAccess, now);
    Table* shown = Window().loaded() && shownRow > 0 ? Window().shownList() : nullptr;
    if (shown) LVBaseModule::SetCell(*shown, shownRow, MailRow::kLastAccess, now);
    if (firstRead) {
        LVBaseModule::SetRowIcon(*table, row, 1, -1);
        // The picture is chosen once, in the box table, and copied, so both tables show the same
        // one.
        if (shown) shown->setRowImages(shownRow, table->largeImage(row), table->smallImage(row));
        MainProgramCall::TrayBlinkStop();
        if (MainOptions::Current().petUse == 1) WandrelNotice(2, 1, -1, -1, -1, QString(), -1);
    }
    // With any other value the new time stays in memory until something else marks the box
    // changed.
    if (markChanged == -1) TableChangedFlags[box] = -1;
    Companions::AllComSend(SlotPopUp, {kSet, LVBaseModule::GetCell(*table, row, MailRow::kMessageId), kDate, now});
}

// Row numbers of the two tables need not agree, so the message id is the link. An empty id names
// no mail and is not searched for.
int ShownRowOf(int box, int row) {
    const Table* table = TableList(box);
    const Table* shown = Window().loaded() ? Window().shownList() : nullptr;
    if (!table || !shown || row < 1) return 0;
    const QString msid = LVBaseModule::GetCell(*table, row, MailRow::kMessageId);
    return msid.isEmpty() ? 0 : LVBaseModule::FindRow(*shown, MailRow::kMessageId, msid, 0);
}

int SetMailUserColumns(MailUserInfo& info, Table& table, int row, int& userRow, int direction) {
    // userRow is passed by reference: a caller that gives 0 finds the looked-up row in it
    // afterwards, and a row already known skips the lookup.
    if (userRow == 0) userRow = MailModule::MailUserChk(info, 0, direction, row, table);
    // A result with the error bit is no row number; it becomes 0 and takes the branch for no user.
    if (userRow & MailModule::kMailUserError) userRow = 0;
    const Table* users = TableList(MailBoxes::kUsers);
    if (userRow <= 0 || !users) {
        LVBaseModule::SetCell(table, row, MailRow::kUserInfo, QString());
        LVBaseModule::SetCell(table, row, MailRow::kAutoDelete, QString());
        LVBaseModule::SetCell(table, row, MailRow::kAutoHtml, QString());
    } else {
        info.UserNo = userRow;
        // A user row without a name is treated as a group. Its account id is not copied, so the
        // mail keeps the one it has.
        const bool group = LVBaseModule::GetCell(*users, userRow, UserRow::kUserName).isEmpty();
        for (const MailModule::UserColumnPair& pair : MailModule::UserColMapSet(info)) {
            if (group && pair.mailCell == MailRow::kMasterAcountId) continue;
            LVBaseModule::SetCell(table, row, pair.mailCell,
                                  LVBaseModule::GetCell(*users, userRow, pair.userCell).trimmed());
        }
    }
    // Done last, after either branch has changed the cells.
    LVBaseModule::SetRowIcon(table, row, 1, -1);
    return userRow;
}

int MasterAcountGet(const QString& aid, QString& masterAid) {
    const Table* acounts = TableList(MailBoxes::kAcounts);
    int row = acounts ? LVBaseModule::FindRow(*acounts, AcountRow::kAcountId, aid, 0) : 0;
    if (row > 0) {
        masterAid = LVBaseModule::GetCell(*acounts, row, AcountRow::kMaster);
        // A master cell that does not start with a number other than 0 means the account is its
        // own master. For aid "12", a master of "0" gives "12" and its own row; a master of "3"
        // gives "3" and the row of account "3".
        if (QOR_Module::LeadingNumber(masterAid) == 0) masterAid = aid;
        else row = LVBaseModule::FindRow(*acounts, AcountRow::kAcountId, masterAid, 0);
    }
    // Also reached when the master named by a child account has no row, so a result of 0 comes
    // with an empty id.
    if (row == 0) masterAid.clear();
    return row;
}

}  // namespace TreeModule
