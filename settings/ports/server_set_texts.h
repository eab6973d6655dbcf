// The local server ports dialog's messages.
#pragma once

#include <QString>

namespace ServerSetTexts {

// Texts shaped so that a server name fits between kMailerHead and kMailerTail to make one
// sentence, while kRetry and kPortRange are complete sentences by themselves.
inline const QString kMailerHead = QStringLiteral("メーラーの");
inline const QString kMailerTail = QStringLiteral("ポート設定をこの設定値に変更してください。");
inline const QString kSmtp = QStringLiteral("ＳＭＴＰ");
inline const QString kPop3 = QStringLiteral("ＰＯＰ３");
inline const QString kBoth = QStringLiteral("ＳＭＴＰ／ＰＯＰ３");
inline const QString kRetry = QStringLiteral("設定ミスです、再設定してください。");
inline const QString kPortRange = QStringLiteral("ポート番号は1～65535の範囲で設定してください。");

}  // namespace ServerSetTexts
