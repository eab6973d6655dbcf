// Other local accounts of this computer for the tests that run a client as
// "another program on this machine": the account is made on first use (a
// system account without home or login) when the tests run as root.
#pragma once

#include <QString>

#include <optional>

#include <sys/types.h>

class QProcess;

namespace kivotest {

struct LocalAccount {
    uid_t uid = 0;
    gid_t gid = 0;
    QString name;
};

// The account of that name, made when missing (root only; concurrent tests
// make it once); none when it neither exists nor can be made.
std::optional<LocalAccount> TestAccount(const char* name);

// Makes the process (before its start) run as the account: no extra groups,
// its group and user, in "/" (the account may not read the test's folders).
void RunAs(QProcess& process, const LocalAccount& account);

}  // namespace kivotest
