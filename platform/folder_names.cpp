/*
 * Collects names in one readdir pass, using the entry type where the file system gives one.
 */
#include "platform/folder_names.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

QStringList NonFolderNames(const QString& folder) {
    QStringList names;
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) return names;
    // Belongs to dir and is closed with it.
    const int fd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0 || e->d_type == DT_DIR) continue;
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            // A link is followed; a broken one is listed, as any odd entry.
            struct stat st {};
            // When the stat fails the condition is false, so the entry stays in the list.
            if (::fstatat(fd, e->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode)) continue;
        }
        names.append(QFile::decodeName(e->d_name));
    }
    ::closedir(dir);
    // readdir promises no order.
    std::sort(names.begin(), names.end());
    return names;
}
