// What the mailbox window's mail operations work on: the open node and its
// list (the main list), the box the pop-up notifier shows, the mail the view
// panes show, and the few things they ask of the window. The window fills
// one for each command; tests build their own.
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class FolderTree;
class Table;

struct MailActHooks {
    // MsgOutModule::MsgVerbSkip(text, allMode, verb, no alignment, no
    // time-out): 5 all, 6 this one, 3 skip, 2 or -1 stop. Empty: 2.
    std::function<int(const QString& text, int allMode, const QString& verb)> askVerb;
    // MsgOutModule::MsgOk(text, icon, timeOutSeconds).
    std::function<void(const QString& text, int icon, int timeOutSeconds)> msgOk;
    // TreeForm::MailPaneReset(text panes shown, sub list hidden).
    std::function<void()> mailPaneReset;
    // TreeForm::ViewButtonSet(current view mode, off, off).
    std::function<void()> viewButtonSet;
    // The hourglass pointer on (true) and off.
    std::function<void(bool busy)> busyPointer;
};

struct MailActScene {
    FolderTree* tree = nullptr;
    // MailListView: the rows of the open node.
    Table* list = nullptr;
    // OpenNodeIndex, OpenNodeKey and OpenFixedIndex.
    int openNode = 0;
    QString openNodeKey;
    int openFixed = 0;
    // PopUpBox: the box whose list the pop-up notifier shows, -1 none.
    int popUpBox = -1;
    // MailListView.Tag: the path of the mail the view panes show.
    QString shownPath;
    MailActHooks hooks;
};

namespace MailActs {

// The answer of a verb question; 2 (stop) while no one can be asked.
int AskVerb(MailActScene& scene, const QString& text, int allMode, const QString& verb);
// A failed file operation: a beep and a log line naming the mail and why.
void FileFailure(const QString& what, const QString& name, const QString& why);
// Deletes exactly that file (no pattern); true when no file is left there.
bool DeleteExact(const QString& path);
// Deletes the display files of a mail in WORK/ (".txt", ".html", ".inf") by
// their exact names; workFiles: the names WORK/ held when the run began.
void DeleteDisplayFiles(const QString& name, const QSet<QString>& workFiles);
// The names of the files in WORK/.
QSet<QString> WorkFiles();
// A notice for the pop-up notifier (slot 5), while it runs.
void PopUpNotice(const QStringList& words);
// The row of the mail in a box table by its exact ﾒｯｾｰｼﾞID; 0 when none.
int RowOfMail(const Table& table, const QString& id);
// The same in a box table by bisection: the table is put in order of
// ﾒｯｾｰｼﾞID first (a box table's standing order), so never a shown list.
int RowOfBoxMail(Table& box, const QString& id);
// A box number as the rows keep it: " 0" to " 6".
QString BoxNumberText(int box);
// The progress caption: word + "中[" + the Tag of the tree's selected node + "]".
QString ProgressCaption(const MailActScene& scene, const QString& word);

}  // namespace MailActs
