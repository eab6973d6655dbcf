// The listening sockets of a local server's port on both loopback addresses
// of this computer, 127.0.0.1 and ::1 (where it has IPv6), never on any
// other address. A mail client set to "localhost" may try ::1 first: a port
// the station held on 127.0.0.1 alone left its twin on ::1 to any other
// account's program, which then heard the family's logins. A twin that
// another program's socket holds is tried again until it is ours.
#pragma once

#include <QString>
#include <QVector>

#include <array>

class LoopbackTwins {
public:
    // Opens both twins of the port (::1 first, so a client that finds
    // 127.0.0.1 listening finds both).
    explicit LoopbackTwins(int port);
    ~LoopbackTwins();
    LoopbackTwins(const LoopbackTwins&) = delete;
    LoopbackTwins& operator=(const LoopbackTwins&) = delete;

    // A twin that could not be had for another reason than a socket in the
    // way (no right to the port, no socket left): its failure text, else "".
    // Waiting would not help; the caller gives the port up.
    QString failure() const;

    // A twin another program's socket holds: its family and its address as
    // the log shows it ("127.0.0.1:110", "[::1]:110").
    struct Taken {
        int family = 0;
        QString address;
    };
    QVector<Taken> taken() const;

    // Tries the taken twins again; the addresses of those now ours. A ::1
    // that has gone from the computer meanwhile is no longer waited for.
    QStringList retake();

    // The listening descriptors, -1 for a twin not ours, for a poll set.
    std::array<int, 2> fds() const;

    // How a loopback address of the port shows in log lines.
    static QString AddressText(int family, int port);

private:
    enum class State { Listening, Taken, Absent, Failed };
    struct Twin {
        int family = 0;
        int fd = -1;
        State state = State::Failed;
        QString failure;
    };
    static Twin Open(int family, int port);

    int port_;
    std::array<Twin, 2> twins_;
};
