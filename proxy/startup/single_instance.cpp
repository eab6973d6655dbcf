#include "proxy/startup/single_instance.h"

#include "platform/kivo_map_folder.h"

bool SingleInstance::acquire() {
    const QString path = LockPath();
    if (path.isEmpty()) return false;
    auto lock = std::make_unique<QLockFile>(path);
    lock->setStaleLockTime(0);  // only a dead holder's lock is stale
    if (!lock->tryLock(0)) return false;
    lock_ = std::move(lock);
    return true;
}

QString SingleInstance::LockPath() {
    const QString folder = KivoMapFolder::ensure();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/KivoMail.lock");
}
