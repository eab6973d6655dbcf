// The texts of the local SMTP server: its answers to the mail clients and its
// log lines, spelled as clients and log readers expect them; "%1" is the peer's
// address, a sender or recipient address, or a verb.
#pragma once

#include "foundation/channel/engine_file_path.h"

#include <QString>

namespace SmtpServerTexts {

inline const QString Started = QStringLiteral("SMTPサーバースレッドが起動しました");
inline const QString Done = QStringLiteral("SMTPサーバースレッドが正常終了しました");
// Logged when the recipients of a received mail could not be put beside it.
inline const QString RecipientFileError = QStringLiteral("<RCPT File Write Err>");

inline const QString Greeting = QStringLiteral("220 SMTPZahoServer(Ver2.00) at localhost ready\r\n");
inline const QString Hello = QStringLiteral("250 Hello %1 Welcome SMTPZahoServer(Ver2.00)\r\n");
inline const QString EhloRefused = QStringLiteral("503 Cooamnd not implemented\r\n");
inline const QString Closing = QStringLiteral("221 %1 closing connection\r\n");
inline const QString Ok = QStringLiteral("250 Ok\r\n");
inline const QString SenderOk = QStringLiteral("250 %1 sender OK\r\n");
inline const QString RecipientOk = QStringLiteral("250 %1 Recipient OK\r\n");
inline const QString DataGo = QStringLiteral("354 Enter mail OK; end with <CRLF>.<CRLF>\r\n");
inline const QString Vrfy = QStringLiteral("252 Cannnot VRFY user, but will accept message and attempt delivery\r\n");
inline const QString Expn = QStringLiteral("502 Cooamnd not implemented\r\n");
inline const QString Unknown = QStringLiteral("200 [%1]unkown command\r\n");
inline const QString Received = QStringLiteral("250 mail Reecved OK\r\n");
inline const QString RegistNg = QStringLiteral("343 mail Regist NG\r\n");
inline const QString Syntax = QStringLiteral("500 Syntax error, Command unrecognized\r\n");
// The answer to a client given no place, before it is closed
// (RFC 5321's 421, service not available).
inline const QString NoPlace = QStringLiteral("421 all connections in use, try again later\r\n");
// The answer to an argument holding a TAB, CR, LF or NUL.
inline const QString BadArgument = QStringLiteral("501 Syntax error in parameters or arguments\r\n");
// The answer to MAIL from a local account that may not send (neither the
// station's own nor one that received its mail here lately), with the account.
inline const QString NotAllowed = QStringLiteral(
    "550 Not accepted from local account %1: only the station's own account, or one that has just logged in to "
    "this station's POP3 server (POP before SMTP), may send\r\n");
// The answer to a RCPT beyond the recipients one mail takes (RFC 5321 4.5.3.1.10).
inline const QString TooManyRecipients = QStringLiteral("452 Too many recipients\r\n");
// The answer to a mail larger than the station takes (RFC 5321
// 4.5.3.1.10), with its limit in bytes.
inline const QString TooLarge = QStringLiteral("552 Mail too large: this station takes mail of at most %1 bytes\r\n");

// Log lines: a client that did not greet in time; a mail refused
// for its local account; a mail larger than the limit; a mail whose filing
// the main program did not confirm in time, refused.
inline const QString GreetingTimedOut = QStringLiteral("HELOのないまま時間切れになりました");
inline const QString SenderRefused = QStringLiteral(
    "ローカルアカウント %1 からのメールを断りました（ステーションのアカウントでも、ローカルのPOP3サーバーに"
    "正しいパスワードでログインしたばかりのアカウントでもありません）");
inline const QString MailTooLarge = QStringLiteral("%1 バイトを超えるメールを断りました");
inline const QString FilingUnanswered =
    QStringLiteral("メインプログラムの登録が間に合わなかったメールを断りました");
// Logged when the main program's copy of a mail could not be put in
// place (it took the copy back first, or the send box refused it).
inline const QString FilingNotPlaced =
    QStringLiteral("メインプログラムが登録したメールを送信ホルダーに置けなかったので断りました");

// The file beside a received mail with its envelope recipients.
inline const QString RecipientFileSuffix = QStringLiteral(".rcpt");
inline const QString& TempPrefix = EngineFilePath::HandInPrefix;

}  // namespace SmtpServerTexts
