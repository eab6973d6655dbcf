// What opening a node needs from the rest of the mailbox window: the panes,
// menus, captions and progress, and the settings lists. The frame gives the
// real ones; a list without a window does nothing.
#pragma once

#include <QString>

class Table;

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
    // Lays the list menu out for the open node.
    virtual void listMenuSet() {}
    // The search's item list from the main list's columns.
    virtual void searchItemsRebuild() {}
    // The chart menu's fixed-range entry for the open node.
    virtual void chartRangeSet() {}
    virtual void progressStart(int /*steps*/, const QString& /*caption*/) {}
    virtual void progressStep() {}
    virtual void progressEnd() {}
};

// The settings lists' fillers the node lists call for a settings node (the
// window's are StationSettingsLists, on its folder tree). subList is the
// account list's sub list.
class SettingsListFillers {
public:
    virtual ~SettingsListFillers() = default;
    virtual void acountListSet(const QString& nodeKey, Table& mainList, Table& subList) = 0;
    virtual void userListSet(int node, Table& mainList) = 0;
    virtual void groupListSet(Table& mainList) = 0;
    virtual void mailerListSet(Table& mainList) = 0;
    virtual void addressListSet(int node, Table& mainList) = 0;
    virtual void meiwakuListSet(Table& mainList) = 0;
};
