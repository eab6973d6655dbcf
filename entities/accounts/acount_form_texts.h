// Captions and notices of the account dialog, exactly as the user reads them.
#pragma once

#include <QString>

namespace AcountFormTexts {

// The same text the form holds as its caption before Start.
inline const QString kCaptionUnset = QStringLiteral("アカウント情報");
inline const QString kCaptionNew = QStringLiteral("アカウント新規登録画面");
inline const QString kCaptionUpdate = QStringLiteral("アカウント登録変更画面");
inline const QString kCaptionChild = QStringLiteral("アカウント（子供）登録画面");
inline const QString kCaptionDelete = QStringLiteral("削除画面");
inline const QString kExeRegister = QStringLiteral("登録");
inline const QString kExeUpdate = QStringLiteral("更新");
inline const QString kExeDelete = QStringLiteral("削除");
inline const QString kCancel = QStringLiteral("キャンセル");
inline const QString kMailView = QStringLiteral("ﾒｰﾙ確認");

// Field labels; the empty-field notice names them.
inline const QString kLabelSmtp = QStringLiteral("SMTPｻｰﾊﾞｰ");
inline const QString kLabelPop3 = QStringLiteral("POP3ｻｰﾊﾞｰ");
// The domain is the one of these five that Register accepts empty.
inline const QString kLabelDomain = QStringLiteral("ﾄﾞﾒｲﾝ名");
inline const QString kLabelUser = QStringLiteral("ﾕｰｻﾞｰ名");
inline const QString kLabelPassword = QStringLiteral("ﾊﾟｽﾜｰﾄﾞ");
inline const QString kLabelMaster = QStringLiteral("ﾏｽﾀｰﾒｰﾙAddr");
inline const QString kLabelNick = QStringLiteral("ﾆｯｸﾈｰﾑ");
inline const QString kLabelAcount = QStringLiteral("ｱｶｳﾝﾄ");
inline const QString kLabelMailer = QStringLiteral("ﾒｰﾗｰ選択");
inline const QString kLabelSmtpPort = QStringLiteral("SMTP Port No");
inline const QString kLabelPop3Port = QStringLiteral("POP3 Port No");
// Minutes; a child takes its master's value when it lies within 1 to 99, otherwise 15.
inline const QString kLabelPbs = QStringLiteral("有効期間");
inline const QString kLabelMinutes = QStringLiteral("分");
// Days; a child takes its master's value when it lies within 1 to 30, otherwise 1.
inline const QString kLabelKeep = QStringLiteral("保存期間");
inline const QString kLabelDays = QStringLiteral("日");

// The option labels follow the order of AcountForm::Box, from kBoxMaster to kBoxKeep.
inline const QString kOptionMaster = QStringLiteral("ﾏｽﾀｰｱｶｳﾝﾄ");
inline const QString kOptionPostPet = QStringLiteral("PostPet用");
inline const QString kOptionApop = QStringLiteral("APOP使用");
inline const QString kOptionOwnLogin = QStringLiteral("ﾕｰｻﾞｰ名とPOPｻｰﾊﾞｰに接続するｱｶｳﾝﾄ名が別");
inline const QString kOptionUidl = QStringLiteral("UIDL使用");
inline const QString kOptionHeadersOnly = QStringLiteral("ﾍｯﾀﾞｰのみ受信");
inline const QString kOptionPbs = QStringLiteral("POP before SMTP");
inline const QString kOptionKeep = QStringLiteral("ｻｰﾊﾞｰにﾒｰﾙ保存");
inline const QString kHeadersOnlyTip = QStringLiteral("受信したメールは迷惑メール一覧に入り、取り込むかどうかを決めてから受信します");

// Notices of the save.
inline const QString kNotRegistered = QStringLiteral("[%1]が登録されてません！");
// For a port outside 1 to 65535, the SMTP and the POP3 port alike.
inline const QString kBadPort = QStringLiteral("ポート番号が正しく登録されていません！");
// For a new account with the master box ticked whose user name and domain already stand together
// in a row.
inline const QString kAlreadyRegistered = QStringLiteral("既にアカウント登録されています！");
// For a child when no master with an id above 0 is chosen.
inline const QString kNoMaster = QStringLiteral("マスター登録されていません！");
// A question, not a notice: the save goes on only when askYesNo returns 6.
inline const QString kMasterChange = QStringLiteral("マスターを本当に変更しますか？");
// Told only with both the master and the own-login box ticked; in other cases an empty login name
// becomes the user name.
inline const QString kNoLoginName = QStringLiteral("アカウント名が登録されていません！");
// The comparison behind it takes the user name and both servers, ignoring case, and leaves out the
// domain.
inline const QString kSameMailbox = QStringLiteral("同じユーザー名とサーバーのアカウントが既に登録されています！");
// %1 takes the sentence of AcountPassword::KeyProblem; the command that makes the key private may
// follow on a further line.
inline const QString kCannotProtect = QStringLiteral("パスワードを保護できないため保存しません！\r\n%1");
// WriteCause::Told joins this with the error of the failed write.
inline const QString kSaveFailed = QStringLiteral("アカウント情報を保存できませんでした！");

// A kept password its key does not open.
inline const QString kKeyMissing = QStringLiteral("鍵ファイル[%1]が見つかりません。");
// Chosen when the key file's mode has any permission bit for group or others.
inline const QString kKeyOpenToOthers = QStringLiteral("鍵ファイル[%1]は他のユーザーも読めるため使えません。");
// What remains when the file exists and is private.
inline const QString kKeyOther = QStringLiteral("鍵ファイル[%1]では開けません。");
// What mends it: a key others may read is made private (%1 the command's
// path); any other problem a new password mends.
inline const QString kKeyMakePrivate =
    QStringLiteral("端末で次のコマンドを実行して鍵ファイルを自分だけが読めるようにし、KivoMailを起動し直してください。\r\n"
                   "chmod 600 %1");
inline const QString kReenterPassword = QStringLiteral("パスワードを入れ直してください。");
inline const QString kReenterAtStart = QStringLiteral("アカウント設定でパスワードを入れ直してください。");
inline const QString kPasswordUnopened = QStringLiteral("保存されているパスワードを開けません！\r\n%1\r\n%2");
inline const QString kStartUnopened =
    QStringLiteral("次のアカウントの保存されているパスワードを開けません！\r\n%1\r\n%2\r\n"
                   "このアカウントでは送受信しません。%3");
inline const QString kLogUnopened = QStringLiteral("[%1]のパスワードを開けないため接続しません");

// The master cell of an account that is itself a master. Its number is 0, the same text
// IdHighWater::IdText gives for 0, and Register tests that number to tell a master from a child.
inline const QString kMasterCell = QStringLiteral("0000");
// Prefix, id and suffix together name an account's sign file, such as "Sign0003.txt".
inline const QString kSignPrefix = QStringLiteral("Sign");
inline const QString kSignSuffix = QStringLiteral(".txt");
// What a list shows in place of a password.
inline const QString kPasswordMask = QStringLiteral("********");

}  // namespace AcountFormTexts
