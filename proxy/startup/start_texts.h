// The start-up's own texts.
#pragma once

#include <QString>

namespace StartTexts {

inline const QString kAlreadyRunning = QStringLiteral("既にKivoMailが起動しています。");
// %1 the number of mails.
inline const QString kDraftsKept = QStringLiteral(
    "書き込みの途中で終わったメールが%1通ありました。\r\n書きかけのメールとしてメモ帳に入れました。");
inline const QString kNoAccount = QStringLiteral("アカウントが登録されていません！\r\nメーラーの設定を参考に設定してください。");
// Where no display shows the account dialog, the account is added by hand.
inline const QString kNoAccountHowTo = QStringLiteral(
    "\r\n\r\n画面がないため、アカウントの設定画面は出せません。アカウントはデータフォルダの「%1」に1行で書いてから、"
    "もう一度起動してください（書き方は README にあります）。パスワードは最初の保存で保護されます。"
    "\r\n受信するアカウントと標準のアカウントは、設定ファイル「%2」の [%3] の「%4」と「%5」に"
    "アカウントIDで書きます（書かなければ \"0001\"）。");
// No master account has the standard id and no display shows the settings.
inline const QString kNoStandardAccount = QStringLiteral(
    "標準アカウントが見つかりません！\r\n\r\n画面がないため、メールチェック設定の画面は出せません。"
    "設定ファイル「%1」の [%2] の「%3」（今は \"%4\"）に、アカウントファイル「%5」の親アカウント"
    "（ﾏｽﾀｰ情報が \"0000\"）のアカウントIDを書いてから、もう一度起動してください。");
// A stored port the local servers cannot use.
inline const QString kPortRefused = QStringLiteral(
    "設定ファイル「%1」の [%2] の「%3」= \"%4\" はポート番号として使えません（1～65535）。%5 番で待ち受けます。");

}  // namespace StartTexts
