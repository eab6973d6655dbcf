/*
 * Lists a folder and opens subfolders relative to descriptors the caller holds, so a walk need not
 * resolve whole paths again.
 */
#include "platform/dir_entries.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DirEntries {

std::vector<Entry> list(int dirFd) {
    std::vector<Entry> entries;
    // closedir closes the descriptor it was given, so it gets a duplicate. Both share one read
    // position, hence the rewind.
    const int own = ::dup(dirFd);
    if (own < 0) return entries;
    DIR* dir = ::fdopendir(own);
    if (!dir) {
        ::close(own);
        return entries;
    }
    ::rewinddir(dir);
    while (const dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        struct stat st {};
        // An entry gone since readdir returned it is left out.
        if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        entries.push_back({QByteArray(e->d_name), st.st_mode});
    }
    ::closedir(dir);
    return entries;
}

int openFolder(int dirFd, const char* name) {
    return ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

}  // namespace DirEntries
