// The cells of a mail-client row (kinds 2 and 11, "mailer.ini"), named by
// their column headers.
#pragma once

namespace MailerRow {
constexpr int kNickName = 0;    // "ﾆｯｸﾈｰﾑ"
constexpr int kFolder = 1;      // "起動Dir"
constexpr int kExeName = 2;     // "実行ﾌｧｲﾙ名"
constexpr int kMailerType = 3;  // "ﾒｲﾗｰﾀｲﾌﾟ": "1" for the PostPet client
constexpr int kMailerId = 4;    // "MailerID"
constexpr int kPetKind = 5;     // "ﾍﾟｯﾄ種別"
constexpr int kPexo = 6;        // "Pexo": started through the pet switcher
constexpr int kColumns = 7;
}  // namespace MailerRow
