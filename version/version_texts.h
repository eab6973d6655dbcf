// The version tool's own texts: captions, marks, messages, file and
// settings names.
#pragma once

#include <QString>

namespace VersionTexts {

inline const QString kCaption = QStringLiteral("KivoMail全バージョン情報");
inline const QString kGetNewVer = QStringLiteral("最新情報");
inline const QString kCancel = QStringLiteral("中止");
inline const QString kOk = QStringLiteral("OK");
inline const QString kDo = QStringLiteral("実行(&E)");

// The downloaded version list, in the data folder. A list is a few
// kilobytes: an answer longer than this is no list.
inline const QString kListFile = QStringLiteral("GetVersion.txt");
inline constexpr qint64 kMaxListBytes = 256 * 1024;
// A list arrives in seconds even on a slow line; an answer that takes
// longer is stopped.
inline constexpr int kListTimeLimitMs = 60 * 1000;

inline const QString kMarkNew = QStringLiteral("(新規)");
inline const QString kMarkChanged = QStringLiteral("(更新)");
inline const QString kMarkLatest = QStringLiteral("(最新)");

inline const QString kInfoTitle = QStringLiteral("KivoMail情報");
inline const QString kNewsQuestion =
    QStringLiteral("バージョンが更新されています。\r\nヨルカのＨＰで更新情報を確認しますか？");
inline const QString kUpToDate = QStringLiteral("貴方のバージョンは最新です");
inline const QString kFailed = QStringLiteral("バージョン情報獲得に失敗しました");

// Where the list and the home page are: settings of the tool, empty until
// the family or the installer sets them.
inline const QString kSettingsApp = QStringLiteral("KivoVersion");
inline const QString kSettingsSection = QStringLiteral("frmFileVerInfo");
inline const QString kListUrlKey = QStringLiteral("VersionURL");
inline const QString kHomePageKey = QStringLiteral("HomePageURL");

// The mark of the file version the build writes into each program.
inline constexpr char kStampMark[] = "KivoFileVersion=";

}  // namespace VersionTexts
