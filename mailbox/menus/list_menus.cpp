/*
 * Builds the list menu and the sub menu as plain entries from constant layout tables and works out
 * which entries are enabled. ListMenuSet maps a node kind to a layout, MakeListMenu turns that
 * layout's table into entries, and enableList followed by mailConditions sets the flags. An
 * entry's position in its table is its menu index, so moving a line changes what MenuIndex
 * returns. The constructor runs all layouts once without showing them, so the indexes exist before
 * a menu is filled.
 */
#include "mailbox/menus/list_menus.h"

#include "mailbox/search/mail_search.h"
#include "store/tree/fixed_nodes.h"
#include "store/tree/node_keys.h"

#include <algorithm>

// One entry of a layout table: a standard caption code, or 100 with its own
// caption; a separator has code -1.
struct ListMenuLayoutItem {
    int code;
    const char16_t* caption;
    ListCommand command;
    // When it is enabled: with rows of its list (0), always (1), with speech (2).
    int rule;
};

namespace {

using C = ListCommand;

// The values of ListMenuLayoutItem::rule. The switch in enableList has no default, so a new rule
// needs its own case there or its entries keep the flag they had.
enum Rule { kRows, kAlways, kSpeech };

constexpr int kSeparatorCode = -1;
constexpr int kOwnCaption = 100;


// Carries no command: layOut puts its index into the separator list and leaves menuIndex_ alone.
constexpr ListMenuLayoutItem kLine{kSeparatorCode, nullptr, C::None, kRows};

// MailMarkRead and MailPack have the own-caption code but no caption, because CaptionOf chooses
// their text by node kind. Separators take up an index too: MailPetReply is 6, the line after it 7
// and MailSpeak 8.
const QList<ListMenuLayoutItem> kMailItems = {
    {0, nullptr, C::MailOpen, kRows},
    {1, nullptr, C::MailHtml, kRows},
    {kOwnCaption, nullptr, C::MailMarkRead, kRows},
    {2, nullptr, C::MailReply, kRows},
    {3, nullptr, C::MailForward, kRows},
    {4, nullptr, C::MailNew, kAlways},
    {kOwnCaption, u"PostPet返信作成(&H)", C::MailPetReply, kRows},
    kLine,
    {kOwnCaption, u"ﾒｰﾙ読み上げ(&S)", C::MailSpeak, kSpeech},
    {kOwnCaption, u"ﾀｲﾄﾙ読み上げ(&T)", C::TitleSpeak, kSpeech},
    kLine,
    {5, nullptr, C::MailMailerStart, kRows},
    {kOwnCaption, u"ｱﾄﾞﾚｽ帳を開く", C::MailAddressBook, kRows},
    {6, nullptr, C::MailUserRegist, kRows},
    {7, nullptr, C::MailSpamRegist, kRows},
    kLine,
    {10, nullptr, C::MailMove, kRows},
    {11, nullptr, C::MailDelete, kRows},
    {kOwnCaption, nullptr, C::MailPack, kRows},
    {kOwnCaption, u"結合(&Y)", C::MailJoin, kRows},
    {kOwnCaption, u"再構築(&Z)", C::MailRebuild, kRows},
    {kOwnCaption, u"自動割振り(&V)", C::MailAutoSort, kRows},
    kLine,
    {kOwnCaption, u"削除メール処理（削除ホルダーへ）", C::MailDeletedProcess, kRows},
    {kOwnCaption, u"削除メール完全消去", C::MailDeletedErase, kRows},
    kLine,
    {12, nullptr, C::Columns, kAlways},
    {13, nullptr, C::MailFont, kAlways},
};

const QList<ListMenuLayoutItem> kMemoItems = {
    {8, nullptr, C::MemoNew, kAlways},
    {9, nullptr, C::MemoEdit, kRows},
    {11, nullptr, C::MemoDelete, kRows},
    kLine,
    {10, nullptr, C::MemoMove, kRows},
    {kOwnCaption, u"結合(&A)", C::MemoJoin, kRows},
    kLine,
    {12, nullptr, C::Columns, kAlways},
    {13, nullptr, C::MemoFont, kAlways},
};

// The first four entries must stay at indexes 0 to 3 in this order, since those indexes serve as
// the account dialog's modes.
const QList<ListMenuLayoutItem> kAcountItems = {
    {8, nullptr, C::AcountNew, kAlways},
    {9, nullptr, C::AcountEdit, kRows},
    {kOwnCaption, u"子供作成(&C)", C::AcountChild, kRows},
    {11, nullptr, C::AcountDelete, kRows},
    kLine,
    {4, nullptr, C::AcountMailNew, kRows},
    kLine,
    {12, nullptr, C::Columns, kAlways},
};

// kSubItems copies this table and replaces its first and last entries, so the mailer start must
// stay first and the column chooser last.
const QList<ListMenuLayoutItem> kUserItems = {
    {5, nullptr, C::UserMailerStart, kRows},
    {kOwnCaption, u"ｱﾄﾞﾚｽ帳を開く(&O)", C::UserAddressBook, kRows},
    {kOwnCaption, u"ﾒｰﾙを書く(&W)", C::UserMailWrite, kRows},
    kLine,
    {kOwnCaption, u"新規ｸﾞﾙｰﾌﾟ作成(&G)", C::UserGroupNew, kAlways},
    {kOwnCaption, u"新規ﾕｰｻﾞｰ作成(&A)", C::UserNew, kAlways},
    {9, nullptr, C::UserEdit, kRows},
    {11, nullptr, C::UserDelete, kRows},
    kLine,
    {10, nullptr, C::UserMove, kRows},
    kLine,
    {12, nullptr, C::Columns, kAlways},
};

const QList<ListMenuLayoutItem> kMailerItems = {
    {5, nullptr, C::MailerStart, kRows},
    kLine,
    {kOwnCaption, u"自動登録(&A)", C::MailerAutoRegist, kAlways},
    {kOwnCaption, u"手動登録(&M)", C::MailerManualRegist, kAlways},
    {9, nullptr, C::MailerEdit, kRows},
    {11, nullptr, C::MailerDelete, kRows},
    kLine,
    {12, nullptr, C::Columns, kAlways},
};

// The font entry needs rows here, while the font entries of the mail, memo and external mail
// layouts are always on.
const QList<ListMenuLayoutItem> kSaveItems = {
    {0, nullptr, C::SaveOpen, kRows},
    kLine,
    {10, nullptr, C::SaveMove, kRows},
    {11, nullptr, C::SaveDelete, kRows},
    kLine,
    {13, nullptr, C::SaveFont, kRows},
    {12, nullptr, C::Columns, kAlways},
};

const QList<ListMenuLayoutItem> kMeiwakuItems = {
    {kOwnCaption, u"保留設定(&K)", C::HeldKeep, kRows},
    {kOwnCaption, u"ﾒｰﾙ獲得設定(&G)", C::HeldFetch, kRows},
    {kOwnCaption, u"ﾒｰﾙ削除設定(&D)", C::HeldDelete, kRows},
    kLine,
    {kOwnCaption, u"登録確認(&C)", C::HeldRegistCheck, kRows},
    kLine,
    {12, nullptr, C::Columns, kAlways},
};

const QList<ListMenuLayoutItem> kOutMailItems = {
    {kOwnCaption, u"受信ﾎﾙﾀﾞｰへ(&R)", C::OutToReceive, kRows},
    {kOwnCaption, u"送信ﾎﾙﾀﾞｰへ(&S)", C::OutToSend, kRows},
    kLine,
    {0, nullptr, C::OutOpen, kRows},
    {1, nullptr, C::OutHtml, kRows},
    kLine,
    {4, nullptr, C::OutMailNew, kAlways},
    {2, nullptr, C::OutReply, kRows},
    {3, nullptr, C::OutForward, kRows},
    kLine,
    {6, nullptr, C::OutUserRegist, kRows},
    {7, nullptr, C::OutSpamRegist, kRows},
    kLine,
    {12, nullptr, C::Columns, kAlways},
    {13, nullptr, C::OutFont, kAlways},
};

// Writing a new mail depends on rows here, as in the account layout; in the mail layouts it is
// always on.
const QList<ListMenuLayoutItem> kAddressItems = {
    {9, nullptr, C::AddressEdit, kRows},
    {11, nullptr, C::AddressDelete, kRows},
    kLine,
    {6, nullptr, C::AddressUserRegist, kRows},
    kLine,
    {4, nullptr, C::AddressMailNew, kRows},
    kLine,
    {12, nullptr, C::Columns, kAlways},
};

// The sub menu: the user menu's commands at the same indexes, its first
// entry captioned on its own and its column chooser the sub list's.
const QList<ListMenuLayoutItem> kSubItems = [] {
    // Works on a copy, so kUserItems keeps its own entries. kUserItems must be defined above this
    // point, because objects in one source file are initialised in the order of their definitions.
    QList<ListMenuLayoutItem> items = kUserItems;
    items.first() = {kOwnCaption, u"メーラー起動(&R)", C::UserMailerStart, kRows};
    // A command of its own keeps the sub menu's index apart from that of Columns, which changes
    // with each list layout.
    items.last() = {12, nullptr, C::SubColumns, kAlways};
    return items;
}();

const QList<ListMenuLayoutItem>& ItemsOf(int layout) {
    // The order must match the Layout enum, because the layout number is the array index. There is
    // no range check here; MakeListMenu rejects bad numbers before it gets this far.
    static const std::array<const QList<ListMenuLayoutItem>*, ListMenus::kLayoutCount> items = {
        &kMailItems, &kMemoItems,    &kAcountItems,  &kUserItems,   &kMailerItems,
        &kSaveItems, &kMeiwakuItems, &kOutMailItems, &kAddressItems};
    return *items[size_t(layout)];
}

// Searches the layout's table for the command, since ListMenuEntry does not keep the rule. A
// command the layout lacks is treated as needing rows.
int RuleOf(int layout, ListCommand command) {
    for (const ListMenuLayoutItem& item : ItemsOf(layout))
        if (item.command == command) return item.rule;
    return kRows;
}

// The two captions that depend on the node kind must be chosen before the own-caption test,
// because their table entries hold a null caption pointer. A packed node, for example, gets
// "解凍(&U)" for MailPack and any other kind "圧縮(&P)".
QString CaptionOf(const ListMenuLayoutItem& item, int nodeKind) {
    if (item.code == kSeparatorCode) return QStringLiteral("-");
    if (item.command == C::MailMarkRead)
        return nodeKind == NodeKinds::kUntreated ? QStringLiteral("開封済に変更(&J)") : QStringLiteral("受信済に変更(&J)");
    if (item.command == C::MailPack)
        return nodeKind == NodeKinds::kPacked ? QStringLiteral("解凍(&U)") : QStringLiteral("圧縮(&P)");
    if (item.code == kOwnCaption) return QString::fromUtf16(item.caption);
    return ListMenus::StandardCaption(item.code);
}

// Stand-alone first entries for menus that have not been laid out. Their command is None, so
// listCommandAt(0) and subCommandAt(0) lead to no action.
const QString kListEntryZero = QStringLiteral("なんでも");
const QString kSubEntryZero = QStringLiteral("サブだよ～");

bool FixedIn(int position, std::initializer_list<int> positions) {
    return std::find(positions.begin(), positions.end(), position) != positions.end();
}

}  // namespace

ListMenus::ListMenus() {
    list_ = {{kListEntryZero}};
    sub_ = {{kSubEntryZero}};
    const ListMenuInputs none;
    // Columns belongs to every list layout and holds just one index, so the last pass decides it:
    // after kSave it is 6. Later layouts overwrite it again, for example with 11 for kUser.
    for (int layout : {kAcount, kUser, kMailer, kMemo, kMail, kMeiwaku, kOutMail, kAddress, kSave})
        MakeListMenu(layout, 0, none);
    MakeSubMenu(0, none);
}

QString ListMenus::StandardCaption(int code) {
    static const std::array<const char16_t*, 14> captions = {
        u"開く(&O)",     u"ﾒｰﾙHTML化(&V)",         u"ﾒｰﾙ返信(&R)",        u"ﾒｰﾙ転送(&W)",
        u"ﾒｰﾙ新規作成(&N)", u"ﾒｰﾗｰ起動(&A)",        u"ﾕｰｻﾞｰ登録（編集）(&B)", u"ﾒｰﾙ制限（迷惑）登録",
        u"新規作成(&N)", u"変更(&E)",              u"移動(&M)",           u"削除(&D)",
        u"表示項目選択(&I)", u"ﾌｫﾝﾄ設定(&F)"};
    // The separator code -1 and the own-caption code 100 both fall outside the table and give an
    // empty string.
    if (code < 0 || code >= int(captions.size())) return {};
    return QString::fromUtf16(captions[size_t(code)]);
}

int ListMenus::LayoutOfKind(int nodeKind) {
    // Tested before the switch, so a kind that counts as an own mail list gets the mail layout
    // whatever the cases below say.
    if (MailSearch::IsOwnMailList(nodeKind)) return kMail;
    switch (nodeKind) {
    case NodeKinds::kMemo: return kMemo;
    case NodeKinds::kAccounts: return kAcount;
    case NodeKinds::kUsers: return kUser;
    case NodeKinds::kMailers: return kMailer;
    case NodeKinds::kSaveFolder: return kSave;
    case NodeKinds::kJunk: return kMeiwaku;
    case NodeKinds::kPostPetBox:
    case NodeKinds::kOutlookBox:
    case NodeKinds::kOutMail: return kOutMail;
    case NodeKinds::kAddressBook: return kAddress;
    default: return kNoLayout;
    }
}

// Only the shown entries are reset; menuIndex_ and lines_ keep what the last layout pass wrote.
// With shownLayout_ at kNoLayout, a later ListMenuSet without rebuild changes no flags.
void ListMenus::ListMenuClear() {
    list_ = {{kListEntryZero}};
    shownLayout_ = kNoLayout;
}

// Gives each command its index, records the separators and returns the entries.
QList<ListMenuEntry> ListMenus::layOut(const QList<ListMenuLayoutItem>& items, QList<int>& lines, int nodeKind) {
    // The same list is filled again at each pass, starting with the constructor's, so old
    // separator indexes must go first.
    lines.clear();
    QList<ListMenuEntry> entries;
    for (const ListMenuLayoutItem& item : items) {
        // The entry is appended after this, so the current size is its index. For kUserItems the
        // separators land at 3, 8 and 10.
        const int index = int(entries.size());
        if (item.code == kSeparatorCode) lines << index;
        else menuIndex_[size_t(item.command)] = qint16(index);
        entries << ListMenuEntry{CaptionOf(item, nodeKind), item.command};
    }
    return entries;
}

void ListMenus::MakeListMenu(int layout, int build, const ListMenuInputs& in) {
    // An unknown layout returns before anything is cleared, so the menu on show stays as it is.
    if (layout < 0 || layout >= kLayoutCount) return;
    if (build) ListMenuClear();
    const QList<ListMenuEntry> entries = layOut(ItemsOf(layout), lines_[size_t(layout)], in.nodeKind);
    // Index-only mode ends here: menuIndex_ and the separator list are up to date, while list_ and
    // shownLayout_ are untouched. Any build value other than 0 lays the menu out.
    if (!build) return;
    list_ = entries;
    shownLayout_ = layout;
    enableList(layout, in);
}

// The common rule (rows), the column chooser on, then the kind's own.
void ListMenus::enableList(int layout, const ListMenuInputs& in) {
    for (ListMenuEntry& entry : list_) {
        // Separators keep the enabled flag they were created with, which is true.
        if (entry.separator()) continue;
        switch (RuleOf(layout, entry.command)) {
        case kRows: entry.enabled = in.rows > 0; break;
        case kAlways: entry.enabled = true; break;
        case kSpeech: entry.enabled = in.speech; break;
        }
        // These two exceptions can only switch an entry off, so they must follow the switch, which
        // would otherwise set the flag again from the row count.
        if (entry.command == C::UserMove && in.fixedPosition == FixedNodes::kGroupSettings) entry.enabled = false;
        if (entry.command == C::OutUserRegist && in.nodeKind == NodeKinds::kPostPetBox) entry.enabled = false;
    }
}

// The mail menu's entries that also depend on the shown node's fixed ancestor.
void ListMenus::mailConditions(const ListMenuInputs& in) {
    using namespace FixedNodes;
    // Runs after enableList and replaces its result for the five commands below. With rows present
    // under kUntreated, MailMarkRead and MailDeletedProcess come out enabled, and MailMove,
    // MailPack and MailAutoSort disabled.
    const int at = in.fixedPosition;
    for (ListMenuEntry& entry : list_) {
        bool allowed = true;
        switch (entry.command) {
        case C::MailMarkRead: allowed = FixedIn(at, {kReceive, kUntreated}); break;
        case C::MailMove:
            allowed = !FixedIn(at, {kByAccount, kByUser, kByMailer, kUntreated, kReceivedRange, kSentRange});
            break;
        case C::MailPack: allowed = !FixedIn(at, {kDeleted, kUntreated}); break;
        case C::MailAutoSort: allowed = !FixedIn(at, {kDeleted, kUntreated, kReceivedRange, kSentRange}); break;
        case C::MailDeletedProcess: allowed = !FixedIn(at, {kDeleted, kPacked}); break;
        // Skips the assignment below, so all other entries keep the flag from enableList.
        default: continue;
        }
        entry.enabled = in.rows > 0 && allowed;
    }
}

int ListMenus::ListMenuSet(int rebuild, const ListMenuInputs& in) {
    const int layout = LayoutOfKind(in.nodeKind);
    // A kind without a layout returns 0. The old menu is cleared only on a rebuild; otherwise its
    // entries stay.
    if (layout == kNoLayout) {
        if (rebuild) ListMenuClear();
        return 0;
    }
    if (rebuild) {
        MakeListMenu(layout, -1, in);
    } else {
        // The PostPet and Outlook mailboxes keep the states of their layout.
        if (in.nodeKind == NodeKinds::kPostPetBox || in.nodeKind == NodeKinds::kOutlookBox) return -1;
        // If another layout is on show, its flags are left alone, because RuleOf would look up its
        // commands in the wrong table.
        if (shownLayout_ == layout) enableList(layout, in);
    }
    // Needed on both paths, since enableList has just set the mail entries by the plain row rule.
    if (layout == kMail && shownLayout_ == kMail) mailConditions(in);
    return -1;
}

// Assigns the indexes in both modes, but fills sub_ only when build is not 0. The user commands
// get the same indexes here as in the user layout, so it does not matter which of the two ran
// last.
int ListMenus::MakeSubMenu(int build, const ListMenuInputs& in) {
    const QList<ListMenuEntry> entries = layOut(kSubItems, subLines_, in.nodeKind);
    if (!build) return -1;
    sub_ = entries;
    SubMenuRefresh(in);
    return -1;
}

void ListMenus::SubMenuRefresh(const ListMenuInputs& in) {
    for (ListMenuEntry& entry : sub_) {
        // Leaves out the placeholder entry too, which is there until the first build and has no
        // command.
        if (entry.separator() || entry.command == C::None) continue;
        // With an empty sub list only the column chooser and the two entries that create a group
        // or a user stay enabled.
        entry.enabled = in.subRows > 0 || entry.command == C::SubColumns || entry.command == C::UserGroupNew ||
                        entry.command == C::UserNew;
    }
}

ListCommand ListMenus::listCommandAt(int index) const {
    return index >= 0 && index < list_.size() ? list_[index].command : C::None;
}

ListCommand ListMenus::subCommandAt(int index) const {
    return index >= 0 && index < sub_.size() ? sub_[index].command : C::None;
}
