// The fixed texts of the outgoing mail file.
#pragma once

#include <QString>

namespace WriterTexts {

inline const QString kCrLf = QStringLiteral("\r\n");
// Nine characters with the blank, the label width MakeMailHeader passes to EncodeSubject; a change
// here must be made there too.
inline const QString kSubject = QStringLiteral("Subject: ");
inline const QString kDate = QStringLiteral("Date: ");
// From, To and Cc have no blank after the colon: they are handed to AddressHeaderMake instead of
// being joined to a value.
inline const QString kFrom = QStringLiteral("From:");
inline const QString kTo = QStringLiteral("To:");
inline const QString kCc = QStringLiteral("Cc:");
inline const QString kMimeVersion = QStringLiteral("Mime-Version: 1.0");
inline const QString kXMailer = QStringLiteral("X-Mailer: ZahoSMTP Client Ver ");
// MakeBoundary sets four digits between head and tail, "0001" for level 1. "=N" cannot occur in
// base64 or quoted-printable text, so a body coded that way never imitates a delimiter.
inline const QString kBoundaryHead = QStringLiteral("----=NO_");
inline const QString kBoundaryTail = QStringLiteral("_Zaho_Mail_Boundary_Data");

inline const QString kTextPartType = QStringLiteral("Content-Type: text/plain; charset=iso-2022-jp");
inline const QString kHtmlPartType = QStringLiteral("Content-Type: text/html; charset=iso-2022-jp");
inline const QString k7Bit = QStringLiteral("Content-Transfer-Encoding: 7bit");
inline const QString kQuotedPrintable = QStringLiteral("Content-Transfer-Encoding: quoted-printable");
inline const QString kBase64 = QStringLiteral("Content-Transfer-Encoding: base64");
inline const QString kMixed = QStringLiteral("Content-Type: multipart/mixed;");
inline const QString kRelated = QStringLiteral("Content-Type: multipart/related;");
// The leading blank, here and in the boundary and name parameters, makes the line a continuation
// of the Content-Type above it; without it the line would read as a new header field.
inline const QString kRelatedType = QStringLiteral(" type=\"multipart/alternative\";");
inline const QString kAlternative = QStringLiteral("Content-Type: multipart/alternative;");
inline const QString kBoundaryParam = QStringLiteral(" boundary=");
inline const QString kPreamble = QStringLiteral("This is a multi-part message in MIME format");
inline const QString kContentType = QStringLiteral("Content-Type: ");
inline const QString kNameParam = QStringLiteral(" name=");
// The caller adds the id and the closing ">".
inline const QString kContentIdHead = QStringLiteral("Content-ID: <");

// What the user is told when the mail cannot be written.
inline const QString kNoMessageId = QStringLiteral("メールの識別子を作れませんでした。");
// Also told for a picture of the page; the path follows the colon.
inline const QString kAttachUnreadable = QStringLiteral("添付ファイルを読めません：");
inline const QString kPartUnreadable = QStringLiteral("転送する元のメールを読めません：");
inline const QString kWriteFailed = QStringLiteral("メールを書き込めませんでした：");

}  // namespace WriterTexts
