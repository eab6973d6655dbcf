// A password of the account table that its key did not open at the load
// stays in memory in its protected form, so it is kept on disk as it was:
// it is never a password to send, show or compare, and the family is told.
#pragma once

#include <QString>
#include <QStringList>

class Table;

namespace AcountPassword {

// Whether the cell holds a password its key did not open.
bool Unopened(const QString& cell);
// The addresses of the accounts whose password did not open.
QStringList UnopenedAccounts(const Table& acounts);
// What is wrong with the key file, for a message.
QString KeyProblem();
// For a key refused because others may read it, what makes it private (the
// command with the key's path); "" for any other problem, which a new
// password mends. A password cannot be re-entered while the key is refused.
QString KeyModeMend();
// Whether a new password can be kept protected (the key can be made or read).
bool CanProtect();

}  // namespace AcountPassword
