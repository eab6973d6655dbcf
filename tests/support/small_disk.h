// A small disk of a test's own: a tmpfs mounted on a temporary folder, to be
// filled to the last byte (a full disk, ENOSPC) or made read-only (EROFS),
// for root and the program it starts alike. Only root may mount: skip()
// gives the reason when the disk could not be had. The mount goes with the
// guard (detached, so a file still open in a child does not keep it).
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace kivotest {

class SmallDisk {
public:
    explicit SmallDisk(int kilobytes = 256) {
        if (::getuid() != 0) {
            why_ = QStringLiteral("only root mounts a small disk");
            return;
        }
        point_ = QFile::encodeName(dir_.path());
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0755";
        if (::mount("tmpfs", point_.constData(), "tmpfs", 0, options.constData()) != 0) {
            why_ = QStringLiteral("no tmpfs may be mounted here");
            point_.clear();
        }
    }
    ~SmallDisk() {
        if (!point_.isEmpty()) ::umount2(point_.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Empty when the disk is there; otherwise why a test cannot have one.
    QString skip() const { return why_; }
    // The disk's folder, without a closing "/".
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.path() + u'/' + name; }

    // Fills the disk until a write fails: whatever is written next needs room
    // it will not find (tmpfs gives room a page at a time, so the last
    // writes go a byte at a time).
    bool fill() {
        const int fd = ::open(QFile::encodeName(file(QStringLiteral(".filler"))).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        for (const size_t size : {size_t(64 * 1024), size_t(4096), size_t(1)}) {
            const QByteArray block(qsizetype(size), 'x');
            while (::write(fd, block.constData(), size) > 0) {
            }
        }
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }

    // The whole disk read-only from now on, for root too.
    bool readOnly() {
        return !point_.isEmpty() &&
               ::mount(nullptr, point_.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    QTemporaryDir dir_;
    QByteArray point_;
    QString why_;
};

// One file made read-only for root too (EROFS), while its folder stays
// writable: the file bound onto itself by a read-only mount, for as long as
// the guard lives. Only root may: skip() says so otherwise.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path) : path_(QFile::encodeName(path)) {
        if (::getuid() != 0) {
            why_ = QStringLiteral("only root binds a file read-only");
        } else if (::mount(path_.constData(), path_.constData(), nullptr, MS_BIND, nullptr) != 0) {
            why_ = QStringLiteral("no file may be bound here");
        } else if (::mount(nullptr, path_.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
            why_ = QStringLiteral("no bound file may be made read-only here");
            ::umount2(path_.constData(), MNT_DETACH);
        }
    }
    ~ReadOnlyFile() {
        if (why_.isEmpty()) ::umount2(path_.constData(), MNT_DETACH);
    }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    QString skip() const { return why_; }

private:
    QByteArray path_;
    QString why_;
};

// A file the family chose that cannot be written, and the cause the
// station's message names for it.
struct UnwritableChoice {
    const char* what;
    QString path;
    QString cause;
};

// The choices a save is refused at: name in a folder of folder that is gone,
// and, when a small disk can be had (as root), name on that disk filled to
// the last byte.
inline std::vector<UnwritableChoice> UnwritableChoices(const QString& folder, SmallDisk& disk, const QString& name) {
    std::vector<UnwritableChoice> choices{
        {"a folder that is gone", QDir(folder).filePath(QStringLiteral("gone/") + name), QStringLiteral("フォルダがありません")}};
    if (disk.skip().isEmpty() && disk.fill())
        choices.push_back({"a full disk", disk.file(name), QStringLiteral("ディスクがいっぱいです")});
    return choices;
}

}  // namespace kivotest
