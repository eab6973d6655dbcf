// A sound server of the test's own: Debian's PulseAudio with one null sink
// (it plays in real time and nobody hears it) on a socket in a temporary
// folder. While the object lives, the programs the test starts find it
// (PULSE_SERVER), and no other. NoSoundServer names a server that is not
// there, so a program meets a machine without sound even where the machine
// has a server of its own.
#pragma once

#include "tests/support/temp_program_folder.h"

#include <QProcess>
#include <QTemporaryDir>

namespace kivotest {

class SoundServer {
public:
    SoundServer();
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    static bool Installed();
    // The server answers on its socket.
    bool ready() const { return ready_; }
    // How many sounds a program plays on it now.
    int playing();
    QString log();

private:
    QTemporaryDir dir_;
    QProcess server_;
    ScopedEnvironment pulse_{"PULSE_SERVER"};
    bool ready_ = false;
};

class NoSoundServer {
public:
    NoSoundServer();

private:
    QTemporaryDir dir_;
    ScopedEnvironment pulse_{"PULSE_SERVER"};
};

}  // namespace kivotest
