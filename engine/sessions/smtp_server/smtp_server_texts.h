// The texts of the local SMTP server: its answers to the mail clients and its
// log lines, spelled as clients and logs have always seen them; "%1" is the peer's
// address, a sender or recipient address, or a verb.
#pragma once

#include <QString>

namespace SmtpServerTexts {

inline const QString Started = QStringLiteral("SMTPサーバースレッドが起動しました");
inline const QString Done = QStringLiteral("SMTPサーバースレッドが正常終了しました");
// Our own: the recipients of a received mail could not be put beside it.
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
// Our own: the answer to a client given no place, before it is closed
// (RFC 5321's 421, service not available).
inline const QString NoPlace = QStringLiteral("421 all connections in use, try again later\r\n");
// Our own: an argument holding a TAB, CR, LF or NUL.
inline const QString BadArgument = QStringLiteral("501 Syntax error in parameters or arguments\r\n");

// Our own log line: a client that did not greet in time.
inline const QString GreetingTimedOut = QStringLiteral("HELOのないまま時間切れになりました");

// The file beside a received mail with its envelope recipients.
inline const QString RecipientFileSuffix = QStringLiteral(".rcpt");
inline const QString TempPrefix = QStringLiteral("SSMTP");

}  // namespace SmtpServerTexts
