// What every row of an import list gets from the mail it stands for, for the
// PostPet and the Outlook Express readers alike.
#pragma once

#include <QString>

class Table;

namespace ImportRow {

// Fills the mail columns of the row from the header text (its message id
// is the MD5 of that text), gives it the plain text picture and leaves it
// unselected.
void MailColumnsSet(Table& list, int row, const QString& headerText);

}  // namespace ImportRow
