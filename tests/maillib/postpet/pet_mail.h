// A PostPet mail for the tests: a text part and the pet part, whose record
// holds the pet's name, sub-name and kind and a tail.
#pragma once

#include "platform/cp932.h"
#include "platform/jconv/jconv.h"

#include <QByteArray>
#include <QString>

namespace kivotest {

inline QByteArray counted(const QByteArray& text) { return char(text.size()) + text; }

// A pet record: 30 leading bytes, name, sub-name, kind up to a NUL, 77
// bytes, the tail, and bytes after it.
inline QByteArray petRecord(const QString& tail = QStringLiteral("friend@example.jp")) {
    return QByteArray(30, 'H') + counted(Cp932::encode(QStringLiteral("モモ"))) + counted("sub") + "kuma" +
           QByteArray(1, '\0') + QByteArray(77, 'p') + counted(Cp932::encode(tail)) + QByteArray("TRAILER\x01\x02", 9);
}
constexpr qsizetype kKindEnd = 30 + 5 + 4 + 4;  // the NUL after the kind

inline QByteArray petMail(const QByteArray& record, const QByteArray& subjectLine = "Subject: hello pet\r\n",
                          const QByteArray& extraHeader = {}) {
    return "Message-Id: <pp1@example.jp>\r\n"
           "From: taro@example.jp\r\n" +
           extraHeader +
           "To: hanako@example.jp\r\n" + subjectLine +
           "X-Mailer: PostPet v2.0\r\n"
           "MIME-Version: 1.0\r\n"
           "Content-Type: multipart/mixed; boundary=\"PPB\"\r\n"
           "Date: Mon, 7 Dec 2026 10:00:00 +0900\r\n"
           "\r\n"
           "--PPB\r\n"
           "Content-Type: text/plain; charset=ISO-2022-JP\r\n"
           "\r\n"
           "hello text\r\n"
           "second line\r\n"
           "--PPB\r\n"
           "Content-Type: application/x-postpet\r\n"
           "Content-Transfer-Encoding: base64\r\n"
           "\r\n" +
           JConv::CharToBASE64(record) +
           "\r\n"
           "--PPB--\r\n";
}

}  // namespace kivotest
