#include "platform/kivo_map.h"

#include "platform/event_wait.h"
#include "platform/kivo_map_folder.h"
#include "platform/kivo_map_frame.h"
#include "platform/kivo_map_outbox.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QtDebug>

#include <deque>
#include <map>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A read asks for at least this much at a time.
constexpr qsizetype kReadChunk = 64 * 1024;
// A connection's buffer left larger than this after a big frame is let go.
constexpr qsizetype kKeptBufferBytes = 1024 * 1024;
// A slot that seems held is tried again this long: it may be only checked.
constexpr int kCheckLockWaitMs = 500;

bool validSlot(int slot) { return slot >= 0 && slot <= kKivoMapMaxSlot; }

struct Waiting {
    int target;
    int sender;
    QByteArray bytes;
};

class SlotHolder;

struct Service {
    std::map<int, SlotHolder*> holders;  // slots held by this process
    std::deque<Waiting> waiting;         // lines not yet taken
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
        // A window that goes without closing its slot must not keep it held.
        connect(window, &QObject::destroyed, this, [this] {
            auto& holders = service().holders;
            if (auto it = holders.find(slot_); it != holders.end() && it->second == this)
                KivoMapClose(slot_);
        });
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
        QByteArray& buffer = it->second.buffer;
        // Straight into the buffer's free end, the whole of a frame whose
        // length is known; a read that comes back short has emptied the
        // socket, so the next read waits for the next wake-up.
        bool closed = false;
        for (;;) {
            const qsizetype have = buffer.size();
            const qsizetype room = std::max<qsizetype>(kReadChunk, qsizetype(KivoMapFrame::missing(buffer, 0)));
            buffer.resize(have + room);
            const ssize_t n = ::read(fd, buffer.data() + have, size_t(room));
            buffer.resize(have + std::max<ssize_t>(n, 0));
            if (n == room) continue;
            if (n > 0) break;
            if (n < 0 && errno == EINTR) continue;
            if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) closed = true;
            break;
        }
        // Take every complete frame before any handler runs: a handler may
        // pump events and come back in here.
        std::vector<KivoMapFrame::Frame> frames;
        bool broken = false;
        qsizetype used = 0;
        while (auto f = KivoMapFrame::take(buffer, used, broken)) frames.push_back(std::move(*f));
        if (used == buffer.size() && buffer.capacity() > kKeptBufferBytes) buffer = QByteArray();
        else buffer.remove(0, used);
        if (broken) qWarning("channel: malformed frame to slot %d, connection dropped", slot_);
        if (closed || broken) {
            dropNotifier(it->second.notifier);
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

int openLock(const QString& folder, int slot, int flags) {
    return ::open(QFile::encodeName(KivoMapFolder::lockPath(folder, slot)).constData(),
                  flags | O_CLOEXEC, 0600);
}

int sendFrame(unsigned char type, int senderSlot, QByteArrayView bytes, int targetSlot) {
    if (!validSlot(senderSlot) || !validSlot(targetSlot) || bytes.isEmpty()) return 0;
    if (bytes.size() > KivoMapFrame::kMaxBytes) return 0;
    const QByteArray header = KivoMapFrame::header(type, senderSlot, bytes.size());
    return KivoMapOutbox::send(KivoMapFolder::current(), targetSlot, header, bytes) ? 1 : 0;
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
        // Events go on meanwhile: this may run on a window thread.
        EventWait::pumpFor(2);
    }
    const QString path = KivoMapFolder::socketPath(folder, slot);
    sockaddr_un addr {};
    const int listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listenFd < 0 || !KivoMapFolder::socketAddress(path, addr)) {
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

int KivoMapDeliveringSlot() { return service().delivering; }

int KivoMapActiveChk(int slot) {
    if (!validSlot(slot)) return 0;
    return KivoMapFolder::slotHeld(KivoMapFolder::current(), slot) ? 1 : 0;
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

void KivoMapStallLimitForTest(int milliseconds) { KivoMapOutbox::setStallLimitMs(milliseconds); }
