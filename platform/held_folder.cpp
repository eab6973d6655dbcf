#include "platform/held_folder.h"

#include "platform/native_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace {

constexpr uint32_t kEntryChanges = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr uint32_t kFolderGone = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_UNMOUNT;
constexpr uint32_t kWatched = kEntryChanges | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

// inotify sees only the changes made through this machine's kernel; a
// folder another machine can change (a network share) is always asked.
bool changesSeenHere(int fd) {
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case EXT4_SUPER_MAGIC:
        case TMPFS_MAGIC:
        case XFS_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case F2FS_SUPER_MAGIC:
            return true;
        default:
            return false;
    }
}

// Watches the very folder the descriptor holds, whatever its path names now.
int watchHeld(int notify, int fd) {
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    return ::inotify_add_watch(notify, path.c_str(), kWatched);
}

}  // namespace

HeldFolder::~HeldFolder() { release(); }

void HeldFolder::release() {
    forgetNames();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    path_.clear();
}

void HeldFolder::forgetNames() {
    // Closing the descriptor drops its watches and every change still queued.
    if (notify_ >= 0) ::close(notify_);
    notify_ = -1;
    folderWatch_ = -1;
    subs_.clear();
    subOfWatch_.clear();
}

void HeldFolder::forget(const std::string& sub) {
    const auto found = subs_.find(sub);
    if (found == subs_.end()) return;
    if (found->second.watch >= 0) {
        subOfWatch_.erase(found->second.watch);
        ::inotify_rm_watch(notify_, found->second.watch);
    }
    subs_.erase(found);
}

void HeldFolder::startWatching() {
    if (!changesSeenHere(fd_)) return;
    notify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notify_ < 0) return;
    folderWatch_ = watchHeld(notify_, fd_);
    if (folderWatch_ < 0) forgetNames();
}

void HeldFolder::readChanges() {
    alignas(struct inotify_event) char buffer[16384];
    // A read that left room for one more change of the longest name took
    // all there were.
    constexpr ssize_t kFull = sizeof buffer - sizeof(struct inotify_event) - NAME_MAX - 1;
    for (ssize_t got = kFull + 1; got > kFull && notify_ >= 0;) {
        got = ::read(notify_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            got = kFull + 1;
            continue;
        }
        if (got < 0 && errno == EAGAIN) return;
        if (got <= 0) {
            forgetNames();
            return;
        }
        for (const char* at = buffer; at < buffer + got;) {
            const auto* change = reinterpret_cast<const struct inotify_event*>(at);
            at += sizeof(struct inotify_event) + change->len;
            const std::string name = change->len ? std::string(change->name) : std::string();
            // Changes were lost, or the held folder itself went: list anew.
            if ((change->mask & IN_Q_OVERFLOW) || (change->wd == folderWatch_ && (change->mask & kFolderGone))) {
                forgetNames();
                startWatching();
                break;
            }
            if (change->wd == folderWatch_) {
                forget(name);  // a subfolder came, went or was replaced
                continue;
            }
            const auto sub = subOfWatch_.find(change->wd);
            if (sub == subOfWatch_.end()) continue;
            if (change->mask & kFolderGone) {
                forget(std::string(sub->second));
                continue;
            }
            if (name.empty()) continue;
            auto& names = subs_[sub->second].names;
            if (change->mask & (IN_CREATE | IN_MOVED_TO))
                names.insert(name);
            else
                names.erase(name);
        }
    }
}

const HeldFolder::Names& HeldFolder::namesOf(const std::string& sub) {
    static const Names unknown;
    if (notify_ < 0 || sub == "." || sub == "..") return unknown;
    if (const auto found = subs_.find(sub); found != subs_.end()) return found->second;
    Names& entry = subs_[sub];
    const int folder = ::openat(fd_, sub.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return entry;  // asked again once the held folder reports that name
    const int watch = changesSeenHere(folder) ? watchHeld(notify_, folder) : -1;
    // The same folder under a second name shares its watch: not followed.
    if (watch < 0 || watch == folderWatch_ || subOfWatch_.contains(watch)) {
        ::close(folder);
        return entry;
    }
    entry.watch = watch;
    subOfWatch_[watch] = sub;
    DIR* listing = ::fdopendir(folder);
    if (!listing) {
        ::close(folder);
        return entry;
    }
    errno = 0;
    while (const struct dirent* item = ::readdir(listing)) {
        if (std::strcmp(item->d_name, ".") != 0 && std::strcmp(item->d_name, "..") != 0)
            entry.names.insert(item->d_name);
    }
    entry.known = errno == 0;
    ::closedir(listing);
    // What changed while the listing ran is queued since the watch began.
    readChanges();
    const auto found = subs_.find(sub);
    return found != subs_.end() ? found->second : unknown;
}

bool HeldFolder::refresh(const QString& path) {
    const QByteArray native = NativePath(path);
    struct stat now {};
    if (native.isEmpty() || ::stat(native.constData(), &now) != 0 || !S_ISDIR(now.st_mode)) {
        release();
        return false;
    }
    if (fd_ >= 0 && path == path_ && now.st_dev == device_ && now.st_ino == inode_) {
        readChanges();
        return true;
    }
    release();
    fd_ = ::open(native.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return false;
    struct stat held {};
    // The folder opened must be the one just looked at.
    if (::fstat(fd_, &held) != 0 || held.st_dev != now.st_dev || held.st_ino != now.st_ino) {
        release();
        return false;
    }
    path_ = path;
    device_ = held.st_dev;
    inode_ = held.st_ino;
    startWatching();
    return true;
}

bool HeldFolder::hasRegularFile(const QString& relative) {
    if (fd_ < 0) return false;
    const QByteArray native = NativePath(relative);
    if (native.isEmpty()) return false;
    // "subfolder/name": a name the subfolder's list lacks is surely not there.
    const qsizetype slash = native.indexOf('/');
    if (notify_ >= 0 && slash > 0 && slash + 1 < native.size() && native.indexOf('/', slash + 1) < 0) {
        const Names& names = namesOf(std::string(native.constData(), static_cast<size_t>(slash)));
        if (names.known && !names.names.contains(std::string(native.constData() + slash + 1))) return false;
    }
    struct stat st {};
    return ::fstatat(fd_, native.constData(), &st, 0) == 0 && S_ISREG(st.st_mode);
}
