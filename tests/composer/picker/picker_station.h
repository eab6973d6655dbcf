// The tables a recipient picker reads, written into a test's program folder:
// a small family (two users whose nicknames share "たろ", a mother, a group,
// a row with a wildcard, a mailing list, a book entry and two tree nodes),
// or a large station made up row by row.
#pragma once

#include "composer/picker/send_list_form.h"
#include "tests/support/temp_program_folder.h"

#include <QString>

#include <initializer_list>

namespace pickertest {

struct UserSpec {
    const char* nick;
    const char* address;  // empty: a group
    const char* treeId;
    const char* members;
    const char* mailingList;
};

// The picker's files in the folder.
ComposePicker::PickerFiles FilesIn(const kivotest::TempProgramFolder& folder);

void WriteUsers(const kivotest::TempProgramFolder& folder, std::initializer_list<UserSpec> users);
void WriteFamily(const kivotest::TempProgramFolder& folder);
// users ordinary users, groups of five members each, book address-book rows,
// spread over a few affiliations.
void WriteLargeStation(const kivotest::TempProgramFolder& folder, int users, int groups, int book);

}  // namespace pickertest
