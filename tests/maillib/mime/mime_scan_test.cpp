// The scanner's small readers: line ends, parameter values, part names, the
// size estimate and the classification of part headers.
#include "foundation/tables/table.h"
#include "maillib/mime/mime_scan.h"

#include <gtest/gtest.h>

namespace {

using namespace MailEasyOutModule;

// LineEndDetect goes by the first CR after byte 0 and its neighbours: an LF after it gives CRLF,
// an LF before it gives LF CR, neither gives CR alone. With no line end at all the answer is CRLF.
// In the last case a CR counted at byte 0 would give "\r", so the expected CRLF shows it was
// passed over.
TEST(MimeScan, LineEndIsTakenFromTheFirstCr) {
    struct Case {
        QByteArray mail;
        QString lineEnd;
    } cases[] = {
        {"A: 1\r\nB: 2\r\n", QStringLiteral("\r\n")},
        {"A: 1\n\rB: 2\n\r", QStringLiteral("\n\r")},
        {"A: 1\rB: 2\r", QStringLiteral("\r")},
        // A mail without any CR is cut at its LF line ends.
        {"A: 1\nB: 2\n", QStringLiteral("\n")},
        {"no line end", QStringLiteral("\r\n")},
        // A CR at the very first byte is not looked at.
        {"\rA\nB\r\n", QStringLiteral("\r\n")},
    };
    for (const Case& c : cases) EXPECT_EQ(LineEndDetect(c.mail), c.lineEnd) << c.mail.toStdString();
}

// A quoted value ends at its closing quote, double or single, so the space in "abc def" stays. An
// unquoted one ends at the semicolon and loses the blanks around it.
TEST(MimeScan, ParameterValues) {
    struct Case {
        const char* value;
        const char* expected;
    } cases[] = {
        {"\"abc def\"; charset=x", "abc def"},
        {"'single'", "single"},
        {"plain; next=1", "plain"},
        {"  spaced  ", "spaced"},
        {"ab", ""},
        {"=_NextPart_000", "=_NextPart_000"},
    };
    for (const Case& c : cases) EXPECT_EQ(ParamValueGet(QString::fromUtf8(c.value)), QString::fromUtf8(c.expected)) << c.value;
}

// PartFileNameSet fills FileName, DispName and ContentId from the record's header. A semicolon
// inside quotes belongs to the name, backslashes drop out of it, and Content-ID loses its angle
// brackets. Where filename and filename* are both given the starred form wins, and an unknown
// charset still leaves a plain name readable.
TEST(MimeScan, PartNamesFromTheHeader) {
    struct Case {
        const char* header;
        const char* contentType;
        const char* fileName;
        const char* dispName;
        const char* contentId;
        // -1 when the header gives a name, 0 when it gives none; even then FileName and DispName
        // get a placeholder, so neither stays empty.
        int result;
    } cases[] = {
        {"Content-Disposition: attachment; filename=\"a;b.txt\"; size=3\r\n", "", "a;b.txt", "a;b.txt", "", -1},
        {"Content-Type: image/png; name=\"n.png\"\r\nContent-ID: <id1@x>\r\n", "image/png; name=\"n.png\"", "n.png",
         "n.png", "id1@x", -1},
        {"Content-Disposition: attachment; filename=\"=?ISO-2022-JP?B?GyRCO3FOQRsoQg==?=.pdf\"\r\n", "",
         "資料.pdf", "資料.pdf", "", -1},
        {"Content-Disposition: attachment; filename=\"dir\\\\evil.exe\"\r\n", "", "direvil.exe", "direvil.exe", "", -1},
        {"Content-Type: application/octet-stream\r\n", "application/octet-stream", "DummyTmpFile",
         "ファイル名が登録されていません。", "", 0},
        // RFC 2231: charset and percent escapes, pieces, both forms given.
        {"Content-Disposition: attachment; filename*=shift_jis''%8E%91%97%BF.pdf\r\n", "", "資料.pdf", "資料.pdf", "",
         -1},
        {"Content-Type: application/pdf; name*=UTF-8''%E8%B3%87%E6%96%99.pdf\r\n",
         "application/pdf; name*=UTF-8''%E8%B3%87%E6%96%99.pdf", "資料.pdf", "資料.pdf", "", -1},
        {"Content-Disposition: attachment;\r\n filename*0*=ISO-2022-JP'ja'%1B%24B%3Bq;\r\n filename*1*=NA%1B%28B;\r\n"
         " filename*2=\".pdf\"\r\n",
         "", "資料.pdf", "資料.pdf", "", -1},
        {"Content-Disposition: attachment; filename*0=\"a long \"; filename*1=\"name.txt\"\r\n", "", "a long name.txt",
         "a long name.txt", "", -1},
        {"Content-Disposition: attachment; filename=\"shiryou.pdf\"; filename*=utf-8''%E8%B3%87%E6%96%99.pdf\r\n", "",
         "資料.pdf", "資料.pdf", "", -1},
        {"Content-Disposition: attachment; filename*=x-unknown''report.pdf\r\n", "", "report.pdf", "report.pdf", "",
         -1},
    };
    for (const Case& c : cases) {
        // A new record for each case, so that a name or Content-ID set by one can't pass for the
        // next one's.
        MimePartRecord record;
        record.PartHeader = QString::fromUtf8(c.header);
        record.ContentType = QString::fromUtf8(c.contentType);
        EXPECT_EQ(PartFileNameSet(record), c.result) << c.header;
        EXPECT_EQ(record.FileName, QString::fromUtf8(c.fileName)) << c.header;
        EXPECT_EQ(record.DispName, QString::fromUtf8(c.dispName)) << c.header;
        EXPECT_EQ(record.ContentId, QString::fromUtf8(c.contentId)) << c.header;
    }
}

// In "us-ascii'en'%3D_part" the text up to the second apostrophe is charset and language, both of
// which may be empty, and %3D is "=", which gives "=_part". Numbered pieces are joined, and a
// header without a boundary gives an empty string.
TEST(MimeScan, BoundaryInEitherForm) {
    struct Case {
        const char* header;
        const char* boundary;
    } cases[] = {
        {"Content-Type: multipart/mixed; boundary=\"abc\"\r\n", "abc"},
        {"Content-Type: multipart/mixed; boundary*=''abc\r\n", "abc"},
        {"Content-Type: multipart/mixed; boundary*=us-ascii'en'%3D_part\r\n", "=_part"},
        {"Content-Type: multipart/mixed;\r\n boundary*0=\"first-\";\r\n boundary*1=\"second\"\r\n", "first-second"},
        {"Content-Type: multipart/mixed\r\n", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(BoundaryGet(QString::fromUtf8(c.header)), QString::fromUtf8(c.boundary)) << c.header;
}

// The figures fit lines of 76 characters plus the line end, a begun line counting as a line. For
// 158 with CRLF, 158 / 78 rounds up to 3 lines, their 6 bytes of line ends leave 152, and 152 * 3
// / 4 = 114. For 79, 75 * 3 / 4 = 56.25 is cut to 56.
TEST(MimeScan, DecodedSizeEstimate) {
    struct Case {
        int encoded;
        int code;
        const char* lineEnd;
        int payload;
        int size;
    } cases[] = {
        {0, 64, "\r\n", 0, 0},
        {78, 64, "\r\n", 76, 57},
        {79, 64, "\r\n", 75, 56},
        {77, 64, "\n", 76, 57},
        {158, 66, "\r\n", 152, 114},
    };
    for (const Case& c : cases) {
        // DecodedSizeGet writes the length without line ends back into its first argument, so it
        // gets a copy and the case keeps its own number.
        int length = c.encoded;
        EXPECT_EQ(DecodedSizeGet(length, c.code, QString::fromLatin1(c.lineEnd)), c.size) << c.encoded;
        EXPECT_EQ(length, c.payload) << c.encoded;
    }
}

// MimePartClassify returns the kind of part and notes in TransferCode how the body is to be
// decoded. A named transfer coding gives 64, 66 or 9. Where none is named, a text part's charset
// may set the code, 80 for utf-8 and 67 for euc-jp, while ISO-2022-JP leaves 0. x-uuencode settles
// the kind too, over the octet-stream type, and a header without Content-Type counts as text.
TEST(MimeScan, ClassifyRecordsTheCodeOfEachLevel) {
    struct Case {
        const char* header;
        int code;
        int transfer;
    } cases[] = {
        {"Content-Type: text/plain; charset=ISO-2022-JP\r\n", McText, 0},
        {"Content-Type: text/enriched\r\n", McRichText, 0},
        {"Content-Type: text/html; charset=utf-8\r\n", McHtml, 80},
        {"Content-Type: text/plain; charset=euc-jp\r\n", McText, 67},
        {"Content-Type: image/jpeg\r\nContent-Transfer-Encoding: base64\r\n", McImage, 64},
        {"Content-Type: application/octet-stream\r\nContent-Transfer-Encoding: x-uuencode\r\n", McUuencoded, 66},
        {"Content-Type: message/rfc822\r\n", McRfc822, 0},
        {"Content-Type: message/delivery-status\r\n", McMessage, 0},
        {"Content-Type: video/mp4\r\nContent-Transfer-Encoding: Quoted-Printable\r\n", McApplication, 9},
        {"Subject: no type\r\n", McText, 0},
    };
    for (const Case& c : cases) {
        MimePartRecord record;
        record.PartHeader = QString::fromUtf8(c.header);
        EXPECT_EQ(MimePartClassify(record), c.code) << c.header;
        EXPECT_EQ(record.TransferCode[0], c.transfer) << c.header;
    }
}

}  // namespace
