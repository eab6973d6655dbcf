// The cells of a mail's index row (MailRow) that registration and the
// PostPet reply read and write.
#pragma once

#include "foundation/tables/table_kind.h"

namespace MailCol {
constexpr int kTitle = 0;
constexpr int kDate = 1;
constexpr int kFrom = 2;
constexpr int kTo = 3;
constexpr int kCc = 4;
constexpr int kReplyTo = 5;
constexpr int kSize = MailRow::kSize;
constexpr int kPetName = 7;
constexpr int kPetKind = 8;
constexpr int kMessageId = MailRow::kMessageId;
constexpr int kXMailer = 10;
constexpr int kBoundary = 11;
constexpr int kState = MailRow::kState;
constexpr int kLastAccess = 15;
constexpr int kMasterAccount = 16;
constexpr int kPartId = 17;
constexpr int kPartNumber = 18;
constexpr int kPartTotal = 19;
constexpr int kMultipart = 20;
constexpr int kOriginalBox = 23;
}  // namespace MailCol

// MailBox numbers of the boxes registration names.
namespace MailBoxNo {
constexpr int kReceive = 0;
constexpr int kReceived = 1;
constexpr int kSend = 2;
constexpr int kSent = 3;
constexpr int kPacked = 4;
constexpr int kMemo = 6;
constexpr int kNone = 7;  // also the last mail box + 1
constexpr int kAccounts = 7;
constexpr int kSpam = 11;
}  // namespace MailBoxNo
