// The mailing-list addresses the composer knows ("MLList.lst", a list file):
// loaded as they are, or rebuilt from the user table's mailing-list rows and
// written back.
#pragma once

#include <QString>

class ListBox;
class Table;

namespace ComposeLists {

// mode -1: adds the own address (column 3) of every user row marked as a
// mailing list (column 16 is 1) that the list does not already begin with,
// then writes the list to listFile; any other mode: adds the entries of
// listFile (a missing file adds nothing).
void MLListLoad(ListBox& mailingList, int mode, const QString& listFile, const Table* users);

}  // namespace ComposeLists
