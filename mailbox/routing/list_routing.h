// The routing of the user's actions on the main list and the sub list (a
// menu choice, a double click, the Delete key, a click on a row) to the
// command of the shown node's kind, and which of them run under the work
// token. A refused token drops the action without a word. The window runs
// the commands themselves: each ListCommand with the index its menu gave it.
#pragma once

#include "mailbox/menus/list_menus.h"

#include <functional>

struct ListRouteCalls {
    // The window's take of the work token; its release.
    std::function<bool()> lockTake;
    std::function<void()> lockFree;
    // The command's routine with its menu index; subList: a user command
    // acting on the sub list rather than on the main list.
    std::function<void(ListCommand command, bool subList)> run;
    // The shown node's count from the main list's rows, and the caption.
    std::function<void()> nodeCountSet;
    std::function<void(bool busy)> busyPointer;
    // The mail panes are being filled from a row; serve window events.
    std::function<bool()> panesFilling;
    std::function<void()> pump;
    std::function<bool()> shiftDown;
    std::function<bool()> ctrlDown;
    // MailBaseModule::PostPetRowChk of the selected row.
    std::function<int()> postPetRow;
    // A save folder's selected file: shown as a mail, to the viewer; else
    // the desktop opens it.
    std::function<void()> saveFileOpen;
    // The sub list's column chooser (user columns).
    std::function<void()> subColumns;
    // TreeForm::MailListSelShow(-1): the current row in the panes.
    std::function<void()> rowShow;
};

class ListRouting {
public:
    // How long an open waits for the panes to be filled from a former click.
    static constexpr int kPaneWaitMs = 2000;

    explicit ListRouting(ListRouteCalls calls) : calls_(std::move(calls)) {}

    // A choice in the list menu: the command under the token for the mail
    // lists and the external mailboxes, without it for the others; then the
    // node's count. False when nothing ran (a refused token, a kind without
    // commands).
    bool MenuCommand(int nodeKind, ListCommand command);
    // A choice in the sub menu: a user command on the sub list, no token.
    void SubMenuCommand(ListCommand command);

    // TreeForm::ListItemOpen: the selected row opened by the kind's command.
    // A mail waits for the panes a click is filling, kPaneWaitMs at most
    // counted from the double click: waitedMs it waited already, held back
    // while its first press's mail was being shown.
    void ListItemOpen(int nodeKind, int rows, qint64 waitedMs = 0);
    // TreeForm::ListItemDelete: the selected rows deleted by the kind's command.
    void ListItemDelete(int nodeKind, int rows);

    // The main list's events. waitedMs: as ListItemOpen's.
    void MainDoubleClick(int nodeKind, int rows, qint64 waitedMs = 0);
    void MainDeleteKey(int nodeKind, int rows);
    void MainClick(int rows);
    // The sub list's (the users of the shown account).
    void SubClick();
    void SubDoubleClick();
    void SubDeleteKey(int subRows);

    // TreeForm::ClickedList: 0 the main list, 1 the sub list. A new mail
    // from the account list is written from the account (0) or from the
    // sub list's user (1).
    int ClickedList = 0;

    // The command each route sends by kind; None when the kind has none.
    static ListCommand OpenCommand(int nodeKind, bool mailerStart);
    static ListCommand DeleteCommand(int nodeKind);
    // The mail-list command the tool bar names by its entry's caption.
    static ListCommand MailCommandOfCaption(const QString& caption);
    // A kind whose list-menu commands take the token.
    static bool TakesToken(int nodeKind);
    // A kind whose commands the window runs under a take of the token of
    // their own (the account, user, mail-client and address-book lists): a
    // route never takes it around them, or their take would be refused.
    static bool CommandTakesToken(int nodeKind);
    // A kind whose list menu routes its commands at all.
    static bool RoutesMenu(int nodeKind);

private:
    bool locked(const std::function<void()>& work);
    // The list menu's way: the hourglass, the token for the kinds that take
    // it, the work, then the shown node's count. False when the token was
    // refused.
    bool routed(int nodeKind, const std::function<void()>& work);

    ListRouteCalls calls_;
    bool opening_ = false;
};
