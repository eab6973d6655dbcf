// The mailbox window's list menu "ﾘｽﾄ操作(&D)" and sub menu "ｻﾌﾞﾒﾆｭ-(&N)",
// apart from their widgets: which entries the shown node's kind gets, their
// captions, the index each command holds and when each entry is enabled.
// The window lays a menu out when it fills a list and re-enables it when the
// menu opens, from the list's state at that moment.
#pragma once

#include <QList>
#include <QString>

#include <array>

struct ListMenuLayoutItem;

// One command per entry of every menu; the window gives each a hook.
enum class ListCommand {
    None,
    // Mail lists.
    MailOpen, MailHtml, MailMarkRead, MailReply, MailForward, MailNew, MailPetReply, MailSpeak, TitleSpeak,
    MailMailerStart, MailAddressBook, MailUserRegist, MailSpamRegist, MailMove, MailDelete, MailPack, MailJoin,
    MailRebuild, MailAutoSort, MailDeletedProcess, MailDeletedErase, MailFont,
    // メモ帳.
    MemoNew, MemoEdit, MemoDelete, MemoMove, MemoJoin, MemoFont,
    // Accounts; the indexes 0 to 3 are the account dialog's modes.
    AcountNew, AcountEdit, AcountChild, AcountDelete, AcountMailNew,
    // Users and groups; the sub menu uses these too.
    UserMailerStart, UserAddressBook, UserMailWrite, UserGroupNew, UserNew, UserEdit, UserDelete, UserMove,
    // Mail clients.
    MailerStart, MailerAutoRegist, MailerManualRegist, MailerEdit, MailerDelete,
    // A save folder's files.
    SaveOpen, SaveMove, SaveDelete, SaveFont,
    // The server-held list 迷惑.
    HeldKeep, HeldFetch, HeldDelete, HeldRegistCheck,
    // External mailboxes.
    OutToReceive, OutToSend, OutOpen, OutHtml, OutMailNew, OutReply, OutForward, OutUserRegist, OutSpamRegist,
    OutFont,
    // Address book.
    AddressEdit, AddressDelete, AddressUserRegist, AddressMailNew,
    // "表示項目選択(&I)": one member for all list menus, one for the sub menu.
    Columns, SubColumns,
    Count
};

// What enabling reads when a menu is laid out or opens.
struct ListMenuInputs {
    int nodeKind = 0;       // NodeKinds of the shown node
    int fixedPosition = 0;  // FixedNodes position of its fixed ancestor
    int rows = 0;           // rows of the main list
    int subRows = 0;        // rows of the sub list
    bool speech = false;    // speech engine registered and "DTALK使用" not 0
};

struct ListMenuEntry {
    QString caption;  // "-" for a separator
    ListCommand command = ListCommand::None;
    bool enabled = true;
    bool separator() const { return caption == QLatin1String("-"); }
};

class ListMenus {
public:
    // The layouts, in the order of their separator counts.
    enum Layout { kMail, kMemo, kAcount, kUser, kMailer, kSave, kMeiwaku, kOutMail, kAddress, kLayoutCount };
    static constexpr int kNoLayout = -1;

    // Runs every layout in index-only mode, as the window load does, so
    // each command holds its index from the start.
    ListMenus();

    // The standard caption of a code 0..13; "" for any other.
    static QString StandardCaption(int code);
    // The list menu layout of a node kind; kNoLayout for the root, メール and 設定.
    static int LayoutOfKind(int nodeKind);

    // build -1 lays the menu out, 0 only assigns the indexes.
    void MakeListMenu(int layout, int build, const ListMenuInputs& in);
    // rebuild -1 lays out, 0 re-enables; -1 when the kind has a list menu.
    int ListMenuSet(int rebuild, const ListMenuInputs& in);
    void ListMenuClear();
    int MakeSubMenu(int build, const ListMenuInputs& in);
    void SubMenuRefresh(const ListMenuInputs& in);

    // Entries 0..Tag of each menu as laid out last.
    const QList<ListMenuEntry>& listEntries() const { return list_; }
    const QList<ListMenuEntry>& subEntries() const { return sub_; }
    int listTag() const { return int(list_.size()) - 1; }
    int subTag() const { return int(sub_.size()) - 1; }
    // The index the command received when its menu was laid out last.
    int MenuIndex(ListCommand command) const { return menuIndex_[size_t(command)]; }
    // The separator indexes a layout recorded (ListMenuLines), and the sub menu's.
    const QList<int>& ListMenuLines(int layout) const { return lines_[size_t(layout)]; }
    const QList<int>& SubMenuLines() const { return subLines_; }
    // The command of an entry of the list menu or the sub menu; None outside.
    ListCommand listCommandAt(int index) const;
    ListCommand subCommandAt(int index) const;

private:
    QList<ListMenuEntry> layOut(const QList<ListMenuLayoutItem>& items, QList<int>& lines, int nodeKind);
    void enableList(int layout, const ListMenuInputs& in);
    void mailConditions(const ListMenuInputs& in);

    QList<ListMenuEntry> list_;
    QList<ListMenuEntry> sub_;
    int shownLayout_ = kNoLayout;
    std::array<qint16, size_t(ListCommand::Count)> menuIndex_{};
    std::array<QList<int>, kLayoutCount> lines_;
    QList<int> subLines_;
};
