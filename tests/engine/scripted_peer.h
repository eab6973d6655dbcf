// The other end of a loopback connection, played from a script on a thread of
// its own: a server that says its lines and hears the engine's, or a mail
// client. Every read has a deadline, so a test ends by itself whatever the
// engine does. What the peer heard is kept for the test to compare.
#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kivotest {

class ScriptedPeer {
public:
    ScriptedPeer() = default;
    ~ScriptedPeer();
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    // Steps, run in order once the connection stands.
    ScriptedPeer& say(const QByteArray& bytes);
    // Reads until what was heard (since the start) holds `count` line feeds.
    ScriptedPeer& hearLines(int count);
    // Reads until what was heard ends with `tail`.
    ScriptedPeer& hearUntil(const QByteArray& tail);
    // Reads until the bytes read end with `tail`, keeping only their count
    // (for bodies too large to hold).
    ScriptedPeer& skipUntil(const QByteArray& tail);
    // Reads until the engine closes the connection.
    ScriptedPeer& hearClose();
    ScriptedPeer& pause(int ms);
    // Runs `work` on the peer's thread at this point of the script.
    ScriptedPeer& then(std::function<void()> work);
    ScriptedPeer& close();

    // As a server: listens on a free loopback port and plays the script with
    // the first connection. The port.
    int serve();
    // As a client: connects to the port of a numeric address (IPv4 or
    // IPv6) and plays the script.
    void connectTo(int port, const char* address = "127.0.0.1");

    // Waits (pumping events) until the script has run; false on its deadline.
    bool finished(int timeoutMs = 20000);
    QByteArray heard();
    qint64 skipped() const { return skipped_; }
    // Where a step gave up ("" when all ran).
    QString failure();

    static constexpr int kReadDeadlineMs = 20000;

private:
    void run(int fd);
    bool readMore(int fd);

    std::vector<std::function<bool(int)>> steps_;
    std::thread thread_;
    std::atomic<bool> done_{false};
    std::mutex lock_;
    QByteArray heard_;
    QString failure_;
    int listenFd_ = -1;
    std::atomic<qint64> skipped_{0};
};

}  // namespace kivotest
