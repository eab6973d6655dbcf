// Which account a local mail client logs in as: USER/PASS and APOP checked
// against the account table.
#pragma once

#include <QString>

class Table;

namespace LocalLogin {

// The first account row whose ﾕｰｻﾞｰ名, else whose ｱｶｳﾝﾄ名, equals the user
// (case ignored) and whose password equals the given one exactly; 0 when
// none. An account with an empty password never matches.
int UserPassRow(const Table& accounts, const QString& user, const QString& password);

// The first account row whose ﾕｰｻﾞｰ名 equals the user (case ignored) and for
// which MD5(stamp + password) equals the client's digest (hex case ignored);
// 0 when none. An account with an empty password never matches.
int ApopRow(const Table& accounts, const QString& user, const QString& stamp, const QString& digest);

}  // namespace LocalLogin
