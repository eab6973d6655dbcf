// The lists of the mailbox window's open node: opening a node decides by its
// fixed ancestor what the main list shows and fills it from the box tables
// (the tables stay the store; the list holds copies). Long fills pump window
// events; a node opened meanwhile is refused, and the list stays hidden
// until it is full.
#pragma once

#include "foundation/tables/table_store.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class MailboxFolderTree;
class NodeListWindow;
class SettingsListFillers;
class Table;
class TableRow;
struct TreeFormSettings;

class NodeLists : public MailListColumnSource {
public:
    // Lends the main list and the stored column choice to MailListColumnSet
    // while it lives. The settings give the column choice and the view flag
    // "圧縮メール表示モード"; the tree its ranges and speed mode.
    NodeLists(Table& mainList, Table& subList, MailboxFolderTree& folders, TreeFormSettings& settings,
              NodeListWindow& window, SettingsListFillers& settingsLists);
    ~NodeLists() override;
    NodeLists(const NodeLists&) = delete;
    NodeLists& operator=(const NodeLists&) = delete;

    // Open-node state, set only by NodeListSet.
    int OpenNodeIndex = 0;
    QString OpenNodeKey;
    int OpenNodeKind = 0;
    int OpenFixedIndex = 0;
    int LastOpenIndex = 0;
    int ShownMailBox = -1;  // MailBox of the mail list on show, -1 for other lists
    int ShownListKind = -1;
    bool NodeListBusy = false;

    // What started a fill. A fill hands the keyboard focus to the main list
    // (a click on a node, F5, the load, a search, a command) except one
    // made by the tree's own keys walking it: the keys stay in the tree, so
    // the family walks on.
    enum class FillStart { Other, TreeKeys };

    // Opens the selected node; fillFlag 0 only builds a fixed node's missing
    // children.
    void NodeListSet(int fillFlag, FillStart start = FillStart::Other);

    void BoxListSet(int nodeIndex, int box);
    // side 0 received (boxes 0, 1), 2 sent (2, 3); the packed mails that
    // came from them too. Returns the rows examined.
    int RangeListSet(const std::array<int, 2>& range, int side);
    // "未処理", "未開封" or "未登録"; the rows added.
    int UntreatedListSet(const QString& nodeKey);
    int PackedMonthListSet(const QString& periodId);
    // ownerKind 16 an account, 12 a user, -1 a mail client; the rows added.
    int OwnerListSet(int ownerKind, qint32 id);
    void OwnerRowsAdd(int column, qint32 id, int sortFirst, int& count);
    int MailerUsersGet(qint32 mailerId, QStringList& users);
    // Remembers the column order of the list on show.
    void ColumnOrderKeep();
    // Shows a row saved by a settings dialog in the open list when it belongs there.
    void ListRowReflect(const Table& sourceTable, int sourceRow, const QString& folderKey, int mode);

    // MailListColumnSource.
    Table* shownMailList() override;
    QString visibilityText(int listKind) override;
    QString orderText(int listKind) override;
    void setVisibilityText(int listKind, const QString& text) override;

    // The main list's mail-list columns (table kind 7).
    void mailColumnsSet(int sortFlag);
    // The sub list (the users of the shown account) in the user columns stored.
    void SubColumnsSet(int sortFlag);

private:
    void dispatch(int fixedPosition, int& count, bool& multi);
    bool rowInNode(const QString& nodeKey, QStringView rowFolder) const;
    void externalListSet();
    // Copies collected by the fillers reach the list in one append.
    void collect(const Table& table, int row, int originalBox = -1);
    void appendPending();
    void pumpSometimes();
    void flushSortedByDate();
    void rowOneHighlight();

    Table& main_;
    Table& sub_;
    MailboxFolderTree& folders_;
    NodeListWindow& window_;
    TreeFormSettings& settings_;
    SettingsListFillers& settingsLists_;
    std::vector<TableRow> pending_;
    int sincePump_ = 0;
};
