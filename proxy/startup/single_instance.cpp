#include "proxy/startup/single_instance.h"

namespace {
inline const QString kRefused = QStringLiteral("通信フォルダ「%1」（持ち主 %2）は%3ため使えません。KivoMailを終了します。");
inline const QString kCannotMake = QStringLiteral("通信フォルダ「%1」を作れません（%2）。KivoMailを終了します。");
inline const QString kOtherOwner = QStringLiteral("ほかのユーザーのものである");
inline const QString kOpenToOthers = QStringLiteral("ほかのユーザーにも開いている（モード %1、chmod 700 で閉じられます）");
inline const QString kNotFolder = QStringLiteral("フォルダではない");
}  // namespace

SingleInstance::Outcome SingleInstance::acquire() {
    const QString folder = KivoMapFolder::ensure(&refusal_);
    if (folder.isEmpty()) return Outcome::Refused;
    auto lock = std::make_unique<QLockFile>(folder + QStringLiteral("/KivoMail.lock"));
    lock->setStaleLockTime(0);  // only a dead holder's lock is stale
    if (!lock->tryLock(0)) return Outcome::Running;
    lock_ = std::move(lock);
    return Outcome::First;
}

QString SingleInstance::RefusalText(const KivoMapFolder::Refusal& refusal) {
    using R = KivoMapFolder::Refusal;
    switch (refusal.kind) {
    case R::None: return {};
    case R::CannotMake: return kCannotMake.arg(refusal.folder, refusal.error);
    case R::OtherOwner: return kRefused.arg(refusal.folder, refusal.owner, kOtherOwner);
    case R::OpenToOthers:
        return kRefused.arg(refusal.folder, refusal.owner,
                            kOpenToOthers.arg(refusal.mode, 4, 8, QLatin1Char('0')));
    case R::NotFolder: return kRefused.arg(refusal.folder, refusal.owner, kNotFolder);
    }
    return {};
}
