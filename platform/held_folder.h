// A folder held open by its descriptor, so that many questions about files
// below it resolve only the names under it, not the whole path each time.
// The holder checks at each refresh that the path still names the same
// folder and opens it anew when it does not.
//
// The names in its direct subfolders are kept in memory once asked about
// and followed through inotify, so that a question about a name that is in
// none of them costs no call to the file system. The kernel queues each
// change before the call that made it returns, so what has been read at a
// refresh is the folder as it is at that moment.
#pragma once

#include <QString>

#include <sys/types.h>

#include <string>
#include <unordered_map>
#include <unordered_set>

class HeldFolder {
public:
    HeldFolder() = default;
    ~HeldFolder();
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;

    // Holds the folder the path names now; false when it names none.
    bool refresh(const QString& path);
    // A regular file (links followed) lies at the relative path below it.
    bool hasRegularFile(const QString& relative);

private:
    // The names of one subfolder, and the watch that keeps them.
    struct Names {
        int watch = -1;
        bool known = false;  // false: listing failed; ask the file system
        std::unordered_set<std::string> names;
    };

    void release();
    void forgetNames();
    void forget(const std::string& sub);
    void startWatching();
    void readChanges();
    const Names& namesOf(const std::string& sub);

    int fd_ = -1;
    QString path_;
    dev_t device_ = 0;
    ino_t inode_ = 0;

    int notify_ = -1;       // inotify descriptor; -1: every question asks the file system
    int folderWatch_ = -1;  // the held folder's own watch (its subfolders come and go)
    std::unordered_map<std::string, Names> subs_;
    std::unordered_map<int, std::string> subOfWatch_;
};
