#include "tests/support/loopback_port.h"

#include "tests/support/number_claim.h"

#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>

#include <arpa/inet.h>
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

// Whether a plain bind (no address reuse) to the port succeeds on each
// loopback address: nothing listens there and no closed connection lingers
// on it. A computer without IPv6 has 127.0.0.1 alone.
bool bindable(int port) {
    for (const char* address : {"127.0.0.1", "::1"}) {
        sockaddr_storage at{};
        const socklen_t length = SocketAddress(address, port, at);
        const int fd = ::socket(at.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0 && at.ss_family == AF_INET6 && errno == EAFNOSUPPORT) continue;
        if (fd < 0) return false;
        const int one = 1;
        if (at.ss_family == AF_INET6) ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one);
        const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&at), length) == 0;
        const int error = errno;
        ::close(fd);
        if (!ok && !(at.ss_family == AF_INET6 && error == EADDRNOTAVAIL)) return false;
    }
    return true;
}

}  // namespace

socklen_t SocketAddress(const char* address, int port, sockaddr_storage& at) {
    at = {};
    auto& v4 = reinterpret_cast<sockaddr_in&>(at);
    auto& v6 = reinterpret_cast<sockaddr_in6&>(at);
    if (::inet_pton(AF_INET, address, &v4.sin_addr) == 1) {
        v4.sin_family = AF_INET;
        v4.sin_port = htons(quint16(port));
        return sizeof v4;
    }
    if (::inet_pton(AF_INET6, address, &v6.sin6_addr) == 1) {
        v6.sin6_family = AF_INET6;
        v6.sin6_port = htons(quint16(port));
        return sizeof v6;
    }
    return 0;
}

bool HasIpv6Loopback() {
    sockaddr_storage at{};
    const socklen_t length = SocketAddress("::1", 0, at);
    const int fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool has = fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&at), length) == 0;
    if (fd >= 0) ::close(fd);
    return has;
}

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
    // The local addresses a client of 127.0.0.1 reaches, as the tables print
    // them: the address itself and every address; in IPv6, the mapped form
    // and every address.
    const QByteArray portHex = ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
    const struct {
        const char* path;
        QByteArray addresses[2];
    } tables[] = {{"/proc/net/tcp", {"0100007F" + portHex, "00000000" + portHex}},
                  {"/proc/net/tcp6",
                   {"0000000000000000FFFF00000100007F" + portHex, QByteArray(32, '0') + portHex}}};
    QSet<QByteArray> inodes;
    for (const auto& table : tables) {
        QFile file(QString::fromLatin1(table.path));
        if (!file.open(QIODevice::ReadOnly)) continue;
        file.readLine();  // the heading
        for (QByteArray line = file.readLine(); !line.isEmpty(); line = file.readLine()) {
            const QList<QByteArray> f = line.simplified().split(' ');
            // sl local_address rem_address st tx:rx tr:when retrnsmt uid timeout inode
            if (f.size() < 10 || f[3] != "0A") continue;
            if (f[1] == table.addresses[0] || f[1] == table.addresses[1]) inodes.insert(f[9]);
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
