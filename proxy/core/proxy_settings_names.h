// The keys of the main program's options (application "Ostrel", section
// "ProxyForm", the main window's name).
#pragma once

#include "entities/accounts/standard_account.h"
#include "foundation/settings/settings_names.h"

#include <QString>

namespace ProxySettings {

// A reference to the shared string, not a second copy: the name is spelled in one place, and a
// change there moves where these options are looked up.
inline const QString& kApp = SettingsNames::kAppOstrel;
inline const QString& kSection = StandardAccount::kSection;

inline const QString kDtalk = QStringLiteral("DTALK使用");
inline const QString kWave = QStringLiteral("Wave使用");
// The text itself is the stored key, so ＤＩＲ must keep its full-width letters: typed as DIR it
// would be a different key, and values saved earlier would no longer be found.
inline const QString kAttachDir = QStringLiteral("添付ファイルＤＩＲ");
inline const QString kImportDir = QStringLiteral("インポートファイルＤＩＲ");
inline const QString kPostPetReply = QStringLiteral("ポストペット自動返信");
inline const QString kMopsel = QStringLiteral("Mopsel使用");
// This key and the next belong to StandardAccount; the references hold both sides to one spelling.
inline const QString& kStandardAccount = StandardAccount::kStandardKey;
inline const QString& kCheckAccounts = StandardAccount::kPolledKey;
inline const QString kUnreadRule = QStringLiteral("未開封メールの処理");
inline const QString kUnreadMoveMinutes = QStringLiteral("未開封メール移動時間指定");
inline const QString kOuterMailerDelete = QStringLiteral("外部メーラー削除");
inline const QString kPackRule = QStringLiteral("圧縮処理");
inline const QString kEraseRule = QStringLiteral("削除処理");
inline const QString kIntervalMode = QStringLiteral("インターバルモード");
inline const QString kIntervalTime = QStringLiteral("インターバルタイム");
inline const QString kKivoMailerMode = QStringLiteral("KivoMailメーラーモード");
inline const QString kDefaultMailerMode = QStringLiteral("デフォルトメーラーモード");
// Full-width ＳＭＴＰ here, plain SMTP in kSmtpPort: the two spellings are not interchangeable.
inline const QString kSmtpSendMode = QStringLiteral("ＳＭＴＰ送信モード");
inline const QString kGroupExpand = QStringLiteral("グループ展開モード");
inline const QString kStatusMode = QStringLiteral("状況表示モード");
inline const QString kAutoUser = QStringLiteral("自動ユーザー登録");
inline const QString kSpamMode = QStringLiteral("迷惑モード");
inline const QString kSpamSize = QStringLiteral("迷惑サイズ");
inline const QString kSplitMode = QStringLiteral("分割送信モード");
inline const QString kSplitSize = QStringLiteral("分割送信サイズ");
inline const QString kPopUpMode = QStringLiteral("ポプアップモード表示");
inline const QString kVirusScan = QStringLiteral("VB2002メール検索機能");
inline const QString kProgramState = QStringLiteral("Program状態");
inline const QString kSmtpPort = QStringLiteral("SMTPポート番号");
inline const QString kPop3Port = QStringLiteral("POP3ポート番号");
// DefaultMailer's start-up saves the handlers it found under this key and the next before taking
// over, and reads them back when the registry shows our own handler or the last run ended
// uncleanly.
inline const QString kDefaultWinMailer = QStringLiteral("DefaultWinMailer");
inline const QString kDefaultWinEml = QStringLiteral("DefaultWinEML");
inline const QString kMailboxShown = QStringLiteral("サブ画面表示");
inline const QString kLogShown = QStringLiteral("ログ画面表示");
inline const QString kTopMost = QStringLiteral("先頭表示");

}  // namespace ProxySettings
