// One running main program per user and station: a lock file in the
// station's private channel folder, held for the whole run (a crashed
// holder's lock is taken over).
#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

class SingleInstance {
public:
    // True when this process now holds the lock (the first instance).
    bool acquire();
    bool held() const { return lock_ != nullptr; }
    static QString LockPath();

private:
    std::unique_ptr<QLockFile> lock_;
};
