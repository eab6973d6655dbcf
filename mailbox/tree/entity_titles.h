// The ids and captions of the account, user and mail-client nodes.
#pragma once

#include <QString>

class Table;

namespace TreeForm {

// id: ｱｶｳﾝﾄID; title: "ﾆｯｸﾈｰﾑ [address]", or the address alone without a ﾆｯｸﾈｰﾑ.
void MakeAcountTitle(const Table& table, int row, QString& id, QString& title);
// id: ﾕｰｻﾞｰID; title: "ﾆｯｸﾈｰﾑ [ﾕｰｻﾞｰ名]", or ﾕｰｻﾞｰ名 alone (a group: "name []").
void MakeUserTitle(const Table& table, int row, QString& id, QString& title);
// id: MailerID; title: ﾆｯｸﾈｰﾑ.
void MakeMailerTitle(const Table& table, int row, QString& id, QString& title);

}  // namespace TreeForm
