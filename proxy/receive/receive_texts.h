// The receive run's own texts: status line, error message, pop-up words.
#pragma once

#include <QString>

namespace ReceiveTexts {

inline const QString kReceiving = QStringLiteral("メール受信中");
// "［" + domain + "］受信エラーです"
inline const QString kErrorOpen = QStringLiteral("［");
inline const QString kErrorClose = QStringLiteral("］受信エラーです");
// Added when the station's disk is full or nearly so (%1: megabytes left).
inline const QString kDiskFull = QStringLiteral(
    "\r\nディスクの空きが足りないため、メールを保存できません（空き %1 MB）。"
    "不要なファイルを消して空きを作ってから、もう一度受信してください。メールはサーバーに残っています。");
// The receive's index could not be written: the mails fetched stay on the
// provider until it can. The path and the cause follow.
inline const QString kIndexNotWritten = QStringLiteral(
    "受信メールの一覧ファイルに書き込めないため、メールを受け取れません。メールはサーバーに残っています。"
    "ディスクの空きと書き込みの権限を確かめてください：");
inline const QString kUnread = QStringLiteral("未開封");
inline const QString kPopUpRunStart = QStringLiteral("RS");
inline const QString kPopUpRunEnd = QStringLiteral("RE");
inline const QString kReportOk = QStringLiteral("OK");
inline const QString kHeadKeepExtension = QStringLiteral(".head");

// Log lines of a fetched mail that stays on the provider's server.
inline const QString kLogNotPlain = QStringLiteral("受信メールの名前が不正です、サーバーに残します [%1]");
inline const QString kLogMoveFailed = QStringLiteral("受信メールを受信フォルダーに移せません、サーバーに残します [%1]");
inline const QString kLogRowFailed = QStringLiteral("受信メールの行を保存できません、サーバーに残します [%1]");
inline const QString kLogSyncFailed = QStringLiteral("受信メールをディスクに書き込めません、サーバーに残します [%1]");
inline const QString kLogCollision = QStringLiteral("同じIDの別のメールです、別名で保存します [%1 -> %2]");
// A stored mail without an account (a filing cut short before its row) is
// the mail of the account whose provider still holds it.
inline const QString kLogOwnerGiven = QStringLiteral("アカウントのないメールにこのアカウントを付けました [%1]");
inline const QString kLogRunOpen = QStringLiteral("受信中のため受信要求を無視しました");
inline const QString kLogBadFile = QStringLiteral("エンジンのファイル名が不正です [%1]");

}  // namespace ReceiveTexts
