// One run of the mailbox window's search, apart from its widgets: the FIND
// button's two states around it, the word into the history, and by target
// the tree (the next node whose label matches, opened), the shown mail's
// text, or the shown list (a step to the next hit, or every hit collected
// for the pop-up notifier). It keeps where each search stands, so FIND and
// F3 go on from the last hit, and the stop the user asks for while a list
// search runs.
#pragma once

#include <QString>

#include <functional>

class FolderTree;
class Table;

struct MailFindCalls {
    // The FIND button idle (true) or searching; the window's events are served.
    std::function<void(bool idle)> findButtonSet;
    // The word goes to the head of the find field's history.
    std::function<void(const QString& text)> historyAdd;
    // A node the tree search opened: its list is filled.
    std::function<void()> nodeListFill;
    // The shown mail's text searched from offset: the offset to go on from.
    std::function<int(const QString& text, int offset)> textFind;
    // A hit of the step search: the row selected and its mail shown.
    std::function<void(int row)> hitShow;
    std::function<void(bool busy)> busyPointer;
    // The window's events, served at each row of a list search.
    std::function<void()> pump;
};

// What a run searches.
struct MailFindScene {
    FolderTree* tree = nullptr;
    Table* list = nullptr;
    // Every hit goes to the pop-up notifier instead of a step to the next
    // (the find-out window is on and the list is a box's).
    bool collect = false;
};

class MailFind {
public:
    explicit MailFind(MailFindCalls calls) : calls_(std::move(calls)) {}

    // One run with the field's text and the chosen target (MailSearch item);
    // backwards: Shift held.
    void FindStart(const QString& text, int item, bool backwards, const MailFindScene& scene);
    // FINDSTOP: the running list search stops at its next row; a new FIND
    // starts without it.
    void StopAsk() { stop_ = true; }
    void StopClear() { stop_ = false; }
    // Esc: stops a running list search, and nothing else.
    void EscPressed() {
        if (listSearching_) stop_ = true;
    }
    // A shown mail row: the list search and the text search go on from it.
    void PositionSet(int row, int offset) {
        listPosition_ = row;
        textPosition_ = offset;
    }
    // A list filled anew: the list search starts before its first row.
    void ListPositionReset() { listPosition_ = 0; }
    int listPosition() const { return listPosition_; }
    bool listSearching() const { return listSearching_; }

private:
    void listSearch(const QString& text, int item, int direction, const MailFindScene& scene);

    MailFindCalls calls_;
    int listPosition_ = 0;
    int treePosition_ = 0;
    int textPosition_ = 0;
    bool stop_ = false;
    bool listSearching_ = false;
};
