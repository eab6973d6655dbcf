#include "tests/support/local_accounts.h"

#include <QProcess>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

namespace kivotest {

namespace {

std::optional<LocalAccount> Find(const char* name) {
    const passwd* entry = ::getpwnam(name);
    if (!entry) return std::nullopt;
    return LocalAccount{entry->pw_uid, entry->pw_gid, QString::fromLocal8Bit(entry->pw_name)};
}

}  // namespace

std::optional<LocalAccount> TestAccount(const char* name) {
    if (std::optional<LocalAccount> found = Find(name)) return found;
    if (::geteuid() != 0) return std::nullopt;
    // Copies of the tests side by side make it once: useradd refuses a
    // second, and a locked password file.
    const int lock = ::open("/tmp/kivo-test-accounts.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    if (lock < 0 || ::flock(lock, LOCK_EX) != 0) {
        if (lock >= 0) ::close(lock);
        return std::nullopt;
    }
    if (!Find(name)) {
        // By its path: tests may empty PATH for the programs they start.
        QProcess::execute(QStringLiteral("/usr/sbin/useradd"),
                          {QStringLiteral("--system"), QStringLiteral("--no-create-home"), QStringLiteral("--home-dir"),
                           QStringLiteral("/nonexistent"), QStringLiteral("--shell"), QStringLiteral("/usr/sbin/nologin"),
                           QString::fromLocal8Bit(name)});
    }
    ::close(lock);
    return Find(name);
}

void RunAs(QProcess& process, const LocalAccount& account) {
    const uid_t uid = account.uid;
    const gid_t gid = account.gid;
    process.setChildProcessModifier([uid, gid] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0) ::_exit(127);
    });
    process.setWorkingDirectory(QStringLiteral("/"));
}

}  // namespace kivotest
