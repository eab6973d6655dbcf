// Small fixtures of the channel tests: a holder that records what reaches its
// window, and a catcher of the warnings logged meanwhile.
#pragma once

#include "platform/event_wait.h"
#include "platform/kivo_map.h"
#include "platform/kivo_map_folder.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>

#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace kivotest {

struct Received {
    int sender;
    QByteArray bytes;
};

// A holder of one slot that takes every line at its key-down, as the
// programs do.
class Listener {
public:
    explicit Listener(int slot) : slot_(slot) {
        QObject::connect(&window_, &KivoMapWindow::keyDown, [this](int keyCode) {
            keyCodes.push_back(keyCode);
            if (!takeAtKeyDown) return;
            int sender = -1;
            const int size = KivoMapDataGet(keyCode, &sender, nullptr);
            QByteArray bytes(size, '\0');
            KivoMapDataGet(keyCode, &sender, bytes.data());
            lines.push_back({sender, bytes});
        });
        QObject::connect(&window_, &KivoMapWindow::logArrived,
                         [this](int sender, const QByteArray& b) { logs.push_back({sender, b}); });
        held = KivoMapCreate() && KivoMapUseSet(slot, &window_);
    }
    ~Listener() { KivoMapClose(slot_); }

    bool waitFor(size_t count) {
        return EventWait::until([&] { return lines.size() >= count; }, 10000);
    }

    KivoMapWindow window_;
    int slot_;
    bool held = false;
    bool takeAtKeyDown = true;
    std::vector<int> keyCodes;
    std::vector<Received> lines;
    std::vector<Received> logs;
};

// Keeps the warnings logged while it lives.
class WarningLog {
public:
    WarningLog() { previous_ = qInstallMessageHandler(&WarningLog::take); }
    ~WarningLog() {
        qInstallMessageHandler(previous_);
        lines().clear();
    }
    static QStringList& lines() {
        static QStringList l;
        return l;
    }
    static bool saw(const QString& text) { return !lines().filter(text).isEmpty(); }

private:
    static void take(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtWarningMsg) lines() << text;
    }
    QtMessageHandler previous_ = nullptr;
};

// Writes raw bytes to the socket of a slot over a connection of their own;
// the connection stays open and is returned (-1 when it failed).
inline int writeRaw(int slot, const QByteArray& bytes) {
    sockaddr_un addr {};
    if (!KivoMapFolder::socketAddress(KivoMapFolder::socketPath(KivoMapFolder::current(), slot), addr))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
                    ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size())) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// True when a new holder of the slot gets a line sent to it, whole.
inline bool newHolderGetsALine(int slot) {
    Listener next(slot);
    const QByteArray line = "to the next holder";
    return next.held && KivoMapDataSet(0, line, slot) && next.waitFor(1) && next.lines[0].bytes == line;
}

}  // namespace kivotest
