// A family's mails as they really come, for the benchmarks at scale: of
// every 20 mails, 8 in ISO-2022-JP, 5 in UTF-8 with base64 (as Python's
// email package writes it), 5 HTML pages in UTF-8 (base64 and
// quoted-printable in turn) and 2 with a 20 KB attachment behind an
// ISO-2022-JP text. Mail n holds the search word when Holds(n): one mail in
// 25, of every kind.
#pragma once

#include "maillib/msg_string.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

namespace BenchFamilyMails {

// Text()'s last phrase shares 駅 and で会 with this word but not the whole of it, so a search by
// single characters or pairs also meets mails that do not hold it. Keep the word out of the
// phrases, or Holds() no longer tells which mails match.
inline const QString kWord = QStringLiteral("駅で会い");

// The step of 25 against KindOf's cycle of 20 carries the hits through the kinds: mails 3, 28, 53
// and 78 leave 3, 8, 13 and 18 there, one of each kind, and mail 103 starts again.
inline bool Holds(int n) { return n % 25 == 3; }

enum class Kind { Jis, Utf8Base64, Html, Attached };

inline Kind KindOf(int n) {
    const int k = n % 20;
    return k < 8 ? Kind::Jis : k < 13 ? Kind::Utf8Base64 : k < 18 ? Kind::Html : Kind::Attached;
}

// Lines of a family's everyday Japanese, some 30 of them.
inline QString Text(int n, bool withWord) {
    static const QString kLines[] = {
        QStringLiteral("こんにちは、今日は良い天気ですね。"), QStringLiteral("週末は家族で買い物に行きます。"),
        QStringLiteral("おばあちゃんの誕生日のプレゼントを考えています。"), QStringLiteral("学校の行事は来月です。"),
        QStringLiteral("写真を送ります。みんな元気です。"), QStringLiteral("夕飯は七時ごろになります。"),
        QStringLiteral("Thanks for the photos, see you soon."), QStringLiteral("駅前の本屋で会議の資料を買いました。")};
    QString text;
    for (int line = 0; line < 30; ++line) {
        // Mail n begins with phrase n % 8, so neighbouring mails differ; 30 lines over 8 phrases
        // put each phrase in every mail at least three times.
        text += kLines[(n + line) % 8] + QStringLiteral(" (%1)\r\n").arg(line);
        if (withWord && line == 17) text += QStringLiteral("明日は") + kWord + QStringLiteral("ましょう。\r\n");
    }
    return text;
}

inline QByteArray Base64Lines(const QByteArray& bytes) {
    const QByteArray encoded = bytes.toBase64();
    QByteArray lines;
    // The cut comes after encoding the whole, so padding can stand only at the very end. The last,
    // shorter line gets its CRLF too, which lets a boundary follow directly.
    for (qsizetype at = 0; at < encoded.size(); at += 76) lines += encoded.mid(at, 76) + "\r\n";
    return lines;
}

inline QByteArray QuotedPrintable(const QByteArray& bytes) {
    QByteArray out;
    int column = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            out += "\r\n";
            ++i;
            column = 0;
            continue;
        }
        // Bytes from 128 up and "=" (3D) always give two hex digits, so no zero padding is needed:
        // こ becomes =E3=81=93.
        const QByteArray piece = c >= 128 || c == '=' ? "=" + QByteArray::number(c, 16).toUpper() : QByteArray(1, char(c));
        // 75 columns leave room for the "=" of the soft break within the 76 allowed. A piece is
        // never split, but a character's bytes may be: 25 encoded bytes fill a line, which is
        // eight kana and one byte of the ninth.
        if (column + piece.size() > 75) {
            out += "=\r\n";
            column = 0;
        }
        out += piece;
        column += int(piece.size());
    }
    return out;
}

// Each of contentLines must end in CRLF; the CRLF added after them is the empty line that ends the
// header. The minutes run from 10 to 59 and repeat after 50 mails, while the Message-Id stays
// distinct for each n.
inline QByteArray Header(int n, const QByteArray& contentLines) {
    return "Return-Path: <mother@family.example.jp>\r\nReceived: from mx.example.net by pop.example.jp\r\n"
           "From: mother@family.example.jp\r\nTo: child@family.example.jp\r\nSubject: =?ISO-2022-JP?B?GyRCJCpDTiRpJDsbKEI=?=\r\n"
           "Date: Mon, 7 Dec 2026 10:" + QByteArray::number(10 + n % 50) + ":00 +0900\r\nMessage-Id: <family" +
           QByteArray::number(n) + "@family.example.jp>\r\nMIME-Version: 1.0\r\n" + contentLines + "\r\n";
}

// Only attached mails draw from random, so their bytes depend on the attached mails made before
// them: the same seed and the same order are needed to get the same mails again.
inline QByteArray Mail(int n, QRandomGenerator& random) {
    const QString text = Text(n, Holds(n));
    switch (KindOf(n)) {
    case Kind::Jis:
        return Header(n, "Content-Type: text/plain; charset=ISO-2022-JP\r\nContent-Transfer-Encoding: 7bit\r\n") +
               MsgString::JisTextChgBytes(text);
    case Kind::Utf8Base64:
        return Header(n, "Content-Type: text/plain; charset=\"utf-8\"\r\nContent-Transfer-Encoding: base64\r\n") +
               Base64Lines(text.toUtf8());
    case Kind::Html: {
        QString page = QStringLiteral("<html><head><style>p { margin: 0 }</style></head><body>\r\n");
        // The text ends in CRLF, and skipping empty parts keeps that from adding an empty
        // paragraph.
        for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            page += QStringLiteral("<p>") + line + QStringLiteral("</p>\r\n");
        page += QStringLiteral("</body></html>\r\n");
        if (n % 2)
            return Header(n, "Content-Type: text/html; charset=\"utf-8\"\r\nContent-Transfer-Encoding: base64\r\n") +
                   Base64Lines(page.toUtf8());
        return Header(n, "Content-Type: text/html; charset=\"utf-8\"\r\n"
                         "Content-Transfer-Encoding: quoted-printable\r\n") +
               QuotedPrintable(page.toUtf8());
    }
    case Kind::Attached: {
        QByteArray attachment(20 * 1024, Qt::Uninitialized);
        for (char& c : attachment) c = char(random.bounded(256));
        // The "=" signs oblige the header to quote the boundary. Base64 has no "-", so the
        // attachment cannot contain a delimiter line.
        const QByteArray boundary = "==family" + QByteArray::number(n) + "==";
        return Header(n, "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n") + "--" + boundary +
               "\r\nContent-Type: text/plain; charset=ISO-2022-JP\r\nContent-Transfer-Encoding: 7bit\r\n\r\n" +
               MsgString::JisTextChgBytes(text) + "\r\n--" + boundary +
               "\r\nContent-Type: image/jpeg; name=\"photo.jpg\"\r\nContent-Transfer-Encoding: base64\r\n"
               "Content-Disposition: attachment; filename=\"photo.jpg\"\r\n\r\n" +
               Base64Lines(attachment) + "--" + boundary + "--\r\n";
    }
    }
    return {};
}

}  // namespace BenchFamilyMails
