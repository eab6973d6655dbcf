// What the send run tells the family when a file its mails need cannot be
// written; the path and the cause follow. Each is told once, until that file
// is written again; the mails wait in the send box, never sent without it.
// And why a provider refused a send, in its own words.
#pragma once

#include <QString>

namespace SendTexts {

// A mail's body, or a part of a split mail, as the engine sends it.
inline const QString kMailNotWritten = QStringLiteral("送信するメールを書き込めません。メールは送信箱に残ります：");
// The run's script, which the engine reads when the run starts.
inline const QString kScriptNotWritten =
    QStringLiteral("送信するメールの一覧を書き込めません。メールは送信箱に残ります：");

// A mail the provider took that cannot be moved to 送信済 (a folder the
// station may not write, a full disk): it is not sent again meanwhile.
inline const QString kSentNotFiled =
    QStringLiteral("送信したメールを［送信済］に移せません。移せるまで、このメールは二度と送りません：");

// The recipients of a sent mail a member's client handed in, kept beside it
// in 送信済: without them the mail is taken to have reached everyone, and
// the same mail handed in again is never sent.
inline const QString kEnvelopeNotKept = QStringLiteral(
    "送信したメールの宛先一覧を［送信済］に書き込めません。このメールがメールソフトからもう一度渡されても、送りません：");

// The marks' folder, where the engine marks a mail the provider took right
// where it hears so: without a mark a kill could send the mail again, so no
// mail's end goes out until a mark can be written.
inline const QString kMarkNotWritten =
    QStringLiteral("送信済みの印を書き込めません。書き込めるまで、メールは送らずに［送信］に残します：");

// The provider's reply that refused a send, below the send error: the mail
// waits in 送信.
inline const QString kProviderRefused = QStringLiteral("プロバイダーの応答：%1");

// A split mail of which the provider took some parts: %1 its subject, %2
// the number of its parts, %3 those sent, %4 those left.
inline const QString kPartlySent =
    QStringLiteral("分割メール「%1」は、%2通のうち%3通を送りました。残りの%4通は次の送信で送ります。");

}  // namespace SendTexts
