// The chart window's fixed texts, names and colours.
#pragma once

#include <QString>

#include <array>

namespace ChartTexts {

inline const QString kFormCaption = QStringLiteral("統計");
inline const QString kSetCaption = QStringLiteral("チャート設定画面");
inline const QString kAllReceived = QStringLiteral("全受信");
inline const QString kAllSent = QStringLiteral("全送信");
inline const QString kTwoD = QStringLiteral("２次元");
inline const QString kThreeD = QStringLiteral("３次元");
inline const QString kListFile = QStringLiteral("chartlist.inf");
// What the mailbox window says for a node that has no selection rule.
inline const QString kNoChartRule = QStringLiteral("このツリーは、チャート表示できません！");
inline const QString kZeroRefused = QStringLiteral("０を設定することは出来ません！");
inline const std::array<QString, 3> kPeriodLabels = {QStringLiteral("日単位　："), QStringLiteral("週単位　："),
                                                     QStringLiteral("月単位　：")};

// Settings store: the display mode of the chart window.
inline const QString kSection = QStringLiteral("ChartForm");
inline const QString kKeyDisplayMode = QStringLiteral("チャート表示モード");

// Bar colours of series 1 to 4 (RGB).
inline constexpr std::array<unsigned, 4> kSeriesColours = {0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00};

}  // namespace ChartTexts
