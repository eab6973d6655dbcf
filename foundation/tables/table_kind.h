// Table kinds: the small number that gives a table its row layout. Code
// everywhere addresses cells by the column numbers of these layouts, each
// named once in its header under foundation/tables/rows/ (the four layouts of
// the shared tables come with this header).
#pragma once

#include "foundation/tables/rows/acount_row.h"
#include "foundation/tables/rows/mail_row.h"
#include "foundation/tables/rows/mailer_row.h"
#include "foundation/tables/rows/user_row.h"

#include <cstdint>

class Table;

using TableKind = std::int16_t;

namespace TableKinds {
constexpr TableKind kAcount = 0;
constexpr TableKind kUser = 1;
constexpr TableKind kMailer = 2;
constexpr TableKind kMail = 3;
constexpr TableKind kImportFolder = 4;
constexpr TableKind kImportMailOwn = 5;
constexpr TableKind kMailOwn = 6;
constexpr TableKind kMailView = 7;
constexpr TableKind kImportMail = 8;
constexpr TableKind kAcountView = 9;
constexpr TableKind kUserView = 10;
constexpr TableKind kMailerView = 11;
constexpr TableKind kTreeNode = 12;
constexpr TableKind kMailPart = 13;
constexpr TableKind kFace = 14;
constexpr TableKind kWav = 15;
constexpr TableKind kMeiwaku = 16;
constexpr TableKind kAddress = 17;
constexpr TableKind kPexo = 18;
constexpr TableKind kSavedMail = 19;
constexpr TableKind kPetKind = 20;
}  // namespace TableKinds

namespace AllDEF {

// Empties the table (rows and headers), remembers the kind and, for kinds 0 to
// 20, gives it that layout's headers; kinds of 0 or more also get the shared
// mail image lists. A negative kind only empties the table.
void SetTableColumns(TableKind kind, Table& table);

}  // namespace AllDEF
