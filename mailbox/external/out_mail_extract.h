// A mail of another client's mailbox written out as a mail file of ours, so
// that the viewer, the composer and the boxes can take it.
#pragma once

#include <QString>

class Table;

namespace OutMailExtract {

// Writes the mail of an external list row (node kind 4 Outlook Express, any
// other PostPet) as folder + its MSID. With duplicateTest -1, a mail already
// filed in one of the boxes 0 to 6 is not written: foundBox becomes that box
// and the result is "". "" too when the row's MSID cannot name a file or the
// other client's file cannot be read.
QString Extract(int kind, const Table& list, int row, const QString& folder, int duplicateTest, int& foundBox);

}  // namespace OutMailExtract
