// The screening's own texts: the held-mail states, the rule words and the
// notice written after a held mail's header.
#pragma once

#include <QString>

namespace ScreeningTexts {

// 状態 of a spam table row.
inline const QString kHeld = QStringLiteral("保留中");
inline const QString kDeleteWaiting = QStringLiteral("削除待");
inline const QString kFetchWaiting = QStringLiteral("取込待");

// A held mail's notice file not written (logged); the path and the cause
// follow.
inline const QString kNoticeNotSaved = QStringLiteral("保留したメールの説明を保存できません：");

// Rule words.
inline const QString kRuleSender = QStringLiteral("差出人");
inline const QString kRuleTitle = QStringLiteral("タイトル");
inline const QString kRuleSize = QStringLiteral("サイズ");
inline const QString kRuleTimeOut = QStringLiteral("受信タイムアウト");

inline const QString kRuleOpen = QStringLiteral("：[");
inline const QString kRuleClose = QStringLiteral("]");
inline const QString kRegistered = QStringLiteral("が迷惑メールとして登録されています。");
inline const QString kHeadersOnly = QStringLiteral("[ヘッダーのみ受信]設定によって登録されたメールです。");
inline const QString kChooseFetchOrDelete = QStringLiteral("取込みか削除を指定してください。");

// The pop-up notifier's refresh of a mail gone from the spam box.
inline const QString kPopUpRefresh = QStringLiteral("ReFlesh");
inline const QString kPopUpSpamBox = QStringLiteral("5");

}  // namespace ScreeningTexts
