// The listening sockets of a local server's port on both loopback addresses
// of this computer, 127.0.0.1 and ::1 (where it has IPv6), never on any
// other address. A mail client set to "localhost" may try ::1 first: a port
// the station held on 127.0.0.1 alone left its twin on ::1 to any other
// account's program, which then heard the family's logins. A twin that
// another program's socket holds is tried again until it is ours.
#pragma once

#include "platform/descriptor_desk.h"

#include <QString>
#include <QVector>

#include <array>
#include <functional>
#include <optional>

class LoopbackTwins {
public:
    // Opens both twins of the port (::1 first, so a client that finds
    // 127.0.0.1 listening finds both).
    explicit LoopbackTwins(int port);
    // What the asking of the program that holds the port (the main program)
    // brings: its twins as handOverText() tells them, with their listening
    // descriptors; empty when it brought nothing.
    using Holder = std::function<std::optional<DescriptorDesk::Parcel>()>;
    // The twins the holder handed over (their descriptors become these
    // twins'). A twin the holder could not have for another reason than a
    // socket in the way is opened here: the engine may have the right to a
    // low port the main program lacks. A taken twin is asked of the holder
    // again (`again`), never bound here, so the port stays the holder's.
    LoopbackTwins(int port, DescriptorDesk::Parcel handed, Holder again);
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

    // The twins as a holder hands them over: a letter a twin (L listening,
    // T taken, A absent, F failed), ::1 first; the descriptors that go with
    // it are fds() of the L twins, in that order.
    QByteArray handOverText() const;

    // How a loopback address of the port shows in log lines.
    static QString AddressText(int family, int port);

private:
    enum class State { Listening, Taken, Absent, Failed };
    struct Twin {
        int family = 0;
        int fd = -1;
        State state = State::Failed;
        QString failure;
        bool handed = false;  // the holder's: taken back through the holder
    };
    static Twin Open(int family, int port);
    // The twins of a holder's parcel; its descriptors are theirs (or closed).
    static std::array<Twin, 2> Handed(int port, DescriptorDesk::Parcel& parcel);

    int port_;
    std::array<Twin, 2> twins_;
    Holder holder_;
};
