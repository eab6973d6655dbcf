// The cells of an address book row (kind 17, "address.ini").
#pragma once

namespace AddressRow {
constexpr int kNickName = 0;    // "ﾆｯｸﾈｰﾑ"
constexpr int kUserName = 1;    // "ﾕｰｻﾞｰ名": the address
constexpr int kRecvTreeId = 2;  // "受信ﾂﾘｰID"
constexpr int kSendTreeId = 3;  // "送信ﾂﾘｰID"
constexpr int kUserTreeId = 4;  // "ﾕｰｻﾞｰﾂﾘｰID"
constexpr int kPhone = 5;       // "電話番号"
constexpr int kAddress = 6;     // "住所": the postal address
constexpr int kColumns = 7;
}  // namespace AddressRow
