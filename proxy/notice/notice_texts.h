// The new-mail notice's own texts: picture keys, captions, the spoken text.
#pragma once

#include <QString>

namespace NoticeTexts {

// Picture keys for the tray and the count panel. The receive side takes its empty key only when
// the receive and spam boxes both have no rows.
inline const QString kRecvEmpty = QStringLiteral("MAIL0RECV");
inline const QString kRecvMail = QStringLiteral("MAILNRECV");
inline const QString kSendEmpty = QStringLiteral("MAIL0SEND");
inline const QString kSendMail = QStringLiteral("MAILNSEND");

// Each word serves the caption and the spoken sentence alike, so a change shows in both.
inline const QString kRecvWord = QStringLiteral("受信");
inline const QString kSendWord = QStringLiteral("送信");

// "受信[3]"
inline QString CountCaption(const QString& word, int n) {
    return word + QStringLiteral("[") + QString::number(n) + QStringLiteral("]");
}
// "受信メールが2件追加されています。"
inline QString AddedSpeech(const QString& word, int added) {
    return word + QStringLiteral("メールが") + QString::number(added) + QStringLiteral("件追加されています。");
}

}  // namespace NoticeTexts
