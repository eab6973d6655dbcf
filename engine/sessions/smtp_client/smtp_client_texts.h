// The texts of the send session: the commands it makes itself and its log
// lines, spelled as the servers and the family's log readers expect them.
#pragma once

#include <QByteArray>
#include <QString>

namespace SmtpClientTexts {

inline const QString ErrorReply = QStringLiteral("[%1]エラー応答です");
inline const QString Done = QStringLiteral("SMTPクライアント正常終了しました");
// Logged when the lasting mark of a mail the server took could not be written
// (the mail is filed only when the main program hears of it).
inline const QString MarkNotWritten = QStringLiteral("送信済みの印を書き込めません：%1");
// A mail's end line held back, since its mark could not be made
// ready (the provider keeps nothing; the mail waits in 送信).
inline const QString MarkNotReady =
    QStringLiteral("<送信済みの印を書き込めないため、メールの終わりを送らずに切断します：%1>");

inline const QByteArray Rset = QByteArrayLiteral("RSET\r\n");
inline const QByteArray Quit = QByteArrayLiteral("QUIT\r\n");

// The body file of a mail to send: work folder + MSID + this.
inline const QString BodyFileSuffix = QStringLiteral(".smtp");

}  // namespace SmtpClientTexts
