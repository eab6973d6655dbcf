// What tells one state of a file from another, for keeping what was read of
// it while it stands: any write changes its change time at least, once the
// file system's clock has ticked; a save by rename gives a new inode.
#pragma once

#include <QString>

#include <optional>

#include <sys/stat.h>

struct FileState {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified {};
    struct timespec changed {};

    FileState() = default;
    explicit FileState(const struct stat& st)
        : device(st.st_dev), inode(st.st_ino), size(st.st_size), modified(st.st_mtim), changed(st.st_ctim) {}
    bool operator==(const FileState& o) const {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec && changed.tv_sec == o.changed.tv_sec &&
               changed.tv_nsec == o.changed.tv_nsec;
    }

    // The state of the file at path; none when it cannot be looked at.
    static std::optional<FileState> Of(const QString& path);
    // A file changed within the last moments may change again within the
    // same tick of the file system's coarse clock, leaving its times as
    // they are: what was read of it is kept only once its times lie safely
    // in the past.
    bool settled() const;
};
