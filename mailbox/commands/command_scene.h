// What the mail and list commands work on, made anew for each command from
// the mailbox window as it stands: the open node and the shown list, the box
// the pop-up notifier shows, the mail in the panes, the index each menu gave
// its commands, and the commands' hooks. The hooks into the store, the
// rebuild and the main program are made here; those of the window's widgets
// (dialogs, panes, pointer, fonts) the window lends.
#pragma once

#include "mailbox/commands/list_commands.h"
#include "mailbox/usercmds/user_change_apply.h"

#include <QString>

#include <functional>

class FolderTree;
class ListMenus;
class NodeLists;
class Table;
class TreeForm;

struct CommandSceneCalls {
    // The window's dialogs and the pane, button and pointer hooks of the moves.
    MailActHooks acts;
    // A yes/no question (6 yes) defaulting to yes.
    std::function<int(const QString& text)> askYesNo;
    std::function<void(bool enabled)> windowEnable;
    std::function<void()> mailHtmlShow;
    // The current row's mail in the panes again.
    std::function<void()> rowShow;
    // The panes' view mode (1: the source is shown), and the path of the mail they show.
    std::function<int()> viewMode;
    std::function<QString()> shownPath;
    std::function<quint64()> windowHandle;
    std::function<void(bool sourceFirst)> fontDialog;
    // The column chooser in a mode (7 mail lists, 19 save folders).
    std::function<void(int mode)> columnChooser;
    // What registering a mail's correspondent asks of the window: the
    // user's node under ユーザー別 (op 1 add, 0 retitle) and the links of the
    // pass over the user's other mails.
    std::function<void(int op, int userRow)> userNodeSet;
    std::function<UserChangeLinks()> userChangeLinks;
};

class CommandScenes {
public:
    CommandScenes(FolderTree& tree, Table& shown, NodeLists& lists, const ListMenus& menus, TreeForm& form,
                  CommandSceneCalls calls)
        : tree_(tree), shown_(shown), lists_(lists), menus_(menus), form_(form), calls_(std::move(calls)) {}

    ListCommandScene Make() const;
    // The index each command holds in its menu as laid out last.
    static ListMenuIndexes IndexesOf(const ListMenus& menus);

private:
    ListCommandHooks commandHooks() const;

    FolderTree& tree_;
    Table& shown_;
    NodeLists& lists_;
    const ListMenus& menus_;
    TreeForm& form_;
    CommandSceneCalls calls_;
};
