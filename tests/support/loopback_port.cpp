#include "tests/support/loopback_port.h"

#include "tests/support/number_claim.h"

#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>

#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kivotest {

namespace {

// The lowest port the system hands out by itself; ours lie below it.
int firstSystemPort() {
    QFile range(QStringLiteral("/proc/sys/net/ipv4/ip_local_port_range"));
    int low = 0;
    if (range.open(QIODevice::ReadOnly)) low = range.readAll().simplified().split(' ').value(0).toInt();
    return low > 12000 ? low : 32768;
}

// Whether a plain bind (no address reuse) to the port succeeds: nothing
// listens there and no closed connection lingers on it.
bool bindable(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(quint16(port));
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

int FreeLoopbackPort() {
    const int top = firstSystemPort();
    const int span = 10000;
    const int start = int(QRandomGenerator::global()->bounded(span));
    for (int i = 0; i < span; ++i) {
        const int port = top - span + (start + i) % span;
        if (ClaimNumber(QStringLiteral("ports"), port) >= 0) {  // held until the process ends
            if (bindable(port)) return port;
            // Someone outside the tests holds it: keep the claim so we skip it next time too.
        }
    }
    return 0;
}

bool LoopbackPortListenedBy(int port, qint64 pid) {
    // Listening sockets on the port: their inode numbers.
    QSet<QByteArray> inodes;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly)) continue;
        file.readLine();  // the heading
        const QByteArray portHex = QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
        for (QByteArray line = file.readLine(); !line.isEmpty(); line = file.readLine()) {
            const QList<QByteArray> f = line.simplified().split(' ');
            // sl local_address rem_address st tx:rx tr:when retrnsmt uid timeout inode
            if (f.size() < 10 || f[3] != "0A") continue;
            if (f[1].mid(f[1].indexOf(':') + 1) == portHex) inodes.insert(f[9]);
        }
    }
    if (inodes.isEmpty()) return false;
    // The process's descriptors: a socket's reads "socket:[inode]".
    const QByteArray fds = "/proc/" + QByteArray::number(pid) + "/fd";
    DIR* dir = ::opendir(fds.constData());
    if (!dir) return false;
    bool found = false;
    while (const dirent* entry = ::readdir(dir)) {
        char target[64];
        const ssize_t n = ::readlink((fds + '/' + entry->d_name).constData(), target, sizeof target);
        const QByteArray link(target, n > 0 ? n : 0);
        if (link.startsWith("socket:[") && inodes.contains(link.mid(8).chopped(1))) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

bool LoopbackPortListenedUnder(int port, qint64 ancestorPid) {
    const QByteArray ours = "KIVO_SETTINGS_DIR=" + qgetenv("KIVO_SETTINGS_DIR");
    // Parent of every process, from the fourth field of /proc/<pid>/stat
    // (after the name in parentheses, which may hold spaces).
    QHash<qint64, qint64> parentOf;
    DIR* proc = ::opendir("/proc");
    if (!proc) return false;
    while (const dirent* entry = ::readdir(proc)) {
        bool number = false;
        const qint64 pid = QByteArray(entry->d_name).toLongLong(&number);
        if (!number) continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1) parentOf.insert(pid, rest[1].toLongLong());
    }
    ::closedir(proc);
    const auto ofThisTest = [&](qint64 pid) {
        qint64 up = pid;
        for (int depth = 0; depth < 16 && up > 1 && up != ancestorPid; ++depth) up = parentOf.value(up, 0);
        if (up == ancestorPid) return true;
        if (ours.size() == int(sizeof "KIVO_SETTINGS_DIR=") - 1) return false;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        return environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(ours);
    };
    for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it)
        if (ofThisTest(it.key()) && LoopbackPortListenedBy(port, it.key())) return true;
    return false;
}

}  // namespace kivotest
