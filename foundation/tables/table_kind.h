// Table kinds: the small number that gives a table its row layout. Code
// everywhere addresses cells by the column numbers of these layouts.
#pragma once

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

// Cell numbers the table files and row copies rely on.
namespace AcountRow {
constexpr int kUserName = 0;
constexpr int kDomain = 3;
constexpr int kPassword = 4;
constexpr int kMaster = 8;
constexpr int kAcountId = 9;
}
namespace UserRow {
constexpr int kNickName = 0;
constexpr int kUserName = 1;
constexpr int kMasterHost = 3;
constexpr int kPetKind = 5;
constexpr int kSubPetKind = 7;
constexpr int kAcountId = 8;
constexpr int kMailerId = 9;
constexpr int kUserId = 10;
constexpr int kGroupInfo = 14;
constexpr int kMailingList = 16;
constexpr int kHtmlInfo = 19;
}
namespace MailerRow {
constexpr int kNickName = 0;
constexpr int kFolder = 1;
constexpr int kExeName = 2;
constexpr int kMailerType = 3;
constexpr int kMailerId = 4;
constexpr int kPetKind = 5;
constexpr int kPexo = 6;
}
namespace MailRow {
constexpr int kTitle = 0;
constexpr int kDate = 1;
constexpr int kFrom = 2;
constexpr int kTo = 3;
constexpr int kCc = 4;
constexpr int kSize = 6;
constexpr int kPetName = 7;
constexpr int kPetKind = 8;
constexpr int kMessageId = 9;
constexpr int kMailer = 10;
constexpr int kBoundary = 11;
constexpr int kUserInfo = 12;
constexpr int kState = 14;
constexpr int kLastAccess = 15;
constexpr int kMasterAcountId = 16;
constexpr int kPartNumber = 18;
constexpr int kAttachments = 20;
constexpr int kAutoDelete = 21;
constexpr int kAutoHtml = 22;
constexpr int kUidl = 24;
}
namespace MeiwakuRow {
constexpr int kUidl = 7;
}

namespace AllDEF {

// Empties the table (rows and headers), remembers the kind and, for kinds 0 to
// 20, gives it that layout's headers; kinds of 0 or more also get the shared
// mail image lists. A negative kind only empties the table.
void SetTableColumns(TableKind kind, Table& table);

}  // namespace AllDEF
