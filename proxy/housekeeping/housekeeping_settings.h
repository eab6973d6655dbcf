// The options box housekeeping works by: the three age rules, what to do
// with mail of no user, and whether background work shows its progress.
#pragma once

#include "proxy/core/proxy_options.h"

#include <QString>

struct HousekeepingSettings {
    AgeRule unreadRule{1, 0};   // "未開封メールの処理": 受信 -> 受信済
    AgeRule packRule{1, 30};    // "圧縮処理": 受信済, 送信済 -> 圧縮 or 削除
    AgeRule eraseRule{1, 10};   // "削除処理": 圧縮, 削除 -> erased
    int unownedDelete = 0;      // "未処理メール処理モード": 1 = mail of no user is deleted automatically
    int statusMode = 0;         // "状況表示モード": 1 = progress window
};

namespace Housekeeping {

// The settings the passes use; the main program fills them from its options.
HousekeepingSettings& Settings();
// "未処理メール処理モード" from the settings store (0 when missing or not a number).
int ReadUnownedDelete();

}  // namespace Housekeeping
