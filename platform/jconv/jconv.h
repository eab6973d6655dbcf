// Japanese code conversions and mail transfer codings on bytes.
//
// Shift-JIS always means CP932. JIS (ISO-2022-JP with "ESC ( I" half-width
// kana and NEC row 13) and EUC-JP map to Shift-JIS by byte arithmetic;
// UTF-8 maps through the CP932 table of Cp932::encode, so a character without
// a CP932 form follows the one rule written there ("?", JIS-style code points
// mapped to their CP932 glyphs).
//
// Every call takes bytes and gives the result as a new array: its size is the
// count of bytes written, and the source may be the very array that receives
// the result (b = JConv::JisToSjis(b)).
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace JConv {

// Charset codes of WhichEncode.
enum CharsetCode {
    kUnknownCharset = 0,
    kShiftJis = 1,
    kJis = 2,
    kEucJp = 3,
    kUtf8 = 4,
    kUtf8WithMark = 5,  // UTF-8 that starts with a byte-order mark
    // UTF-16 and UTF-32 by their byte order (WhichEncode knows them by the
    // byte-order mark alone; a mail's part may name them).
    kUtf16Le = 6,
    kUtf16Be = 7,
    kUtf32Le = 8,
    kUtf32Be = 9,
};

// Transfer codings of BASE64ToChar.
enum TransferCode {
    kBase64 = 64,
    kBinHex = 65,
    kUuencode = 66,
};

// ISO-2022-JP (also 8-bit kana, SO/SI kana, JIS X 0208-1978) to Shift-JIS.
// Characters of JIS X 0212 and broken pairs become "?".
QByteArray JisToSjis(QByteArrayView src);

// Shift-JIS to ISO-2022-JP; half-width kana go as "ESC ( I", every line and
// the text end in ASCII. IBM extensions (0xFA-0xFC) go as their NEC-selected
// equal; user-defined characters and broken bytes become "?".
QByteArray SJisToJis(QByteArrayView src);

// EUC-JP (eucJP-ms: JIS X 0212 and the IBM extensions of its 0x8F rows
// included) to Shift-JIS.
QByteArray EucToSjis(QByteArrayView src);

// UTF-8 to Shift-JIS; a leading byte-order mark is dropped, broken sequences
// and characters without a CP932 form become "?".
QByteArray UTF8ToSjis(QByteArrayView src);

// UTF-16 or UTF-32 (the charset code: kUtf16Le .. kUtf32Be) to Shift-JIS; a
// leading byte-order mark is dropped, a broken unit (a lone surrogate, a cut
// last unit) and characters without a CP932 form become "?".
QByteArray WideToSjis(QByteArrayView src, int charset);

// Decodes the MIME encoded words of a header (B and Q, any charset iconv
// knows) into Shift-JIS. Adjacent words are joined before their charset is
// converted, so a character split between two words survives. A word whose
// charset or coding is unknown is left as it stands; other text is unchanged.
QByteArray MimeDec(QByteArrayView src);

// Appends the bytes of the named charset (any case; those of MimeDec) as
// Shift-JIS; false, with nothing appended, for a charset it cannot read.
bool CharsetToSjis(QByteArrayView charset, QByteArrayView bytes, QByteArray& out);

// Makes one encoded word "=?ISO-2022-JP?B?...?=" of JIS bytes. Plain
// printable ASCII that could not be taken for an encoded word stays as it is.
QByteArray MimeEnc(QByteArrayView jis);

// Decodes quoted-printable ("=XX" and soft line breaks); any other "=" stays.
QByteArray QuotedToChar(QByteArrayView src);

// Quoted-printable in lines of at most 76 characters: each CR LF of the
// bytes stays a line end, longer lines are wrapped with soft breaks, and
// QuotedToChar gives back exactly the bytes (a bare CR or LF, a blank
// before a line end and every byte outside printable ASCII are escaped).
QByteArray CharToQuoted(QByteArrayView src);

// Non-zero only on strong evidence that the bytes are quoted-printable:
// 7-bit, every "=" outside JIS double-byte runs an "=XX" escape or a soft
// line break, and an encoded character ("=E3=81", "=1B$B") or a soft break
// that wraps a full-width line among them.
int QuotedCheck(QByteArrayView src);

// Decodes base64 (64), BinHex 4.0 (65: the data fork) or uuencode (66).
// Any other code gives the bytes unchanged.
QByteArray BASE64ToChar(QByteArrayView src, int code);

// base64 in lines of 76 characters, each ending in CR LF.
QByteArray CharToBASE64(QByteArrayView src);

// The charset of the bytes, as CharsetCode. Plain 7-bit text is Shift-JIS;
// a byte-order mark of UTF-16 or UTF-32 tells its charset.
int WhichEncode(QByteArrayView src);

// Bare CR and bare LF become CR LF.
QByteArray ConvCRLF(QByteArrayView src);
// The length ConvCRLF gives for these bytes.
qsizetype ConvCRLFLength(QByteArrayView src);

}  // namespace JConv
