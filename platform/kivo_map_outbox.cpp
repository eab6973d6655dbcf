#include "platform/kivo_map_outbox.h"

#include "platform/event_wait.h"
#include "platform/kivo_map_folder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <deque>
#include <future>
#include <map>
#include <memory>

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <unistd.h>

namespace KivoMapOutbox {

namespace {

constexpr int kDefaultStallMs = 5000;
// A listen queue that is full says so at once; we ask again this often.
constexpr int kConnectRetryMs = 10;

int stallLimitMs = kDefaultStallMs;

enum class Outcome { Waiting, Sent, Dropped };
enum class Connect { Ok, Busy, Failed };
enum class Write { Done, Full, Broken };

struct Pending {
    QByteArray data;  // header and bytes of one frame
    qsizetype written = 0;
    bool reconnected = false;  // a fresh connection was made for it
    std::shared_ptr<Outcome> outcome;
};

bool onEventThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Writes from `written` on until done, full or broken; `written` follows.
Write writeSome(int fd, QByteArrayView header, QByteArrayView bytes, qsizetype& written) {
    const qsizetype total = header.size() + bytes.size();
    while (written < total) {
        iovec iov[2];
        int count = 0;
        if (written < header.size()) {
            iov[count++] = {const_cast<char*>(header.data()) + written, size_t(header.size() - written)};
            iov[count++] = {const_cast<char*>(bytes.data()), size_t(bytes.size())};
        } else {
            const qsizetype off = written - header.size();
            iov[count++] = {const_cast<char*>(bytes.data()) + off, size_t(bytes.size() - off)};
        }
        msghdr msg {};
        msg.msg_iov = iov;
        msg.msg_iovlen = size_t(count);
        const ssize_t n = ::sendmsg(fd, &msg, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            written += n;
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Write::Full;
        return Write::Broken;
    }
    return Write::Done;
}

// The outgoing side towards one target slot.
class Target : public QObject {
public:
    Target(QString folder, int slot) : folder_(std::move(folder)), slot_(slot) {}

    bool send(QByteArrayView header, QByteArrayView bytes) {
        qsizetype written = 0;
        bool reconnected = false;
        if (queue_.empty()) {
            // The usual case: the socket takes the whole frame at once.
            for (;;) {
                if (fd_ < 0) {
                    const Connect c = connectNow();
                    if (c == Connect::Failed) return false;
                    if (c == Connect::Busy) break;
                    reconnected = true;
                }
                const Write w = writeSome(fd_, header, bytes, written);
                if (w == Write::Done) return true;
                if (w == Write::Full) break;
                closeConnection();
                if (written > 0) {
                    qWarning("channel: frame to slot %d cut off, the connection broke", slot_);
                    return false;
                }
                // A connection to a holder that has gone fails before any
                // byte; a fresh one is tried once.
                if (reconnected) return false;
                reconnected = true;
            }
        }
        auto outcome = std::make_shared<Outcome>(Outcome::Waiting);
        QByteArray data;
        data.reserve(header.size() + bytes.size());
        data.append(header).append(bytes);
        if (queue_.empty()) stallDeadline_ = QDeadlineTimer(stallLimitMs);
        queue_.push_back({std::move(data), written, reconnected, outcome});
        schedule();
        waitFor(*outcome);
        return *outcome == Outcome::Sent;
    }

private:
    Connect connectNow() {
        // The folder is checked again before each new connection.
        if (KivoMapFolder::ensure() != folder_) return Connect::Failed;
        sockaddr_un addr {};
        if (!KivoMapFolder::socketAddress(KivoMapFolder::socketPath(folder_, slot_), addr))
            return Connect::Failed;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0) return Connect::Failed;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 &&
            errno != EINPROGRESS) {
            const int error = errno;
            ::close(fd);
            // A holder that takes no connections fills its listen queue.
            if (error == EAGAIN || error == EINTR) return Connect::Busy;
            // A holder that has just taken the slot replaces the socket
            // before it listens: asked again until the stall limit.
            if ((error == ECONNREFUSED || error == ENOENT) && KivoMapFolder::slotHeld(folder_, slot_))
                return Connect::Busy;
            return Connect::Failed;
        }
        fd_ = fd;
        return Connect::Ok;
    }

    void closeConnection() {
        if (writable_) {
            writable_->setEnabled(false);
            writable_->deleteLater();
            writable_ = nullptr;
        }
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

    void finishHead(Outcome outcome) {
        *queue_.front().outcome = outcome;
        queue_.pop_front();
        stallDeadline_ = QDeadlineTimer(stallLimitMs);
    }

    // Moves the queue on as far as the socket lets it; drops the head frame
    // once it has made no progress for the stall limit.
    void drain() {
        while (!queue_.empty()) {
            Pending& p = queue_.front();
            bool stuck = false;
            if (fd_ < 0) {
                const Connect c = connectNow();
                if (c == Connect::Failed) {
                    finishHead(Outcome::Dropped);
                    continue;
                }
                stuck = c == Connect::Busy;
                if (!stuck) p.reconnected = true;
            }
            if (!stuck) {
                const qsizetype before = p.written;
                const Write w = writeSome(fd_, {}, p.data, p.written);
                if (p.written > before) stallDeadline_ = QDeadlineTimer(stallLimitMs);
                if (w == Write::Done) {
                    finishHead(Outcome::Sent);
                    continue;
                }
                if (w == Write::Broken) {
                    closeConnection();
                    if (p.written > 0 || p.reconnected) {
                        if (p.written > 0)
                            qWarning("channel: frame to slot %d cut off, the connection broke", slot_);
                        finishHead(Outcome::Dropped);
                    } else {
                        p.reconnected = true;
                    }
                    continue;
                }
                stuck = true;
            }
            if (!stallDeadline_.hasExpired()) break;
            qWarning("channel: frame to slot %d dropped, the receiver took nothing for %d ms",
                     slot_, stallLimitMs);
            // Half a frame would spoil the stream: the receiver drops it with
            // the connection, and the next frame goes on a new one.
            if (p.written > 0) closeConnection();
            finishHead(Outcome::Dropped);
        }
        schedule();
    }

    // Arms the write notifier and the timer for what the queue waits on.
    void schedule() {
        if (!onEventThread()) return;
        if (!timer_) {
            timer_ = new QTimer(this);
            timer_->setSingleShot(true);
            connect(timer_, &QTimer::timeout, this, [this] { drain(); });
        }
        if (fd_ >= 0 && !writable_) {
            writable_ = new QSocketNotifier(fd_, QSocketNotifier::Write, this);
            writable_->setEnabled(false);
            connect(writable_, &QSocketNotifier::activated, this, [this] { drain(); });
        }
        if (writable_) writable_->setEnabled(!queue_.empty());
        if (queue_.empty()) {
            timer_->stop();
            return;
        }
        timer_->start(nextCheckMs());
    }

    int nextCheckMs() const {
        const int stall = int(std::max<qint64>(1, stallDeadline_.remainingTime()));
        return fd_ < 0 ? std::min(stall, kConnectRetryMs) : stall;
    }

    void waitFor(const Outcome& outcome) {
        if (onEventThread()) {
            EventWait::until([&outcome] { return outcome != Outcome::Waiting; }, -1);
            return;
        }
        // No event loop to serve us: wait on the socket here.
        while (outcome == Outcome::Waiting) {
            if (fd_ >= 0) {
                pollfd pfd {fd_, POLLOUT, 0};
                ::poll(&pfd, 1, nextCheckMs());
            } else {
                ::usleep(useconds_t(nextCheckMs()) * 1000);
            }
            drain();
        }
    }

    QString folder_;
    int slot_;
    int fd_ = -1;
    QSocketNotifier* writable_ = nullptr;
    QTimer* timer_ = nullptr;
    std::deque<Pending> queue_;
    QDeadlineTimer stallDeadline_;
};

Target& target(const QString& folder, int slot) {
    // Kept to the end of the process, like the connections in them.
    static auto* targets = new std::map<std::pair<QString, int>, std::unique_ptr<Target>>;
    auto& t = (*targets)[{folder, slot}];
    if (!t) t = std::make_unique<Target>(folder, slot);
    return *t;
}

}  // namespace

bool send(const QString& folder, int targetSlot, QByteArrayView header, QByteArrayView bytes) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return target(folder, targetSlot).send(header, bytes);
    // The queues live on the event thread; another thread hands its frame over
    // and waits a bounded time for the result.
    auto result = std::make_shared<std::promise<bool>>();
    std::future<bool> done = result->get_future();
    QMetaObject::invokeMethod(
        app,
        [result, folder, targetSlot, h = header.toByteArray(), b = bytes.toByteArray()] {
            result->set_value(target(folder, targetSlot).send(h, b));
        },
        Qt::QueuedConnection);
    if (done.wait_for(std::chrono::milliseconds(4 * qint64(stallLimitMs))) != std::future_status::ready)
        return false;
    return done.get();
}

void setStallLimitMs(int milliseconds) { stallLimitMs = std::max(1, milliseconds); }

}  // namespace KivoMapOutbox
