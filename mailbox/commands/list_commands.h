// The commands of the mail, memo and save-folder list menus, run on the
// current row or the selected rows of the main list. The menu builder stores
// each entry's index (ListMenuIndexes); the routines compare the index they
// get with those. What belongs to windows and to other parts of the window
// (dialogs, the folder chooser, the row rebuild) comes in as hooks; an empty
// hook does nothing.
#pragma once

#include "mailbox/moves/mail_act_scene.h"

#include <QList>
#include <QString>

#include <functional>

// The index of every entry; the defaults are the menus as built. The column
// chooser's index is one member shared by the three menus: the menu built
// last sets it.
struct ListMenuIndexes {
    int open = 0, htmlShow = 1, markDone = 2, reply = 3, forward = 4, newMail = 5, postPetReply = 6;
    int speakMail = 8, speakTitles = 9, mailerStart = 11, addressOpen = 12, userRegist = 13, spamRule = 14;
    int move = 16, remove = 17, pack = 18, join = 19, rebuild = 20, autoFile = 21;
    int autoDelete = 23, autoErase = 24, font = 27;
    int memoNew = 0, memoEdit = 1, memoDelete = 2, memoMove = 4, memoJoin = 5, memoFont = 8;
    int saveOpen = 0, saveMove = 2, saveDelete = 3, saveFont = 5;
    int columns = 26;
};

struct ListCommandHooks {
    // TreeModule::ChooseFolder(mode, start): the chosen folder's key, "" after a cancel.
    std::function<QString(int mode, const QString& startKey)> chooseFolder;
    // MsgOutModule::MsgYesNo(text, default 1, alignment 1, icon 2): 6 yes.
    std::function<int(const QString& text)> askYesNo;
    // The consistency checks of one box (mail files, then the list when
    // they succeeded) inside an open progress window; false stops.
    std::function<bool(int box)> consistencyCheck;
    // The open node's list filled anew (TreeForm::NodeListSet).
    std::function<void()> nodeListRefill;
    std::function<void(bool enabled)> windowEnable;
    // TreeForm::MailHtmlShow(-1).
    std::function<void()> mailHtmlShow;
    // TreeForm::NewMailReq(main list, four empty texts).
    std::function<void()> newMailReq;
    // TreeForm::MailPartial(main list, the current row).
    std::function<void()> mailPartial;
    // TreeForm::MailRowRebuild and TreeForm::UserFuriwakeSet.
    std::function<void()> mailRowRebuild;
    std::function<void()> userFuriwakeSet;
    // TreeForm::MailUserRegist(main list, row, sent, box, -1).
    std::function<void(int row, int sent, int box)> mailUserRegist;
    // TreeForm::MeiwakuSetFormOpen(not from the held list).
    std::function<void()> meiwakuSetFormOpen;
    // MailModule::AddressFormOpen(address-book table, row, mode 3).
    std::function<void(int row)> addressFormOpen;
    // The column chooser OutSetForm in a mode (7 mail lists, 19 save folders).
    std::function<void(int mode)> columnChooser;
    // FontDialogShow on one text pane, then FontSettingLoad on the other:
    // sourceFirst when the dialog is for the source pane.
    std::function<void(bool sourceFirst)> fontDialog;
    // The window's view mode (1: the source is shown).
    std::function<int()> viewMode;
    // The window handle of the hidden main form, for the mail client.
    std::function<quint64()> mainWindowHandle;
};

struct ListCommandScene : MailActScene {
    // OpenNodeKind's menu entries and the open node under 未処理 are the
    // menu builder's; the routines only need the indexes.
    ListMenuIndexes indexes;
    ListCommandHooks commands;
};

namespace ListCommands {

// The mail list's command of the menu index (flag: callers pass -1, unread).
void MailListCmd(ListCommandScene& scene, int flag, int index);
// The memo list's; 削除, 移動 and 結合 run as the mail list's.
void MemoListCmd(ListCommandScene& scene, int flag, int index);
// The save-folder list's.
void SaveListCmd(ListCommandScene& scene, int flag, int index);

// The box 0-6 whose folder holds the current row's mail file, else the box
// whose table holds its row, 7 when neither. When that differs from the
// row's ｵﾘｼﾞﾅﾙﾒｰﾙ番号 the user may run the consistency check of both boxes;
// then 7, so the asking command stops.
int SelectMailBoxChk(ListCommandScene& scene, Table& list);

// The row of the main list the family picked (ListControl::pickedRow); 0 none.
int CurrentRow(ListCommandScene& scene);

}  // namespace ListCommands
