// Rows that leave their tables during a command over many mails: marked as
// the mails go and taken out in one pass per table (a row erased at a time
// is quadratic in a box of 100,000). Until then each stands where it was, so
// the row numbers found meanwhile stay good. Nothing may run between a mark
// and its taking out (no events served, no question asked): a save would
// name the mail in both boxes. The window is served after the first mail
// and then now and then, the marked rows taken out just before.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

class Table;

class RowDrops {
public:
    void drop(Table& table, int row);
    bool dropped(const Table& table, int row) const;
    // Whether rows of the table wait to be taken out.
    bool pending(const Table& table) const;

    // Takes the marked rows out of every table; how many of them left list
    // (the rows a loop over it has passed: its place moves back by as many).
    int takeOut(const Table& list);

    // A notice for the pop-up notifier, sent at the next serve: the wait
    // for the notifier's answer serves the window.
    void notice(const QStringList& words) { notices_ << words; }
    bool noticesWaiting() const { return !notices_.isEmpty(); }

    // Whether the window is due to be served, handled mails so far.
    bool serveDue(int handled) const;
    // Takes the marked rows out, sends the notices and runs run (the
    // window's events, none when empty); as takeOut.
    int serve(const Table& list, const std::function<void()>& run);

private:
    std::map<Table*, std::vector<bool>, std::less<>> rows_;
    QList<QStringList> notices_;
    QElapsedTimer sinceServed_;
};
