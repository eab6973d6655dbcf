// What the mailbox window's frame asks of its widgets: the place and size,
// the tree, the lists and the bars. The widget window implements it; tests
// script it. The store's side of the window (tree, shown list, caption,
// status text, questions) comes with it as a TreeWindow whose loaded() the
// frame answers itself.
#pragma once

#include "mailbox/frame/tree_form_settings.h"
#include "store/tree/tree_window.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class TreeFormView : public IdleTreeWindow {
public:
    // The window place and size from the settings, and back.
    virtual void placeLoad() {}
    virtual void placeSave() {}
    // The client area and the tool bar's height, in twips.
    virtual QSizeF clientSize() const { return {}; }
    virtual double toolbarHeight() const { return 0; }
    // Puts the splitters at (x, y) and lays the panes out.
    virtual void splittersPlace(double, double) {}
    // Where the splitters are now (x, y).
    virtual QPointF splitterPosition() const { return {}; }
    // Builds the tool bar (once per load).
    virtual void toolbarBuild() {}
    // Builds the folder tree (with the settings just read).
    virtual void treeBuild() {}
    // The bars, the view menu's checks and the search history.
    virtual void barsShow(bool, bool) {}
    virtual void findHistorySet(const QStringList&) {}
    virtual QStringList findHistory() const { return {}; }
    // The main list's view mode (0 large icons, 1 list, 2 report), and its
    // tool-bar button pressed.
    virtual void listViewModeSet(int) {}
    virtual int listViewMode() const { return 2; }
    virtual void viewButtonPress(int) {}
    // Selects 受信 and fills its list.
    virtual void receiveOpen() {}
    // Calls the form's QueuedListFill from the event loop after delayMs.
    virtual void listFillQueue(int /*delayMs*/) {}
    // Fills the list of the selected node again.
    virtual void openListRefill() {}
    virtual void windowHide() {}
    // Ends a pending drag of the main list or, when none, of the tree.
    virtual void dragModeReset() {}
    virtual bool windowVisible() const { return false; }
    // The window is the one in front of the desktop (TreeForm::IsForeground).
    virtual bool isForeground() const { return false; }
};
