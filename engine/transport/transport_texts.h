// The texts the network primitives leave for their callers to log.
#pragma once

#include <QString>

namespace TransportTexts {

inline const QString TimedOut = QStringLiteral("タイムアウトしました。");
inline const QString Stopped = QStringLiteral("強制終了されました。");
inline const QString StoppedInTransfer = QStringLiteral("強制終了されました");
inline const QString ServerClosing = QStringLiteral("サーバーを終了します。");
inline const QString ReceiveTimedOut = QStringLiteral("受信タイムアウトが発生しました");
inline const QString SendFailed = QStringLiteral("<WSASend NG>");
inline const QString ReceiveFailed = QStringLiteral("<WSARecv NG>");
inline const QString LookupError = QStringLiteral("エラー№[%1]");
inline const QString HostLine = QStringLiteral("Host ->[%1]");
inline const QString AliasLine = QStringLiteral("Alias->[%1]");
inline const QString AddressLine = QStringLiteral("IP   ->[%1]");
inline const QString ProbeWinner = QStringLiteral("IP   ->[%1]\tUseTime=%2[msec]【このアドレスを使用して通信する】");
inline const QString SocketFailed = QStringLiteral("socket()エラー");
inline const QString EventSelectFailed = QStringLiteral("WSAEventSelect()エラー");
inline const QString ConnectFailed = QStringLiteral("connect()エラー");
inline const QString BindFailed = QStringLiteral("bind()エラー");
inline const QString ListenFailed = QStringLiteral("listen()エラー");
inline const QString AcceptFailed = QStringLiteral("accept()エラー");
inline const QString WrongMode = QStringLiteral("動作モード設定エラー");
inline const QString ConnectError = QStringLiteral("[%1]-Connect Error");
inline const QString SendError = QStringLiteral("[%1]-Send Error");
inline const QString RecvError = QStringLiteral("[%1]-Recv Error");
inline const QString CloseError = QStringLiteral("[%1]-Close Error");
inline const QString Accepted = QStringLiteral("%1=[Connection accepted on socket:%2 from:%3]");
inline const QString FileOpenError = QStringLiteral("<File Open Err>");
inline const QString FileMappingError = QStringLiteral("<File Mapping Err>");
inline const QString TerminatorError = QStringLiteral("[%1]<データ送信終了エラー>");
inline const QString ConnectOk = QStringLiteral("Connect OK");
inline const QString CloseOk = QStringLiteral("Close OK");

// Logged for a line longer than we take, a peer that closed in the
// middle of a reply, a body file that could not be written, and a probe that cannot
// open an ICMP socket on this machine.
inline const QString LineTooLong = QStringLiteral("<受信行が長すぎます(64KiB超)>");
inline const QString ReplyTooLong = QStringLiteral("<応答が長すぎます>");
inline const QString PeerClosedMidReply = QStringLiteral("<応答の途中で切断されました>");
inline const QString FileWriteError = QStringLiteral("<File Write Err>");
inline const QString ProbeUnavailable =
    QStringLiteral("ICMPソケットが使えないため先頭のアドレスを使用します->[%1]");
// Logged for a local client turned away because the clients of its local
// account hold their share of the local servers' places.
inline const QString AccountShareTaken =
    QStringLiteral("ローカルアカウント %1 の接続が割り当て分に達しているため断りました");
// Logged to say whose program holds the loopback address and port a local
// server could not open, that the server waits for it, and that it is the
// server's now.
inline const QString PortHeldBy = QStringLiteral("ポート %1 はローカルアカウント %2 のプログラムが使用しています");
inline const QString PortAwaited = QStringLiteral("ポート %1 が空きしだい待ち受けます");
inline const QString PortTakenBack = QStringLiteral("ポート %1 が空いたので待ち受けを始めました");
// Logged when a mail's end line is held back, since no main program could
// file the mail as sent (the provider keeps nothing; the mail waits in 送信).
inline const QString EndLineHeld =
    QStringLiteral("<KivoMailが応答しないため、メールの終わりを送らずに切断します>");

}  // namespace TransportTexts
