// The box check record ("boxcheck.dat" in the program folder): for each mail
// box last known whole, the state its folder and index file were in then and
// the rows the index held. A box whose folder and index still stand as
// recorded is whole without a look at its files: the start's damage check
// passes it and the tree counts its rows from the record. Any difference, a
// box left out, or a record that cannot be read sends the box to the full
// check. The record holds numbers only (box numbers, file states, counts).
//
// A box is recorded only as a check found it whole: the start's check (or
// the record it found standing) vouches for a box that nothing changed
// since; at the clean end every other box is checked from its files first.
#pragma once

#include "platform/file_state.h"
#include "platform/write_result.h"

#include <QString>

#include <optional>

namespace BoxCheckRecord {

// The record's file.
QString FileName();

struct BoxState {
    FileState folder;
    FileState index;
    bool sameFiles(const BoxState& o) const { return folder == o.folder && index == o.index; }
    bool operator==(const BoxState& o) const { return sameFiles(o); }
};

// The box's folder and index file as they stand now; none when either
// cannot be looked at (a missing index file too).
std::optional<BoxState> StateNow(int box);

// The rows of the box when its folder and index file stand as the record
// says (this run then knows the box whole, as its check had found it);
// none when they do not, or the record does not hold the box.
std::optional<int> UnchangedRows(int box);
// The rows recorded for the index file at path when it stands in state.
std::optional<int> RecordedRows(const QString& path, const FileState& state);

// This run's check found the box whole in state, holding rows (a state of
// the last moments is not kept: the end checks the box again).
void CheckedWhole(int box, const BoxState& state, int rows);
// The start of a run: nothing is known of this run's boxes.
void RunReset();

// The clean end: records each box this run's check found whole and still in
// the state it found, and each other box a check of its files finds whole
// now. False, with the errno, when the record could not be written (the
// next start then checks every box).
WriteResult Write();

}  // namespace BoxCheckRecord
