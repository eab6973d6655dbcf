/*
 * Turns a refusal of the channel folder into a Japanese sentence: Check asks
 * KivoMapFolder::ensure, and when no path comes back Text picks the template by kind and fills in
 * its details.
 */
#include "foundation/channel/channel_folder_refusal.h"

namespace ChannelFolderRefusal {

namespace {
// %3 is one of the three reason phrases below, each worded to run straight on into "ため".
inline const QString kRefused = QStringLiteral("通信フォルダ「%1」（持ち主 %2）は%3ため使えません。");
inline const QString kCannotMake = QStringLiteral("通信フォルダ「%1」を作れません（%2）。");
inline const QString kOtherOwner = QStringLiteral("ほかのユーザーのものである");
inline const QString kOpenToOthers = QStringLiteral("ほかのユーザーにも開いている（モード %1、chmod 700 で閉じられます）");
inline const QString kNotFolder = QStringLiteral("フォルダではない");
}  // namespace

QString Text(const KivoMapFolder::Refusal& refusal) {
    using R = KivoMapFolder::Refusal;
    switch (refusal.kind) {
    case R::None: return {};
    // Both values go in with one arg call, so a "%2" in the folder name stays as it is.
    case R::CannotMake: return kCannotMake.arg(refusal.folder, refusal.error);
    case R::OtherOwner: return kRefused.arg(refusal.folder, refusal.owner, kOtherOwner);
    case R::OpenToOthers:
        // The mode goes in as four octal digits, so the bits of 0755 read "0755".
        return kRefused.arg(refusal.folder, refusal.owner, kOpenToOthers.arg(refusal.mode, 4, 8, QLatin1Char('0')));
    case R::NotFolder: return kRefused.arg(refusal.folder, refusal.owner, kNotFolder);
    }
    return {};
}

QString Check() {
    KivoMapFolder::Refusal refusal;
    if (!KivoMapFolder::ensure(&refusal).isEmpty()) return {};
    // A folder that could not be made without a reason still says so.
    if (refusal.kind == KivoMapFolder::Refusal::None) refusal.kind = KivoMapFolder::Refusal::CannotMake;
    return Text(refusal);
}

}  // namespace ChannelFolderRefusal
