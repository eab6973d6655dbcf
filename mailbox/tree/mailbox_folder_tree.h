// The mailbox window's folder tree and the state that shapes it: the fixed
// skeleton, the children of 未処理, the month nodes of 圧縮保存, one node per
// account, user and mail client, and the user folders of the two tree files.
// Windowless: the window's controller owns one, calls it at load, at midnight
// and when a settings dialog changed an entity, and shows its tree.
#pragma once

#include "store/tree/fixed_nodes.h"
#include "store/tree/folder_tree.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class Table;

// The chart menu's fixed-range entry for the open node.
struct ChartRangeEntry {
    bool fixedShown = false;   // entry 3 shown (and entries 0 to 2 hidden for a range node)
    bool othersShown = true;   // entries 0 to 2
    QString caption;           // range text + "固定範囲"
};

class MailboxFolderTree {
public:
    MailboxFolderTree();

    FolderTree& tree() { return tree_; }
    const FolderTree& tree() const { return tree_; }

    // The date range of the range nodes: days back to its newest day, days in all.
    int rangeStart = 0;
    int rangeLength = 7;
    // Month nodes under 圧縮保存, and the id of the oldest one made.
    int packedShowMonths = 12;
    QString oldestPackedPeriod;
    // Days after which mail is packed (from "圧縮処理").
    int packingAgeDays = 30;
    // Number of the next save-tree directory node; 1000 after each fixed build.
    int nextSaveNumber = 1000;

    // Subsystems that other parts of the window build, called where the tree
    // needs them: the external mailboxes of a mail-client row, and the account
    // nodes under アカウント設定 after an account changed. Nothing by default.
    std::function<void(FolderTree& tree, int mailerRow)> makeOutMailTree;
    std::function<void()> accountSettingsNodesSet;

    // Builds the whole tree on today's date: root, fixed nodes, 未処理's
    // children, the branches not yet loaded and the user folders; rows of the
    // tree files whose parent is gone are dropped and the files saved.
    void build(const QDate& today);
    bool childrenLoaded(int position) const;

    // The caption of the range nodes: "[mm/dd～mm/dd]", or "[mm/dd]" for one day.
    QString rangeCaption(const QDate& today) const;
    // Renames the two range nodes for today. The box side whose list must be
    // filled again because the open node is a range node (0 received, 2
    // sent); -1 when neither is open.
    int treeRangeChange(const QDate& today, const QString& openNodeKey);

    void untreatedNodesMake();
    void packedPeriodNodesMake(const QDate& today);
    // The month nodes under 圧縮保存 made again for packedShowMonths.
    void packedMonthsRebuild(const QDate& today);
    // Builds the children of a fixed node whose children are not loaded yet.
    void branchMake(int fixedIndex, const QDate& today);
    void entityNodesMake(int branchIndex);
    // After a dialog saved (op 1 added, 0 retitled) or deleted (op 2, by id) a
    // row of the accounts, users or mail clients.
    void entityNodeSet(int branchIndex, int op, int row, const QString& id);
    // Attaches the rows of tree file treeNo under parentKey, depth first.
    void userFolderNodesMake(const QString& parentKey, int treeNo);
    int folderNodeAdd(int parentIndex, const Table& table, int row);

    ChartRangeEntry chartRangeEntry(int openFixedIndex, const QString& openNodeKey) const;

private:
    struct Branch {
        const Table* table;
        int kind;
        void (*title)(const Table&, int, QString&, QString&);
        int settingKind;
        int parent;
    };
    Branch branchOf(int branchIndex) const;

    FolderTree tree_;
    std::array<bool, FixedNodes::kCount + 1> childrenLoaded_{};
    std::array<std::vector<bool>, 2> attached_;
};
