// The check schedule's and the minute work's own texts.
#pragma once

#include <QString>

namespace ScheduleTexts {

inline const QString kManualMode = QStringLiteral("メールチェックは手動モードです");
inline const QString kFlatRateOnly = QStringLiteral("自動メールチェックはテレホーダイ時のみ動作します");
inline const QString kManualSuffix = QStringLiteral("[手動]");
inline const QString kChecking = QStringLiteral("[ﾁｪｯｸ中]");
inline const QString kCheckingTip = QStringLiteral("メールチェック中です。");

// "次回のメールチェックは［" + minutes + "］分後です"
inline QString NextCheckTip(int minutes) {
    return QStringLiteral("次回のメールチェックは［") + QString::number(minutes) + QStringLiteral("］分後です");
}
// "[" + minutes + "分前]"
inline QString MinutesSuffix(int minutes) {
    return QStringLiteral("[") + QString::number(minutes) + QStringLiteral("分前]");
}

// The flat-rate hours lie outside this open range of "hhmm" texts.
inline const QString kDayStart = QStringLiteral("0759");
inline const QString kDayEnd = QStringLiteral("2301");

}  // namespace ScheduleTexts
