/*
 * Claims the run by locking a file in the channel folder; the folder is checked first, so a
 * refusal never reaches the lock.
 */
#include "proxy/startup/single_instance.h"

#include "foundation/channel/channel_folder_refusal.h"

namespace {
inline const QString kStationEnds = QStringLiteral("KivoMailを終了します。");
}  // namespace

SingleInstance::Outcome SingleInstance::acquire() {
    const QString folder = KivoMapFolder::ensure(&refusal_);
    if (folder.isEmpty()) return Outcome::Refused;
    auto lock = std::make_unique<QLockFile>(folder + QStringLiteral("/KivoMail.lock"));
    lock->setStaleLockTime(0);  // only a dead holder's lock is stale
    if (!lock->tryLock(0)) return Outcome::Running;
    // QLockFile unlocks when destroyed, so the member keeps the claim for as long as this object
    // lives.
    lock_ = std::move(lock);
    return Outcome::First;
}

QString SingleInstance::RefusalText(const KivoMapFolder::Refusal& refusal) {
    const QString why = ChannelFolderRefusal::Text(refusal);
    return why.isEmpty() ? why : why + kStationEnds;
}
