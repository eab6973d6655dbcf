// A folder held open by its descriptor, so that many questions about files
// below it resolve only the names under it, not the whole path each time.
// The holder checks at each refresh that the path still names the same
// folder and opens it anew when it does not.
#pragma once

#include <QString>

#include <sys/types.h>

class HeldFolder {
public:
    HeldFolder() = default;
    ~HeldFolder();
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    // Holds the folder the path names now; false when it names none.
    bool refresh(const QString& path);
    // A regular file (links followed) lies at the relative path below it.
    bool hasRegularFile(const QString& relative) const;

private:
    void release();

    int fd_ = -1;
    QString path_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};
