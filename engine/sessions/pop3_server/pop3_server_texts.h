// What the local POP3 server answers and logs.
#pragma once

#include <QString>

namespace Pop3ServerTexts {

inline const char* const Greeting = "+OK POP3ZahoServer(Ver2.00) at localhost ready %1\r\n";
inline const char* const Stamp = "<%1.%2@localhost>";
inline const char* const PasswordRequired = "+OK password required for %1\r\n";
inline const char* const MissingUser = "-ERR missing user name argument\r\n";
inline const char* const Maildrop = "+OK maildrop has %1 messages(%2 octets)\r\n";
inline const char* const AuthFailure = "-ERR authentication failure\r\n";
inline const char* const NoSupport = "-ERR No Sport %1\r\n";
inline const char* const NoNumber = "-ERR message-number dose no exist\r\n";
inline const char* const TwoNumbers = "+OK %1 %2\r\n";
inline const char* const Ok = "+OK\r\n";
inline const char* const ListLine = "%1 %2\r\n";
inline const char* const End = ".\r\n";
inline const char* const NotExist = "-ERR %1 dose not exist\r\n";
inline const char* const MessageNotExist = "-ERR message %1 dose not exist\r\n";
inline const char* const SigningOff = "+OK POP3ZahoServer(Ver2.00) at localhost signing off\r\n";
inline const char* const Unknown = "-ERR [%1]unkown command\r\n";
// The answer to CAPA (RFC 2449), before and after the login.
inline const char* const Capabilities = "+OK Capability list follows\r\nUSER\r\nUIDL\r\nTOP\r\n.\r\n";
inline const char* const Unrecognized = "-ERR Syntax error, Command unrecognized\r\n";
// The answer for a message whose copy cannot be read.
inline const char* const Unreadable = "-ERR message %1 can not be read\r\n";
// The answer for a login refused before its password was checked (too
// many logins of its account and name wait, or the main program did not
// answer): a temporary refusal (RFC 2449 response code, RFC 3206's SYS/TEMP),
// never the wrong-password answer. Clients read "service unavailable" as a
// busy server (fetchmail: "Server busy").
inline const char* const NotChecked = "-ERR [SYS/TEMP] login not checked, service unavailable for now; try again later\r\n";
// The answer to a client given no place (every place of the local
// servers, or its local account's share, is taken), before it is closed.
// fetchmail reads "wait" as a busy server ("lock busy on server").
inline const char* const NoPlace = "-ERR [SYS/TEMP] all connections in use, wait and try again later\r\n";
// The answer for an argument holding a TAB, CR, LF or NUL.
inline const char* const BadArgument = "-ERR invalid character in argument\r\n";

// Log lines: failed logins of one local account and user name in a
// row (the guesses of the provider's password that someone may be making),
// a login refused unchecked with the count of its row, and a client that did
// not log in in time.
inline const QString LoginFailures =
    QStringLiteral("ユーザー %1 のログイン失敗が %2 回続いています（ローカルアカウント %3）");
inline const QString LoginQueueFull =
    QStringLiteral("ユーザー %1 のログインが待ちきれないため確認せずに拒否しました（ローカルアカウント %2、%3 回目）");
inline const QString LoginTimedOut = QStringLiteral("ログインされないまま時間切れになりました");

inline const QString Started = QStringLiteral("POP3サーバースレッドが起動しました");
inline const QString Finished = QStringLiteral("POP3サーバースレッドが正常終了しました");

}  // namespace Pop3ServerTexts
