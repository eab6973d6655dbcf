#include "platform/kivo_map.h"

#include "platform/kivo_map_folder.h"
#include "platform/kivo_map_frame.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <QPointer>
#include <QSocketNotifier>
#include <QtDebug>

#include <deque>
#include <map>
#include <mutex>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A write that finds the receiver's buffer full waits this long for room.
constexpr int kSendRoomWaitMs = 5000;
// A slot that seems held is tried again this long: it may be only checked.
constexpr int kCheckLockWaitMs = 500;

bool validSlot(int slot) { return slot >= 0 && slot <= kKivoMapMaxSlot; }

bool socketAddress(const QString& path, sockaddr_un& addr) {
    const QByteArray p = QFile::encodeName(path);
    std::memset(&addr, 0, sizeof addr);
    addr.sun_family = AF_UNIX;
    if (p.size() >= qsizetype(sizeof addr.sun_path)) return false;
    std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
    return true;
}

struct Waiting {
    int target;
    int sender;
    QByteArray bytes;
};

class SlotHolder;

struct Service {
    std::map<int, SlotHolder*> holders;  // slots held by this process
    std::deque<Waiting> waiting;         // lines not yet taken
    std::mutex sendMutex;                // guards outgoing
    std::map<QString, int> outgoing;     // socket path -> connected descriptor
    uid_t trusted = ::getuid();
    int delivering = -1;                 // slot whose key-down runs now, -1 none
};

Service& service() {
    static Service s;
    return s;
}

// One held slot: its lock, its listening socket and the connections of the
// programs that send to it.
class SlotHolder : public QObject {
public:
    SlotHolder(int slot, int lockFd, int listenFd, QString socketPath, KivoMapWindow* window)
        : slot_(slot), lockFd_(lockFd), listenFd_(listenFd),
          socketPath_(std::move(socketPath)), window_(window) {
        listenNotifier_ = new QSocketNotifier(listenFd_, QSocketNotifier::Read, this);
        connect(listenNotifier_, &QSocketNotifier::activated, this, [this] { acceptAll(); });
    }
    ~SlotHolder() override { release(); }

    KivoMapWindow* window() const { return window_; }

    // Frees the slot at once; the object itself goes later, since this may
    // run inside one of its own handlers.
    void release() {
        if (released_) return;
        released_ = true;
        for (auto& [fd, conn] : conns_) {
            dropNotifier(conn.notifier);
            ::close(fd);
        }
        conns_.clear();
        dropNotifier(listenNotifier_);
        ::close(listenFd_);
        ::unlink(QFile::encodeName(socketPath_).constData());
        ::close(lockFd_);  // ends the flock
    }

    // Reads what waits on every connection into its buffer without handing
    // anything to the window; the frames are delivered from the event loop.
    // A sender that waits for room calls this, so that two programs sending
    // to each other (or a program to itself) never block each other.
    void bufferInbound(std::vector<pollfd>& fds) {
        if (released_) return;
        acceptAll();
        fds.push_back({listenFd_, POLLIN, 0});
        for (auto& [fd, conn] : conns_) {
            char chunk[65536];
            bool got = false;
            ssize_t n;
            while ((n = ::read(fd, chunk, sizeof chunk)) > 0) {
                conn.buffer.append(chunk, n);
                got = true;
            }
            if (got || n == 0) {
                const int which = fd;
                QMetaObject::invokeMethod(this, [this, which] { readFrom(which); },
                                          Qt::QueuedConnection);
            }
            if (n != 0) fds.push_back({fd, POLLIN, 0});
        }
    }

private:
    struct Connection {
        QSocketNotifier* notifier = nullptr;
        QByteArray buffer;
    };

    static void dropNotifier(QSocketNotifier* n) {
        if (!n) return;
        n->setEnabled(false);
        n->deleteLater();
    }

    void acceptAll() {
        for (;;) {
            const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd < 0) return;
            ucred cred {};
            socklen_t len = sizeof cred;
            if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 ||
                cred.uid != service().trusted) {
                qWarning("channel: connection to slot %d from user %d dropped", slot_,
                         int(cred.uid));
                ::close(fd);
                continue;
            }
            auto* n = new QSocketNotifier(fd, QSocketNotifier::Read, this);
            connect(n, &QSocketNotifier::activated, this, [this, fd] { readFrom(fd); });
            conns_[fd].notifier = n;
        }
    }

    void readFrom(int fd) {
        auto it = conns_.find(fd);
        if (it == conns_.end()) return;
        Connection& conn = it->second;
        bool closed = false;
        char chunk[65536];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n > 0) {
                conn.buffer.append(chunk, n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) closed = true;
            break;
        }
        // Take every complete frame before any handler runs: a handler may
        // pump events and come back in here.
        std::vector<KivoMapFrame::Frame> frames;
        bool broken = false;
        while (auto f = KivoMapFrame::take(conn.buffer, broken)) frames.push_back(std::move(*f));
        if (broken) qWarning("channel: malformed frame to slot %d, connection dropped", slot_);
        if (closed || broken) {
            dropNotifier(conn.notifier);
            ::close(fd);
            conns_.erase(it);
        }
        deliver(frames);
    }

    void deliver(std::vector<KivoMapFrame::Frame>& frames) {
        if (released_ || !window_) return;
        // Every line waits before the first key-down: a handler that pumps
        // events may see later frames arrive, and each key-down takes the
        // oldest line of its sender, so lines are taken in the order sent.
        // A sender outside the slots would later index the receivers' tables.
        std::erase_if(frames, [this](const KivoMapFrame::Frame& f) {
            if (validSlot(f.sender)) return false;
            qWarning("channel: frame to slot %d from no slot (%d) dropped", slot_, f.sender);
            return true;
        });
        for (const auto& f : frames)
            if (f.type == KivoMapFrame::Line && !f.bytes.isEmpty())
                service().waiting.push_back({slot_, f.sender, f.bytes});
        QPointer<SlotHolder> self(this);
        for (auto& f : frames) {
            if (!self || released_ || !window_) return;
            if (f.type == KivoMapFrame::Line) {
                if (f.bytes.isEmpty()) continue;
                // A process holding several slots: the key-down takes a line
                // sent to this slot, not one of the same sender to another.
                Service& s = service();
                const int outer = s.delivering;
                s.delivering = slot_;
                emit window_->keyDown(f.sender);
                s.delivering = outer;
            } else if (f.type == KivoMapFrame::Log) {
                emit window_->logArrived(f.sender, f.bytes);
            }
        }
    }

    int slot_;
    int lockFd_;
    int listenFd_;
    QString socketPath_;
    QPointer<KivoMapWindow> window_;
    QSocketNotifier* listenNotifier_ = nullptr;
    std::map<int, Connection> conns_;
    bool released_ = false;
};

bool onServiceThread() {
    return QCoreApplication::instance() &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Waits until fd can take more bytes, meanwhile reading our own incoming
// connections. False when no room came within the wait.
bool waitForRoom(int fd) {
    QDeadlineTimer deadline(kSendRoomWaitMs);
    while (!deadline.hasExpired()) {
        std::vector<pollfd> fds{{fd, POLLOUT, 0}};
        if (onServiceThread())
            for (auto& [slot, holder] : service().holders) holder->bufferInbound(fds);
        const int n = ::poll(fds.data(), nfds_t(fds.size()), int(std::max<qint64>(1, deadline.remainingTime())));
        if (n < 0 && errno != EINTR) return false;
        if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return false;
        if (fds[0].revents & POLLOUT) return true;
    }
    return false;
}

int openLock(const QString& folder, int slot, int flags) {
    return ::open(QFile::encodeName(KivoMapFolder::lockPath(folder, slot)).constData(),
                  flags | O_CLOEXEC, 0600);
}

int connectTo(const QString& path) {
    sockaddr_un addr {};
    if (!socketAddress(path, addr)) return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    return fd;
}

// Writes the whole frame. Returns the bytes written before a failure, or -1
// when all went.
qint64 writeFrame(int fd, const QByteArray& header, QByteArrayView bytes) {
    const qint64 total = header.size() + bytes.size();
    qint64 done = 0;
    while (done < total) {
        iovec iov[2];
        int count = 0;
        if (done < header.size()) {
            iov[count++] = {const_cast<char*>(header.constData()) + done, size_t(header.size() - done)};
            iov[count++] = {const_cast<char*>(bytes.data()), size_t(bytes.size())};
        } else {
            const qint64 off = done - header.size();
            iov[count++] = {const_cast<char*>(bytes.data()) + off, size_t(bytes.size() - off)};
        }
        msghdr msg {};
        msg.msg_iov = iov;
        msg.msg_iovlen = size_t(count);
        const ssize_t n = ::sendmsg(fd, &msg, MSG_NOSIGNAL);
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitForRoom(fd)) continue;
        return done;
    }
    return -1;
}

int sendFrame(unsigned char type, int senderSlot, QByteArrayView bytes, int targetSlot) {
    if (!validSlot(senderSlot) || !validSlot(targetSlot) || bytes.isEmpty()) return 0;
    if (bytes.size() > KivoMapFrame::kMaxBytes) return 0;
    const QString folder = KivoMapFolder::current();
    const QString path = KivoMapFolder::socketPath(folder, targetSlot);
    const QByteArray header = KivoMapFrame::header(type, senderSlot, bytes.size());

    Service& s = service();
    std::lock_guard<std::mutex> guard(s.sendMutex);
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto it = s.outgoing.find(path);
        const bool cached = it != s.outgoing.end();
        int fd = cached ? it->second : -1;
        if (!cached) {
            if (KivoMapFolder::ensure() != folder) return 0;
            fd = connectTo(path);
            if (fd < 0) return 0;
            s.outgoing[path] = fd;
        }
        const qint64 written = writeFrame(fd, header, bytes);
        if (written < 0) return 1;
        ::close(fd);
        s.outgoing.erase(path);
        // A connection to a holder that has gone fails before any byte; try
        // a fresh one once. Half a frame is not sent again.
        if (written > 0 || !cached) return 0;
    }
    return 0;
}

}  // namespace

int KivoMapCreate() { return KivoMapFolder::ensure().isEmpty() ? 0 : 1; }

int KivoMapUseSet(int slot, KivoMapWindow* window) {
    if (!validSlot(slot) || !window) return 0;
    Service& s = service();
    if (auto it = s.holders.find(slot); it != s.holders.end())
        return it->second->window() == window ? 1 : 0;
    const QString folder = KivoMapFolder::ensure();
    if (folder.isEmpty()) return 0;
    const int lockFd = openLock(folder, slot, O_RDWR | O_CREAT);
    if (lockFd < 0) return 0;
    // A slot check holds a shared lock for a moment (longer when its process
    // is held up on a busy machine); only a holder keeps it.
    const QDeadlineTimer lockDeadline(kCheckLockWaitMs);
    while (::flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK || lockDeadline.hasExpired()) {
            ::close(lockFd);
            return 0;
        }
        ::usleep(2000);
    }
    const QString path = KivoMapFolder::socketPath(folder, slot);
    sockaddr_un addr {};
    const int listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listenFd < 0 || !socketAddress(path, addr)) {
        if (listenFd >= 0) ::close(listenFd);
        ::close(lockFd);
        return 0;
    }
    // A socket left by a holder that was killed is ours to replace: we hold the lock.
    ::unlink(QFile::encodeName(path).constData());
    if (::bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd, 64) != 0) {
        ::close(listenFd);
        ::close(lockFd);
        return 0;
    }
    s.holders[slot] = new SlotHolder(slot, lockFd, listenFd, path, window);
    return 1;
}

int KivoMapDataSet(int senderSlot, QByteArrayView bytes, int targetSlot) {
    return sendFrame(KivoMapFrame::Line, senderSlot, bytes, targetSlot);
}

int KivoMapLogSet(int senderSlot, QByteArrayView bytes, int targetSlot) {
    return sendFrame(KivoMapFrame::Log, senderSlot, bytes, targetSlot);
}

int KivoMapDataGet(int keyCode, int* senderSlot, char* buffer) {
    Service& s = service();
    auto& waiting = s.waiting;
    for (auto it = waiting.begin(); it != waiting.end(); ++it) {
        if (it->sender != keyCode) continue;
        if (s.delivering >= 0 && it->target != s.delivering) continue;
        const int size = int(it->bytes.size());
        if (!buffer) return size;
        std::memcpy(buffer, it->bytes.constData(), size_t(size));
        if (senderSlot) *senderSlot = it->sender;
        waiting.erase(it);
        return size;
    }
    return 0;
}

int KivoMapActiveChk(int slot) {
    if (!validSlot(slot)) return 0;
    const int fd = openLock(KivoMapFolder::current(), slot, O_RDONLY);
    if (fd < 0) return 0;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held ? 1 : 0;
}

int KivoMapClose(int slot) {
    Service& s = service();
    auto it = s.holders.find(slot);
    if (it == s.holders.end()) return 0;
    SlotHolder* holder = it->second;
    s.holders.erase(it);
    holder->release();
    holder->deleteLater();
    std::erase_if(s.waiting, [slot](const Waiting& w) { return w.target == slot; });
    return 1;
}

void KivoMapTrustUidForTest(uid_t uid) { service().trusted = uid; }
