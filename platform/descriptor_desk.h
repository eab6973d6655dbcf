// Open descriptors handed from one of the station's programs to another of
// the same user (in place of a service that keeps sockets for a program):
// the holder serves a Unix socket at a path in its private channel folder,
// a program asks it with one short line and gets a line back with copies of
// the descriptors that answer it (SCM_RIGHTS). Only programs of our own user
// are answered.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <vector>

class QSocketNotifier;

namespace DescriptorDesk {

// What one side hands the other: a line of text and the descriptors that
// travel with it (copies; received ones are the receiver's to close).
struct Parcel {
    QByteArray text;
    std::vector<int> fds;
};

// At most this many descriptors travel in one answer, and a line is no longer.
constexpr int kMaxFds = 8;
constexpr int kMaxTextBytes = 1024;

// Asks the desk at path: connects, sends the request line and waits for the
// answer until it comes, the desk closes the connection, or one of
// wakeFds is readable (a stop). Empty when nobody serves the path or the
// answer never came; the received descriptors are close-on-exec.
std::optional<Parcel> Ask(const QString& path, const QByteArray& request, const std::vector<int>& wakeFds);

// The holder's side: listens at path (replacing a socket a killed holder
// left there; the path's folder must be private) and answers each request
// line on the event loop. The answer's descriptors stay the holder's.
class Desk : public QObject {
public:
    using Answer = std::function<Parcel(const QByteArray& request)>;
    Desk(const QString& path, Answer answer, QObject* parent = nullptr);
    ~Desk() override;
    Desk(const Desk&) = delete;
    Desk& operator=(const Desk&) = delete;

    bool listening() const { return listenFd_ >= 0; }

private:
    void acceptAll();
    void readFrom(int fd);
    void drop(int fd);
    static void forget(QSocketNotifier* notifier);

    QString path_;
    Answer answer_;
    int listenFd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    struct Asker {
        QSocketNotifier* notifier = nullptr;
        QByteArray line;
    };
    std::map<int, Asker> askers_;
};

}  // namespace DescriptorDesk
