// What the POP3 fetch logs and sends.
#pragma once

#include <QString>

namespace Pop3ClientTexts {

inline const QString NegativeReply = QStringLiteral("[%1]エラー応答です");
inline const QString ApopFallback = QStringLiteral("APOP失敗のため通常系に変更");
inline const QString Finished = QStringLiteral("POP3クライアント正常終了しました");
// A mail did not arrive whole: a new connection goes on with the others.
inline const QString NextAfterStall = QStringLiteral("受信が完了しないメールを残して接続し直します");
// The main program did not answer the filing of a fetched mail in time.
inline const QString FilingUnanswered = QStringLiteral("メール%1の登録に応答がないためサーバーに残します");

inline const char* const Apop = "APOP %1 %2\r\n";
inline const char* const User = "USER %1\r\n";
inline const char* const Pass = "PASS %1\r\n";
inline const char* const Stat = "STAT\r\n";
inline const char* const List = "LIST\r\n";
inline const char* const Uidl = "UIDL\r\n";
inline const char* const Top = "TOP %1 0\r\n";
inline const char* const Retr = "RETR %1\r\n";
inline const char* const Dele = "DELE %1\r\n";
inline const char* const Quit = "QUIT\r\n";

// The prefix of the temporary listing and header files.
inline const QString TempPrefix = QStringLiteral("CPOP3");

}  // namespace Pop3ClientTexts
