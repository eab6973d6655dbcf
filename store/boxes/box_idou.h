// The one operation that moves a mail between boxes (or erases it): its file
// and its index row go together, and the mailbox window's list and counts
// follow.
#pragma once

namespace ProxyModule {

// Moves the mail of `row` of fromBox into toBox (-1 erases it). -1 when it
// moved; 0 when nothing happened: no such row, a missing file, a row of
// that id already in the target, or a pack, move or index save that failed
// (the row and the file then stay where they were). showProgress 1 opens the
// progress window at the first mail of a run (progressStarted then becomes
// true) and steps it; stampRead -1 stamps the row read now.
//
// Into 圧縮 the file is packed, listed back, and only then removed; into
// 削除 it moves to the 削除 folder. An erased mail's file is deleted only
// once an index without its row is saved: at once, or at the end of an
// EraseBatch.
int MailBoxIdou(bool& progressStarted, int fromBox, int toBox, int row, int showProgress, int stampRead);

}  // namespace ProxyModule

namespace Housekeeping {

// While one lives, erasures wait for the save of their box's index: finish()
// (or the end of the batch) deletes the files of the rows whose box was
// saved since, and puts the other rows back into their tables.
class EraseBatch {
public:
    EraseBatch();
    ~EraseBatch();
    EraseBatch(const EraseBatch&) = delete;
    EraseBatch& operator=(const EraseBatch&) = delete;
    void finish();
};

}  // namespace Housekeeping
