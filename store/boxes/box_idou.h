// The one operation that moves a mail between boxes (or erases it): its file
// and its index row go together, and the mailbox window's list and counts
// follow.
#pragma once

namespace BoxMoves {

// What the move of one mail came to. Only Moved changed anything: after any
// other outcome the row and the file stay where they were.
enum class BoxMove {
    Moved,         // the row and the file are in the target (or erased)
    Refused,       // no such box, the target is the source, or an archive
                   // (.lzh) asked to go elsewhere than 圧縮 or 削除
    NoRow,         // no such row, or its id names no mail file
    FileMissing,   // the mail's file is not in its box's folder
    AlreadyThere,  // the target holds a row of that id or a file of its name
    FileFailed,    // the pack or the file's move failed
    IndexFailed,   // the index without the erased row could not be saved
};

// Moves the mail of `row` of fromBox into toBox (-1 erases it).
// showProgress 1 opens the progress window at the first mail of a run
// (progressStarted then becomes true) and steps it; stampRead -1 stamps the
// row read now. cause, when given, gets the errno of a FileFailed move of
// the file (EEXIST for AlreadyThere), 0 otherwise.
BoxMove MailBoxIdou(bool& progressStarted, int fromBox, int toBox, int row, int showProgress, int stampRead,
                    int* cause = nullptr);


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

}  // namespace BoxMoves
