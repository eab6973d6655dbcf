// What opening a node needs from the rest of the mailbox window: the tree's
// node questions and images, the panes, menus and captions, and the settings
// lists. The frame gives the real ones; the parts marked "stand-in" do
// nothing until the window parts that own them exist.
#pragma once

#include <QString>

class FolderTree;
class Table;

// The folder tree as the lists see it.
class NodeListTree {
public:
    virtual ~NodeListTree() = default;
    virtual FolderTree& folderTree() = 0;
    // The selected node, 0 for none.
    virtual int selectedNode() const = 0;
    virtual int fixedAncestorIndex(int node) const = 0;
    virtual int nodeKindOfKey(const QString& key) const = 0;
    // The id of a key: what follows its prefix and "-".
    virtual QString nodeKeyId(const QString& key) const = 0;
    // A mail filed in rowFolder belongs to the folder node nodeKey (the node
    // itself only, or also the folders below it, as the speed mode says).
    virtual bool isKeyInNode(const QString& nodeKey, const QString& rowFolder) const = 0;
    // ancestorKey is the node of key or one of its ancestors.
    virtual bool isKeyInside(const QString& ancestorKey, const QString& key) const = 0;
    // 1 PostPet, 0 Outlook Express, -1 other.
    virtual int outMailerTypeOfKey(const QString& key) const = 0;
    virtual int childCount(int node) const = 0;
    virtual void setNodeImage(int node, const QString& imageKey) = 0;
    virtual void setNodeSelected(int node, bool selected) = 0;
    virtual void expandNode(int node) = 0;
    // The fixed node's children are built (index 1 to 28).
    virtual bool fixedChildrenLoaded(int fixedIndex) const = 0;
    virtual void loadFixedChildren(int fixedIndex) = 0;
    // The node's text becomes its tag + "[n]" (n = count, or the list's rows
    // for 0) and the window caption follows.
    virtual void setNodeCount(int node, const Table& list, int count) = 0;
};

// The window around the lists.
class NodeListWindow {
public:
    virtual ~NodeListWindow() = default;
    virtual void setCaption(const QString&) {}
    virtual void setBusyPointer(bool) {}
    virtual void clearMailText() {}
    // Shows or hides the header, text and source panes and the sub list.
    virtual void mailPaneReset(bool /*showMailPanes*/, bool /*showSubList*/) {}
    virtual void setListMenuEnabled(bool) {}
    // Stand-in until the menus per node kind: the list menu of the open node.
    virtual void listMenuSet() {}
    // Stand-in until the search: its item list from the main list's columns.
    virtual void searchItemsRebuild() {}
    // The chart menu's fixed-range entry for the open node.
    virtual void chartRangeSet() {}
    virtual void progressStart(int /*steps*/, const QString& /*caption*/) {}
    virtual void progressStep() {}
    virtual void progressEnd() {}
};

// Stand-in until the settings lists: each filler gives the main list its
// columns and no rows. subList is the account list's sub list.
class SettingsListFillers {
public:
    virtual ~SettingsListFillers() = default;
    virtual void acountListSet(const QString& nodeKey, Table& mainList, Table& subList);
    virtual void userListSet(int node, Table& mainList);
    virtual void groupListSet(Table& mainList);
    virtual void mailerListSet(Table& mainList);
    virtual void addressListSet(int node, Table& mainList);
    virtual void meiwakuListSet(Table& mainList);
};
