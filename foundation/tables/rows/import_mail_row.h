// The cells of a row of another mail client's mail list (kinds 5 and 8): the
// cells of a mail row, then the place of the mail in that client's files.
#pragma once

#include "foundation/tables/rows/mail_row.h"

namespace ImportMailRow {
constexpr int kIndexName = 25;                 // "ｲﾝﾃﾞｯｸｽ名"
constexpr int kIndexNo = 26;                   // "ｲﾝﾃﾞｯｸｽ№"
constexpr int kMessageName = 27;               // "ﾒｯｾｰｼﾞ名"
constexpr int kMessageNo = 28;                 // "ﾒｯｾｰｼﾞ№"
constexpr int kHeaderStart = 29;               // "ﾍｯﾀﾞｰｽﾀｰﾄ"
constexpr int kHeaderLength = 30;              // "ﾍｯﾀﾞｰ長"
constexpr int kMessageStart = 31;              // "ﾒｯｾｰｼﾞｽﾀｰﾄ"
constexpr int kMessageLength = 32;             // "ﾒｾｰｼﾞ長"
constexpr int kColumns = 33;
static_assert(kIndexName == MailRow::kColumns);
}  // namespace ImportMailRow
