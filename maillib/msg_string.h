// Text conversions that every program shares: Shift-JIS text to JIS for mail,
// encoded words for headers, the decoding of one body part into Shift-JIS.
// The small text operations of the module are in foundation/text/msg_string_text.h.
//
// Where a caller passes an asText flag, the text result (-1) is the plain
// name and the byte result carries the suffix "Bytes"; MailBodyDecode gives
// bytes, which its callers read as Shift-JIS.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include "foundation/text/msg_string_text.h"
#include "maillib/line_end_cuts.h"

namespace MsgString {

// How a body part is coded on the wire (also stored with each listed part).
enum MimeTransferCode {
    MtPlain = 0,
    MtQuotedPrintable = 9,
    MtBase64 = 64,
    MtBinhex = 65,
    MtUuencode = 66,
    MtEucJp = 67,  // no transfer coding, EUC-JP text
    MtUtf8 = 80,   // no transfer coding, UTF-8 text
};

// The text in ISO-2022-JP, as mail carries it: half-width katakana, which
// ISO-2022-JP does not hold, go in their double-byte form.
QString JisTextChg(const QString& text);
QByteArray JisTextChgBytes(const QString& text);

// The text in ISO-2022-JP as above, made one MIME encoded word.
QString MimeWordEnc(const QString& text);
QByteArray MimeWordEncBytes(const QString& text);

// Decodes a body part by its transfer code (0, 9, 64, 65, 66, 67, 80), then
// its charset into Shift-JIS, then makes its line ends CR LF. -1 when the
// charset was recognised, 0 otherwise; the decoded body goes to out in both
// cases. An empty body gives an empty out and -1.
// The charset is read from the bytes. Where they cannot tell it, the one the
// part names (charset, its Content-Type's parameter, in any case) is taken:
// UTF-16 and UTF-32 without a byte-order mark, any other charset the station
// can read. A body read in neither way comes without its NULs, in the
// charset they then tell, else as its bytes (the result is 0).
// The body goes in pieces of the given length (a long body always goes in
// pieces of kBodyPieceBytes); once cancelled, out holds only what was decoded.
int MailBodyDecode(QByteArray& out, QByteArrayView body, int transferCode, const BodyPieces& pieces = {},
                   const QString& charset = {});

}  // namespace MsgString
