// A list of texts with an item number each: the data of a list box, kept
// without a widget (spam patterns, mailing-list addresses). Indexes from 0.
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

class ListBox {
public:
    struct Entry {
        QString text;
        std::int32_t itemData = 0;
    };

    int count() const { return static_cast<int>(entries_.size()); }
    // Adds at the end; returns the new entry's index.
    int addItem(const QString& text, std::int32_t itemData = 0);
    void clear() { entries_.clear(); }
    QString text(int index) const;
    std::int32_t itemData(int index) const;
    // The first entry, from the top, that begins with text (letter case
    // ignored); -1 when none.
    int findPrefix(const QString& text) const;

private:
    QList<Entry> entries_;
};

namespace AllDEF {

// List files: one entry a line, "text","number" (a double quote inside the
// text written as an apostrophe), CP932, CR LF. Both take the table busy flag.
// Save writes the file anew; false when it could not be written (told as a
// failed table save is: once, with its cause).
bool ListBoxFileSave(const ListBox& listBox, const QString& path);
// Appends the entries of the file (the list is not cleared first); a missing
// file changes nothing.
void ListBoxFileLoad(ListBox& listBox, const QString& path);

// The entries of a list file's bytes in file order, each handed to take: the
// text between a line's first pair of double quotes (a line without one is
// skipped), the number between its second pair (0 when none or no number).
// One pass over the bytes; only the cells are decoded.
using ListFileEntryTake = std::function<void(QString text, std::int32_t itemData)>;
void ListFileEntries(QByteArrayView bytes, const ListFileEntryTake& take);
// The same for a file, with the busy flag; false when missing or unreadable.
bool ListFileRead(const QString& path, const ListFileEntryTake& take);

}  // namespace AllDEF
