/*
 * Checks a mail client's login against the account table, by plain password or by APOP digest, and
 * gives the matching row, counted from 1 so that 0 can mean none.
 */
#include "proxy/local_servers/local_login.h"

#include "entities/accounts/acount_password.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/text/md5.h"
#include "platform/cp932.h"

namespace LocalLogin {

namespace {


bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A password is a secret, not a name: it must match to the letter, and an
// empty one, or one its key did not open, opens nothing.
bool usable(const QString& stored) { return !stored.isEmpty() && !AcountPassword::Unopened(stored); }
bool samePassword(const QString& stored, const QString& given) { return usable(stored) && stored == given; }

// Name and password are tested together, so when two accounts share a name, a wrong password on
// the first still lets the second match.
int findByName(const Table& accounts, int nameCell, const QString& user, const QString& password) {
    for (int row = 1; row <= accounts.rowCount(); ++row) {
        if (sameName(accounts.cell(row, nameCell), user) &&
            samePassword(accounts.cell(row, AcountRow::kPassword), password))
            return row;
    }
    return 0;
}

}  // namespace

int UserPassRow(const Table& accounts, const QString& user, const QString& password) {
    if (const int row = findByName(accounts, AcountRow::kUserName, user, password)) return row;
    // Reached only when no user name matched with this password, so a user-name match wins even
    // over an earlier row's account name.
    return findByName(accounts, AcountRow::kAcountName, user, password);
}

int ApopRow(const Table& accounts, const QString& user, const QString& stamp, const QString& digest) {
    for (int row = 1; row <= accounts.rowCount(); ++row) {
        if (!sameName(accounts.cell(row, AcountRow::kUserName), user)) continue;
        const QString password = accounts.cell(row, AcountRow::kPassword);
        // Without this skip, an empty password would leave the digest as MD5 of the stamp alone,
        // computable without any secret.
        if (!usable(password)) continue;
        // The client must have hashed the same CP932 bytes, stamp first.
        if (MD5::DigestHexOfBytes(Cp932::encode(stamp + password)).compare(digest, Qt::CaseInsensitive) == 0) return row;
    }
    return 0;
}

}  // namespace LocalLogin
