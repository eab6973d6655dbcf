/*
 * Turns a menu index of the mail, memo or saved-file list into its action, working only from the
 * scene it is given. Each of the three entry points compares the index with the scene's menu
 * layout, after turning away commands that need a picked row when none is picked. The memo list's
 * delete, move and join go back through MailListCmd under the mail list's indexes, so they share
 * its checks. Moving, packing, deleting or rebuilding mail first passes SelectMailBoxChk, and a
 * result above kLastMail stops the command. Row 0 means no row throughout.
 */
#include "mailbox/commands/list_commands.h"

#include "foundation/controls/list_control.h"
#include "foundation/tables/rows/address_row.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/rows/mailer_row.h"
#include "foundation/tables/rows/saved_mail_row.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/text/mail_address.h"
#include "entities/users/mail_user_chk.h"
#include "maillib/companions/companion_launcher.h"
#include "maillib/companions/main_program_hooks.h"
#include "maillib/companions/record_senders.h"
#include "maillib/mailers/mailer_exec.h"
#include "maillib/postpet/postpet_reply.h"
#include "maillib/rows/mail_folder_find.h"
#include "maillib/rows/speak_summary.h"
#include "mailbox/moves/mail_moves.h"
#include "proxy/housekeeping/mail_list_save.h"
#include "store/marks/mail_marks.h"
#include "store/ports.h"
#include "store/requests/companion_asks.h"
#include "store/tree/folder_tree.h"
#include "store/tree/save_folders.h"

#include <QFileInfo>

namespace {

constexpr int kSpeechSlot = 4;
constexpr int kChooseMoveMode = 1;
constexpr int kChooseFileMode = 12;
constexpr int kMailColumnsMode = 7;
constexpr int kSavedColumnsMode = 19;
constexpr int kNoBox = MailBoxes::kNoMailBox;
constexpr int kNonePickedIcon = 4;  // information
constexpr int kNonePickedSeconds = 10;
const QString kNoMailPicked = QStringLiteral("メールが選択されていません。\n一覧でメールを選んでから実行してください。");
const QString kNoFilePicked = QStringLiteral("ファイルが選択されていません。\n一覧でファイルを選んでから実行してください。");

// Runs a hook only if the window has set it. A command whose hook is missing does nothing, where
// calling the empty std::function would throw.
template <typename F, typename... Args>
void Call(const F& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
}

// One mail of the current row: its MSID, the box of its file and its row
// in that box's table.
struct CurrentMail {
    int listRow = 0;
    QString id;
    int box = kNoBox;
    int tableRow = 0;
    bool inBox() const { return box >= 0 && box <= MailBoxes::kLastMail; }
};

// Finds the mail by its MSID, since a row of the shown list is not the row of the box's table. Row
// 0 skips the search and keeps the defaults, no box and table row 0. A box outside the mail range
// also leaves the table row at 0, so callers test inBox() before they use the box's path.
CurrentMail MailOfRow(const Table& list, int row) {
    CurrentMail mail;
    mail.listRow = row;
    mail.id = list.cell(row, MailRow::kMessageId);
    if (row <= 0) return mail;
    mail.box = LVBaseModule::FindMailFolder(mail.id, 0, 0);
    if (const Table* table = mail.inBox() ? TableList(mail.box) : nullptr)
        mail.tableRow = LVBaseModule::FindRow(*table, MailRow::kMessageId, mail.id, 0);
    return mail;
}

void MarkRead(const CurrentMail& mail) { TreeModule::MarkMailRead(mail.box, mail.tableRow, mail.listRow, -1); }

// The dialog starts at the open node. An empty key means that nothing was chosen, and the move is
// dropped.
void ChooseAndMove(ListCommandScene& scene, int mode) {
    if (!scene.commands.chooseFolder) return;
    const QString key = scene.commands.chooseFolder(mode, scene.openNodeKey);
    if (key.isEmpty()) return;
    MailMoves::MailFolderIdou(scene, key);
}

// Works on every selected row, not just the current one. A mail whose box cannot be determined is
// passed over and the rest are still opened.
void OpenSelected(ListCommandScene& scene) {
    Table& list = *scene.list;
    for (int r = 1; r <= list.rowCount(); ++r) {
        if (!list.isSelected(r)) continue;
        const CurrentMail mail = MailOfRow(list, r);
        if (!mail.inBox()) continue;
        MarkRead(mail);
        Companions::MailViewReqRow(mail.box, list, MailBoxPath(mail.box), r, -1);
    }
}

void MarkDone(ListCommandScene& scene) {
    // Only the list under the receive node needs the loop below; under other nodes the selection
    // is handled in one call.
    if (scene.tree && scene.openFixed != scene.tree->fixedIndex(FixedNodes::kReceive)) {
        MailMoves::SelectedMailOpenedSet(scene);
        return;
    }
    Table& list = *scene.list;
    Table* receive = TableList(MailBoxes::kReceive);
    int r = 1;
    // The index moves on only if the row stayed, and the row count is read again each time. With
    // rows 2 and 3 of 5 selected, marking row 2 takes it out, the old row 3 becomes row 2, and r
    // stays at 2 to meet it. Advancing every time would skip it.
    while (receive && r <= list.rowCount()) {
        // Looked up afresh for each mail, because marking the one before may have shifted the rows
        // of the receive table.
        const int row = list.isSelected(r)
                            ? LVBaseModule::FindRow(*receive, MailRow::kMessageId, list.cell(r, MailRow::kMessageId), 0)
                            : 0;
        if (row <= 0) {
            ++r;
            continue;
        }
        const int before = list.rowCount();
        TreeModule::MarkMailDone(list.cell(r, MailRow::kMessageId), row);
        // The move takes the row out of the list; one that stays is passed.
        if (list.rowCount() == before) ++r;
    }
    // Saved once after the loop instead of once per mail.
    TreeModule::RecvListSave(-1);
}

void StartMailer(ListCommandScene& scene, const CurrentMail& mail) {
    Table& list = *scene.list;
    const int sent = MailMoves::IsSendBoxMail(list, mail.box, mail.listRow);
    Table* users = TableList(MailBoxes::kUsers);
    Table* mailers = TableList(MailBoxes::kMailers);
    if (!users || !mailers) return;
    // The quick way: the user id recorded in the mail's row leads to the user, and the user's
    // mailer id to the mail client.
    int userRow = LVBaseModule::FindRow(*users, UserRow::kUserId, list.cell(mail.listRow, MailRow::kUserInfo), 0);
    auto mailerOf = [&](int user) {
        return user > 0 ? LVBaseModule::FindRow(*mailers, MailerRow::kMailerId, users->cell(user, UserRow::kMailerId), 0)
                        : 0;
    };
    int mailerRow = mailerOf(userRow);
    // Taken when the row names no known user and also when that user's mail client is not in the
    // table. The user is then worked out from the mail itself.
    if (mailerRow <= 0) {
        MailUserInfo info;
        userRow = MailModule::MailUserChk(info, 0, sent, mail.listRow, list);
        // A result with bit 0x8000 set is not used as a user row: 0x8003 gives mailer row 0, while
        // 3 looks up the mail client of user 3.
        mailerRow = userRow & 0x8000 ? 0 : mailerOf(userRow);
    }
    // Called even with mailer row 0, so having found no client does not end the command here.
    MailModule::MailerExec(scene.commands.mainWindowHandle ? scene.commands.mainWindowHandle() : 0, mailerRow);
}

// The commands that work on the current mail only.
void CurrentMailCmd(ListCommandScene& scene, int index) {
    const ListMenuIndexes& at = scene.indexes;
    Table& list = *scene.list;
    // Resolved once for all the branches. Those that need the mail's file test inBox() themselves,
    // because looking up an address or starting a mail client can do without it.
    const CurrentMail mail = MailOfRow(list, ListCommands::CurrentRow(scene));
    if (mail.listRow <= 0) return;
    if (index == at.reply || index == at.forward) {
        if (!mail.inBox()) return;
        MarkRead(mail);
        // The request's kind is 1 for a reply and 2 for a forward; the memo list uses 3 with the
        // same call to edit a memo.
        Companions::MailSendReqRow(mail.box, index == at.reply ? 1 : 2, list, MailBoxPath(mail.box), mail.listRow,
                                    -1);
    } else if (index == at.postPetReply) {
        // Only mail found in the kSend or kSent box is answered this way; for other mail the beep
        // is the only response, and it is not marked read.
        if (mail.box != MailBoxes::kSend && mail.box != MailBoxes::kSent) {
            MainProgramCall::Beep();
            return;
        }
        MarkRead(mail);
        MailModule::PostPetAutoReply(mail.box, list, mail.listRow);
    } else if (index == at.speakMail) {
        if (!mail.inBox()) return;
        MarkRead(mail);
        // A mail's file is named by its MSID, and the box path is joined without a separator, so
        // it must end in one.
        const QString path = MailBoxPath(mail.box) + mail.id;
        // The row can outlive its file, so speech is requested only for a file that is there.
        if (QFileInfo(path).isFile()) Companions::SpeakReq(path);
    } else if (index == at.mailerStart) {
        StartMailer(scene, mail);
    } else if (index == at.addressOpen) {
        Table* book = TableList(MailBoxes::kAddressBook);
        const QString address = AllDEF::MailAddressGet(list.cell(mail.listRow, MailRow::kFrom), 0);
        const int row = book ? LVBaseModule::BinaryFindRow(*book, AddressRow::kUserName, address, -1) : 0;
        // A sender who is not in the address book opens no form.
        if (row > 0) Call(scene.commands.addressFormOpen, row);
    } else if (index == at.userRegist) {
        Call(scene.commands.mailUserRegist, mail.listRow, MailMoves::IsSendBoxMail(list, mail.box, mail.listRow),
             mail.box);
    }
}

// MailListCmd dispatches by this list and NeedsPickedMail builds on it. A new command for the
// current mail has to be added here as well as in CurrentMailCmd, or its branch is never reached.
bool IsCurrentMailCmd(const ListMenuIndexes& at, int index) {
    for (int entry : {at.reply, at.forward, at.postPetReply, at.speakMail, at.mailerStart, at.addressOpen, at.userRegist})
        if (index == entry) return true;
    return false;
}

// The commands that act on the picked mail or mails.
bool NeedsPickedMail(const ListMenuIndexes& at, int index) {
    // Commands left out, such as new mail, reading the titles aloud, automatic deletion, columns
    // and fonts, run without a picked row.
    for (int entry : {at.open, at.htmlShow, at.markDone, at.spamRule, at.move, at.remove, at.pack, at.join,
                      at.rebuild, at.autoFile})
        if (index == entry) return true;
    return IsCurrentMailCmd(at, index);
}

// A command that needs a row the family picked, with none picked in a list
// that has rows, says so rather than acting on a row nobody sees
// highlighted: true then.
bool NonePicked(ListCommandScene& scene, const QString& notice) {
    // An empty list gives false as well, so no notice appears and the caller goes on, which is why
    // later branches still test for rows. With 3 rows and none picked, the notice is shown and the
    // command ends.
    if (!scene.list || scene.list->rowCount() == 0 || ListCommands::CurrentRow(scene) > 0) return false;
    Call(scene.hooks.msgOk, notice, kNonePickedIcon, kNonePickedSeconds);
    return true;
}

void FontCmd(ListCommandScene& scene, bool bySourceMode) {
    // The source font is meant only if the caller allows it and the panes show the source, view
    // mode 1. The memo and save lists pass false and so always ask for the ordinary font.
    const bool source = bySourceMode && scene.commands.viewMode && scene.commands.viewMode() == 1;
    Call(scene.commands.fontDialog, source);
}

}  // namespace

namespace ListCommands {

int CurrentRow(ListCommandScene& scene) { return scene.list ? ListControl(*scene.list).pickedRow() : 0; }

// Compares the box in which the mail is found with the box its row records. If they agree, or the
// user declines the check, the found box is returned and the command goes on with it.
int SelectMailBoxChk(ListCommandScene& scene, Table& list) {
    const int row = CurrentRow(scene);
    const QString id = list.cell(row, MailRow::kMessageId);
    const int found = LVBaseModule::FindMailFolder(id, 0, -1);
    const int recorded = static_cast<int>(LVBaseModule::CellNumber(list.cell(row, MailRow::kOriginalBox)));
    if (found == recorded) return found;
    const QString question = QStringLiteral("管理データに異常が発生している可能性があります。\n"
                                            "最小単位での整合性チェックを実行しますか？");
    // Only 6, yes, starts the check. A missing question hook counts as no.
    if (!scene.commands.askYesNo || scene.commands.askYesNo(question) != 6) return found;
    // Both boxes are checked, as either may hold the wrong entry. Numbers outside the mail boxes
    // are dropped: found -1 with recorded 2 checks box 2 alone.
    QList<int> boxes;
    for (int box : {found, recorded})
        if (box >= 0 && box <= MailBoxes::kLastMail && !boxes.contains(box)) boxes << box;
    if (!boxes.isEmpty()) {
        Call(scene.hooks.busyPointer, true);
        // The check may process events while it runs, so the window is disabled first to keep a
        // second command from starting in the middle of it.
        Call(scene.commands.windowEnable, false);
        StoreCall::ProgressStart(QStringLiteral("0"), QStringLiteral("整合性チェック中"));
        // The first box that fails ends the loop, but the lists are still saved and refilled
        // below, and the window and pointer are restored.
        for (int box : boxes)
            if (scene.commands.consistencyCheck && !scene.commands.consistencyCheck(box)) break;
        Call(scene.commands.windowEnable, true);
        Housekeeping::MailListSave(-1);
        Call(scene.commands.nodeListRefill);
        Call(scene.hooks.busyPointer, false);
        StoreCall::ProgressEnd();
    }
    // After a yes the found box is not returned, whatever the check's outcome: the refill may have
    // moved or removed the picked row, so the caller must not go on with it.
    return kNoBox;
}

void MailListCmd(ListCommandScene& scene, int /*flag*/, int index) {
    if (!scene.list) return;
    const ListMenuIndexes& at = scene.indexes;
    Table& list = *scene.list;
    const bool hasRows = list.rowCount() > 0;
    // Tested before the dispatch, so that no branch below acts for a picked-mail command on a
    // filled list without a pick.
    if (NeedsPickedMail(at, index) && NonePicked(scene, kNoMailPicked)) return;
    if (index == at.open) {
        OpenSelected(scene);
    } else if (index == at.htmlShow) {
        if (hasRows) Call(scene.commands.mailHtmlShow);
    } else if (index == at.markDone) {
        MarkDone(scene);
    } else if (IsCurrentMailCmd(at, index)) {
        if (hasRows) CurrentMailCmd(scene, index);
    } else if (index == at.newMail) {
        Call(scene.commands.newMailReq);
    } else if (index == at.speakTitles) {
        // Covers the titles of the whole list, so it needs rows but no pick.
        if (hasRows) Companions::TaskDataSend(kSpeechSlot, LVBaseModule::SpeakMailSummary(list));
    } else if (index == at.spamRule) {
        if (hasRows) Call(scene.commands.meiwakuSetFormOpen);
    } else if (index == at.move || index == at.pack) {
        if (!hasRows) return;
        // Checked before the folder dialog opens, so the user is not asked for a destination when
        // the command is going to stop.
        const int box = SelectMailBoxChk(scene, list);
        if (box > MailBoxes::kLastMail) return;
        // Packing a mail that is already in the packed box makes no sense as such, so it becomes a
        // move with a choice of folder.
        if (index == at.move || box == MailBoxes::kPacked) ChooseAndMove(scene, kChooseMoveMode);
        else MailMoves::MailPack(scene);
    } else if (index == at.remove) {
        if (!hasRows) return;
        const int box = SelectMailBoxChk(scene, list);
        // The checked box goes along to MailDelete, so the deletion works from the place where the
        // mail was found, not from the recorded one.
        if (box <= MailBoxes::kLastMail) MailMoves::MailDelete(scene, list, box, -1);
    } else if (index == at.join) {
        Call(scene.commands.mailPartial);
    } else if (index == at.rebuild) {
        if (SelectMailBoxChk(scene, list) <= MailBoxes::kLastMail) Call(scene.commands.mailRowRebuild);
    } else if (index == at.autoFile) {
        Call(scene.commands.userFuriwakeSet);
    } else if (index == at.autoDelete || index == at.autoErase) {
        // One routine serves both entries: 0 for automatic deletion, 1 for automatic erasing.
        MailMoves::AutoDelMailDelete(scene, index == at.autoDelete ? 0 : 1);
    } else if (index == at.columns) {
        Call(scene.commands.columnChooser, kMailColumnsMode);
    } else if (index == at.font) {
        FontCmd(scene, true);
    }
}

void MemoListCmd(ListCommandScene& scene, int flag, int index) {
    if (!scene.list) return;
    const ListMenuIndexes& at = scene.indexes;
    Table& list = *scene.list;
    // Only editing is tested here. Delete, move and join meet the same test inside MailListCmd,
    // and testing them here too would be redundant.
    if (index == at.memoEdit && NonePicked(scene, kNoMailPicked)) return;
    if (index == at.memoNew) {
        Call(scene.commands.newMailReq);
    } else if (index == at.memoEdit) {
        const int current = CurrentRow(scene);
        Table* memo = TableList(MailBoxes::kMemo);
        if (list.rowCount() == 0 || current <= 0 || !memo) return;
        // The request works from the list row, but marking as read also needs the memo table's own
        // row, so that is looked up by MSID.
        const int row = LVBaseModule::FindRow(*memo, MailRow::kMessageId, list.cell(current, MailRow::kMessageId), 0);
        TreeModule::MarkMailRead(MailBoxes::kMemo, row, current, -1);
        Companions::MailSendReqRow(MailBoxes::kMemo, 3, list, MailBoxPath(MailBoxes::kMemo), current, -1);
    } else if (index == at.memoDelete) {
        // Passes the mail list's index, not the memo's, because MailListCmd knows only its own
        // entries.
        MailListCmd(scene, flag, at.remove);
    } else if (index == at.memoMove) {
        MailListCmd(scene, flag, at.move);
    } else if (index == at.memoJoin) {
        MailListCmd(scene, flag, at.join);
    } else if (index == at.columns) {
        Call(scene.commands.columnChooser, kMailColumnsMode);
    } else if (index == at.memoFont) {
        FontCmd(scene, false);
    }
}

void SaveListCmd(ListCommandScene& scene, int /*flag*/, int index) {
    // An empty list ends every command of this menu, columns and font included, unlike in the mail
    // and memo lists.
    if (!scene.list || !scene.tree || scene.list->rowCount() == 0) return;
    const ListMenuIndexes& at = scene.indexes;
    if ((index == at.saveOpen || index == at.saveMove || index == at.saveDelete) && NonePicked(scene, kNoFilePicked))
        return;
    const QString name = scene.list->cell(CurrentRow(scene), SavedMailRow::kFileName);
    // Worked out from the open node, as a row holds just the file name. Opening needs both parts,
    // since an empty name would request the folder itself.
    const QString folder = TreeModule::SaveFolderPath(*scene.tree, scene.openNode, -1);
    if (index == at.saveOpen) {
        if (!folder.isEmpty() && !name.isEmpty()) TreeModule::MailFileViewReq(folder + name);
    } else if (index == at.saveMove) {
        ChooseAndMove(scene, kChooseFileMode);
    } else if (index == at.saveDelete) {
        // These rows are files, so no box check is run, and -2 goes where the mail command passes
        // the checked box.
        MailMoves::MailDelete(scene, *scene.list, -2, -1);
    } else if (index == at.columns) {
        Call(scene.commands.columnChooser, kSavedColumnsMode);
    } else if (index == at.saveFont) {
        FontCmd(scene, false);
    }
}

}  // namespace ListCommands
