// A move's copies into its target box, saved as lines appended to the box's
// index instead of a rewrite of the whole file: only when the table had no
// unsaved change as the move began, nothing but the move changed it since
// (its copies stand at its end, in the order made) and the file is as it was.
#pragma once

#include "platform/file_state.h"

#include <QStringList>

#include <functional>
#include <optional>

class Table;

class MoveAppends {
public:
    // The target box as the move begins; a box below 0 takes no appends.
    void begin(int box);
    // The move changed more than appended rows (a row filed anew, a
    // registration): the file is saved whole.
    void notOnlyAppends() { usable_ = false; }

    // Around each copy the move appends: whether the table's other holders
    // could run meanwhile (the busy flag's wait lets them), then its id.
    bool alone() const;
    void copied(bool alone, const QString& id);

    // Runs other work (the window's events): a change anyone makes to the
    // target meanwhile marks it changed, which shows here.
    void pump(const std::function<void()>& run);

    // Whether the move's copies may go to the end of box's index file.
    bool appendable(int box) const;
    // Appends them; false when they could not be (the file must then be
    // saved whole).
    bool append(int box) const;

private:
    int box_ = -1;
    bool usable_ = false;
    int rowsBefore_ = 0;
    QStringList copies_;
    std::optional<FileState> file_;
};
