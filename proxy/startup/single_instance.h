// One running main program per user and station: a lock file in the
// station's private channel folder, held for the whole run (a crashed
// holder's lock is taken over). A channel folder that is not the user's own
// and private is refused, never taken for a running instance.
#pragma once

#include "platform/kivo_map_folder.h"

#include <QLockFile>
#include <QString>

#include <memory>

class SingleInstance {
public:
    enum class Outcome { First, Running, Refused };

    Outcome acquire();
    bool held() const { return lock_ != nullptr; }
    // After Refused: which folder, whose, and why.
    const KivoMapFolder::Refusal& refusal() const { return refusal_; }
    // The message that tells the user of a refusal.
    static QString RefusalText(const KivoMapFolder::Refusal& refusal);

private:
    std::unique_ptr<QLockFile> lock_;
    KivoMapFolder::Refusal refusal_;
};
