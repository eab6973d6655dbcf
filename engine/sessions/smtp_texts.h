// The texts of the two SMTP dialogues: what the engine says to a provider or
// a local mail client and what it writes to the communication log. They are
// the system's own, spelling included; local mail clients and the main
// program's users know them as they stand.
#pragma once

#include <QByteArray>
#include <QString>

namespace SmtpTexts {

// Log texts of the send session (to a provider).
inline const QString LogErrorReply = QStringLiteral("[%1]エラー応答です");
inline const QString LogClientDone = QStringLiteral("SMTPクライアント正常終了しました");

// Log texts of the local server.
inline const QString LogServerStarted = QStringLiteral("SMTPサーバースレッドが起動しました");
inline const QString LogServerDone = QStringLiteral("SMTPサーバースレッドが正常終了しました");
// Our own: the recipients of a received mail could not be put beside it.
inline const QString LogRecipientFileError = QStringLiteral("<RCPT File Write Err>");

// Commands the send session makes itself.
inline const QByteArray CommandRset = QByteArrayLiteral("RSET\r\n");
inline const QByteArray CommandQuit = QByteArrayLiteral("QUIT\r\n");

// Answers of the local server; "%1" is the peer's address, a sender or
// recipient address, or a verb.
inline const QString AnswerGreeting = QStringLiteral("220 SMTPZahoServer(Ver2.00) at localhost ready\r\n");
inline const QString AnswerHello = QStringLiteral("250 Hello %1 Welcome SMTPZahoServer(Ver2.00)\r\n");
inline const QString AnswerEhlo = QStringLiteral("503 Cooamnd not implemented\r\n");
inline const QString AnswerClosing = QStringLiteral("221 %1 closing connection\r\n");
inline const QString AnswerOk = QStringLiteral("250 Ok\r\n");
inline const QString AnswerSender = QStringLiteral("250 %1 sender OK\r\n");
inline const QString AnswerRecipient = QStringLiteral("250 %1 Recipient OK\r\n");
inline const QString AnswerData = QStringLiteral("354 Enter mail OK; end with <CRLF>.<CRLF>\r\n");
inline const QString AnswerVrfy = QStringLiteral("252 Cannnot VRFY user, but will accept message and attempt delivery\r\n");
inline const QString AnswerExpn = QStringLiteral("502 Cooamnd not implemented\r\n");
inline const QString AnswerUnknown = QStringLiteral("200 [%1]unkown command\r\n");
inline const QString AnswerReceived = QStringLiteral("250 mail Reecved OK\r\n");
inline const QString AnswerRegistNg = QStringLiteral("343 mail Regist NG\r\n");
inline const QString AnswerSyntax = QStringLiteral("500 Syntax error, Command unrecognized\r\n");

// The side file beside a received mail with its envelope recipients.
inline const QString RecipientFileSuffix = QStringLiteral(".rcpt");
// The body file of a mail to send: work folder + MSID + this.
inline const QString BodyFileSuffix = QStringLiteral(".smtp");

}  // namespace SmtpTexts
