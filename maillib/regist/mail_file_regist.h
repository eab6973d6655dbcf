// Registration of a mail file into one of the station's mail boxes: the
// header completed (Date, Message-Id), the mail stored under its MSID (in an
// archive in the packed box), its index row added to the box table.
#pragma once

#include "maillib/regist/mail_regist_record.h"

#include <QString>

#include <cstdint>

class Table;

namespace MailModule {

// table: the box's index table; box: MailBox 0 to 6; path: the mail file
// (plain, or an ".lzh" whose first member is the mail), or "" to take
// record.HeaderText as the mail. stampAccess -1 writes the present time as
// last access; copyMode -1 stores a completed copy and leaves the source,
// 0 moves the source in; saveIndex -1 appends the row to the index file at
// once. promptTitle: when not empty (and copyMode not 0) the user is asked
// and told, each message beginning with it; answer carries the user's last
// answer (5: register everything without asking). A mail without a sender
// is refused, except in the memo box (a draft). -1 when registered, else 0.
int MailFileRegist(Table& table, int box, MailRegistRecord& record, const QString& path, std::int16_t stampAccess,
                   std::int16_t copyMode, std::int16_t saveIndex, const QString& promptTitle, std::int32_t& answer);

// The box's name in messages ("受信" ... "メモ帳", "その他").
QString MailBoxName(int box);

}  // namespace MailModule
