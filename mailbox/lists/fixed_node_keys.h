// The keys of the fixed nodes the lists dispatch on.
#pragma once

namespace FixedKeys {
// Each key is a null-terminated UTF-16 array, and inline lets all files that include the header
// share one object. Compare keys whole: the letters in front don't identify a node, as TH- begins
// the receive, send and by-account keys alike.
inline constexpr char16_t kRoot[] = u"TR-0001";
inline constexpr char16_t kMail[] = u"TR-0002";
inline constexpr char16_t kReceive[] = u"TH-0003";
inline constexpr char16_t kSend[] = u"TH-0004";
inline constexpr char16_t kReceived[] = u"TH-0005";
inline constexpr char16_t kSent[] = u"TH-0006";
inline constexpr char16_t kMeiwaku[] = u"TW-0007";
inline constexpr char16_t kReceivedRange[] = u"TH-0008";
inline constexpr char16_t kSentRange[] = u"TH-0009";
inline constexpr char16_t kUntreated[] = u"TN-0010";
inline constexpr char16_t kPacked[] = u"TA-0011";
inline constexpr char16_t kDeleted[] = u"TZ-0012";
inline constexpr char16_t kMemo[] = u"TO-0013";
inline constexpr char16_t kSaveFolder[] = u"TD-0014";
inline constexpr char16_t kOther[] = u"TH-0015";
inline constexpr char16_t kByAcount[] = u"TH-0016";
inline constexpr char16_t kByUser[] = u"TH-0017";
inline constexpr char16_t kByMailer[] = u"TH-0018";
inline constexpr char16_t kOutMail[] = u"TT-0019";
inline constexpr char16_t kSettings[] = u"TS-0020";
inline constexpr char16_t kAcountSettings[] = u"TI-0021";
inline constexpr char16_t kAddressBook[] = u"TB-0022";
// Shares TU- with the group settings key, so only the digits tell the two apart. The numbering
// jumps from 0022 to 0025 here, so a key can't be found by counting on.
inline constexpr char16_t kUserSettings[] = u"TU-0025";
inline constexpr char16_t kGroupSettings[] = u"TU-0026";
inline constexpr char16_t kMailerSettings[] = u"TE-0027";
}  // namespace FixedKeys
