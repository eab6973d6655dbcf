/*
 * Runs a private PulseAudio on a Unix socket in a temporary folder and points PULSE_SERVER at it,
 * for programs started afterwards. The constructor blocks until a trial connection succeeds or the
 * time is up, and the destructor stops the server. Playing streams are counted through pactl,
 * which finds the server by the same variable. The variant without sound names a socket in its own
 * empty folder.
 */
#include "tests/support/sound_server.h"

#include "platform/event_wait.h"

#include <QFile>
#include <QStandardPaths>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace kivotest {

namespace {

bool answers(const QString& socket) {
    const QByteArray path = QFile::encodeName(socket);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room for the closing zero that the cleared structure supplies: with
    // Linux's 108 bytes, 107 fit.
    if (size_t(path.size()) >= sizeof(address.sun_path)) return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    // A socket file alone proves nothing; only a successful connection shows that somebody
    // listens.
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return connected;
}

}  // namespace

bool SoundServer::Installed() { return !QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty(); }

SoundServer::SoundServer() {
    const QString socket = dir_.filePath(QStringLiteral("native"));
    // Its cookie and state stay in the folder, not in the home of the test's account.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_STATE_HOME"})
        env.insert(QString::fromLatin1(name), dir_.path());
    env.remove(QStringLiteral("PULSE_SERVER"));
    server_.setProcessEnvironment(env);
    server_.setProcessChannelMode(QProcess::MergedChannels);
    server_.start(QStringLiteral("pulseaudio"),
                  {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                   QStringLiteral("--use-pid-file=no"), QStringLiteral("--disable-shm=yes"),
                   QStringLiteral("--log-target=stderr"), QStringLiteral("-L"),
                   QStringLiteral("module-null-sink sink_name=quiet"), QStringLiteral("-L"),
                   QStringLiteral("module-native-protocol-unix socket=%1 auth-anonymous=1").arg(socket)});
    ready_ = server_.waitForStarted(10000) &&
             EventWait::until([&] { return server_.state() == QProcess::Running && answers(socket); }, 15000);
    // Set even when the server did not come up, so a test never falls back on the machine's own
    // server.
    pulse_.set(QStringLiteral("unix:") + socket);
}

// The server is ended here, before the members are destroyed and its folder is removed.
SoundServer::~SoundServer() {
    if (server_.state() == QProcess::NotRunning) return;
    server_.terminate();
    if (!server_.waitForFinished(5000)) {
        server_.kill();
        server_.waitForFinished(5000);
    }
}

// Gives -1 when pactl fails or is not there, which differs from 0, silence. The empty piece after
// the last line break is not counted.
int SoundServer::playing() {
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
    if (!pactl.waitForFinished(10000) || pactl.exitCode() != 0) return -1;
    int streams = 0;
    for (const QByteArray& line : pactl.readAllStandardOutput().split('\n'))
        if (!line.trimmed().isEmpty()) ++streams;
    return streams;
}

// Takes the output out of the buffer: a second call gives only what came since.
QString SoundServer::log() { return QString::fromUtf8(server_.readAll()); }

NoSoundServer::NoSoundServer() { pulse_.set(QStringLiteral("unix:") + dir_.filePath(QStringLiteral("none"))); }

}  // namespace kivotest
