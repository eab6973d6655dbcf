// The texts of the local server handlers, in one place.
#pragma once

#include <QString>

namespace LocalServerTexts {

// The port-in-use message: server name + head + port + middle (+ the
// holder's line) + tail.
inline const QString kSmtpName = QStringLiteral("ＳＭＴＰ");
inline const QString kPop3Name = QStringLiteral("ＰＯＰ３");
inline const QString kPortInUseHead = QStringLiteral("のポートアドレス[");
inline const QString kPortInUseMiddle = QStringLiteral("]は既に使用されています。");
inline const QString kPortInUseTail = QStringLiteral("\r\n変更してください");
// The port-in-use message's line naming the local account whose program
// holds the port. Another account's program on the family's port hears the
// family's passwords.
inline const QString kPortHolder = QStringLiteral(
    "\r\n使用しているのは、このパソコンのローカルアカウント %1 のプログラムです。");
// Its line naming the loopback addresses that program holds. A client set
// to "localhost" may try either, and reach that program instead of the
// station.
inline const QString kPortAddresses = QStringLiteral(
    "\r\n使用されているアドレスは %1 です。「localhost」に設定したメールソフトは、"
    "このプログラムに接続することがあります。");

// The words of the listener reports.
inline const QString kReportOk = QStringLiteral("OK");
inline const QString kReportNg = QStringLiteral("NG");
inline const QString kKindSmtpServer = QStringLiteral("SSMTP");

// The notices of a mail handed in by a local client.
inline const QString kNewMail = QStringLiteral("新規登録です");
inline const QString kBadMail = QStringLiteral("データが不正と思われますのでデータは破棄します");
inline const QString kReplaced = QStringLiteral("既に登録されているので過去のデータを削除し新規登録します");
// The notice of a mail that waits in 送信 already (a client that did not hear
// it taken hands it in again); nothing more is filed.
inline const QString kAlreadyWaiting = QStringLiteral("同じメールが既に送信を待っています");
// The notice of a mail that went to the provider already, to every recipient
// this hand-in names; nothing is filed or sent again.
inline const QString kAlreadySent = QStringLiteral("同じメールは既に送信しました");

// A mail the local POP3 server could not copy for its client (logged; the
// mail waits for the next check); the copy's path and the cause follow.
inline const QString kCopyNotServed = QStringLiteral("メールを受信用に写せませんでした：");
// The envelope's recipients of a mail handed in, not kept beside it; the
// path and the cause follow.
inline const QString kRecipientsNotSaved = QStringLiteral("送信するメールの宛先を保存できません：");
// The maildrop list a local mail client's login hands over, not written (the
// login is refused); the path and the cause follow.
inline const QString kMaildropNotWritten = QStringLiteral("メールソフトに渡すメールの一覧を書き込めません：");

// A mail's type cell that names the PostPet client (compared without case).
inline const QString kPostPetType = QStringLiteral("PostPet");
// The pop-up notifier's word for a mail that changed box.
inline const QString kReFlesh = QStringLiteral("ReFlesh");
// The mark of a receive row that leaves the table at the sign-off.
inline const QString kDeletedState = QStringLiteral("削除");

// The blind-copy header field, taken out of mail from a local client.
inline constexpr char kBccField[] = "bcc:";

// Logins the engine refused without checking them (another program of this
// computer guessing a member's password): told once a run, after this many.
constexpr int kUncheckedLoginsTold = 10;
inline const QString kGuessingNotice = QStringLiteral(
    "ローカルのPOP3サーバーが、パスワードを確かめずに断ったログインが %1 回を超えました。\r\n"
    "このパソコンのローカルアカウント %2 のプログラムが、ユーザー %3 のパスワードを当てようとしているおそれがあります。\r\n"
    "心当たりがなければ、そのプログラムを止めてください。");

// Log lines of the local SMTP server's handlers: a file outside 送信 refused, and a
// mail whose client could not be told it was taken, taken back.
inline const QString kLogPathRefused = QStringLiteral("ローカルSMTP: 送信ホルダー外のファイルは扱いません [%1]");
inline const QString kLogTakenBack =
    QStringLiteral("ローカルSMTP: メールソフトに受け取りを伝えられなかったメールを取り消しました【%1】");

}  // namespace LocalServerTexts
