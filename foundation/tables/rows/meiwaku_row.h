// The cells of a row of mail held on a provider's server (kind 16, the
// 迷惑 box's "MeiwakuMail.inf").
#pragma once

namespace MeiwakuRow {
constexpr int kState = 0;     // "状態": "保留中", "削除待" or "取込待"
constexpr int kTitle = 1;     // "ﾀｲﾄﾙ"
constexpr int kFrom = 2;      // "差出人"
constexpr int kSize = 3;      // "ｻｲｽﾞ"
constexpr int kDate = 4;      // "日付"
constexpr int kDomain = 5;    // "ﾄﾞﾒｲﾝ名": of the account whose server holds it
constexpr int kMasterId = 6;  // "ﾏｽﾀｰID": the mail's MSID
constexpr int kUidl = 7;      // "UIDL"
constexpr int kColumns = 8;
}  // namespace MeiwakuRow
