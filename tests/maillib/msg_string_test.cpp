/*
 * Checks mail text conversion in both directions against fixed bytes. MailBodyDecode undoes the
 * transfer coding, reads the charset and leaves CP932 with CRLF line ends in its first argument;
 * it returns -1 when the charset was recognised and 0 when it was not. JisTextChg and MimeWordEnc
 * go the other way, to ISO-2022-JP text and to encoded header words. Most decoding checks turn the
 * CP932 bytes back into a QString, so that the expected values are readable text.
 */
#include "maillib/msg_string.h"
#include "platform/cp932.h"
#include "platform/jconv/jconv.h"
#include "tests/support/encoded_text.h"

#include <gtest/gtest.h>


namespace {

// Transfer code 64 is base64, 9 quoted-printable and 66 uuencode. 67 and 80 name a charset
// instead, EUC-JP and UTF-8, and 0 leaves the body to be judged by its bytes.
struct BodyCase {
    const char* name;
    QByteArray body;
    int transferCode;
    int recognised;
    QString text;
};

class MailBodyDecode : public ::testing::TestWithParam<BodyCase> {};

TEST_P(MailBodyDecode, DecodesTransferCharsetAndLineEnds) {
    const BodyCase& c = GetParam();
    QByteArray bytes;
    EXPECT_EQ(MsgString::MailBodyDecode(bytes, c.body, c.transferCode), c.recognised);
    EXPECT_EQ(Cp932::decode(bytes), c.text);
}

// In base64_jis_to_sjis_crlf the escapes switch to JIS and back, the bytes 24 22 between them are
// あ, and the lone LF becomes CRLF. With code 0 a body that looks quoted is unquoted first; with 67
// the "=41" stays as written. In the uuencoded line "#" stands for 3 bytes, and the four
// characters after it give "abc".
INSTANTIATE_TEST_SUITE_P(
    Table, MailBodyDecode,
    ::testing::Values(
        BodyCase{"empty_is_readable", "", 64, -1, ""},
        BodyCase{"base64_jis_to_sjis_crlf", "GyRCJCIbKEIKYQ==", 64, -1, QStringLiteral("あ\r\na")},
        BodyCase{"qp_utf8", "=E3=81=82=\r\nb\n", 9, -1, QStringLiteral("あb\r\n")},
        BodyCase{"code0_looks_quoted", "=E3=81=82\n", 0, -1, QStringLiteral("あ\r\n")},
        BodyCase{"code0_plain_ascii", "Hello\nWorld", 0, -1, QStringLiteral("Hello\r\nWorld")},
        BodyCase{"code67_forces_euc_without_qp_check", "=41\xa4\xa2", 67, -1, QStringLiteral("=41あ")},
        BodyCase{"code80_forces_utf8", "\xe3\x81\x82\r", 80, -1, QStringLiteral("あ\r\n")},
        BodyCase{"raw_euc_detected", "\xb4\xc1\xbb\xfa\xa4\xc7\xa4\xb9\n", 0, -1, QStringLiteral("漢字です\r\n")},
        BodyCase{"raw_sjis_kept", "\x8a\xbf\x8e\x9a\n", 0, -1, QStringLiteral("漢字\r\n")},
        BodyCase{"uuencode", "begin 644 a\n#86)C\n`\nend\n", 66, -1, QStringLiteral("abc")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MailBodyDecode, UnknownCharsetGivesTheBytesWithoutNulsWithCrLfAndZero) {
    // The length is given because the literal holds a NUL, which would otherwise end it early.
    const QByteArray noise("\xfd\xff\xfe\n\xff\x00\xfe", 7);
    QByteArray out;
    EXPECT_EQ(MsgString::MailBodyDecode(out, noise, 0), 0);
    // Seven bytes again: the NUL is gone and a CR has come in before the LF.
    EXPECT_EQ(out, QByteArray("\xfd\xff\xfe\r\n\xff\xfe", 7));
}

// UTF-16 and UTF-32 text, and text in the charset its part names where its
// bytes tell none, as the text it is.
TEST(MailBodyDecode, WideTextAndTheCharsetAPartNamesAreRead) {
    const QString text = QStringLiteral("お知らせ：遠足は4月10日です。\nabc");
    const QString shown = QStringLiteral("お知らせ：遠足は4月10日です。\r\nabc");
    struct Case {
        const char* name;
        QByteArray body;
        int transferCode;
        QString charset;
        int recognised;
        QString text;
    };
    // Where plain "utf-16" is named and there is no mark, the zero bytes of the ASCII characters
    // tell the order: in little endian they follow the character's own byte. In the cut case the
    // odd byte at the end becomes a "?" of its own, as the emoji's surrogate pair does. Some
    // literals are split because a hex escape would swallow a following letter from a to f.
    const Case cases[] = {
        {"utf16le_marked", kivotest::Encoded(text, QStringConverter::Utf16LE, true), 0, {}, -1, shown},
        {"utf16be_marked_in_base64", kivotest::Encoded(text, QStringConverter::Utf16BE, true).toBase64(), 64, QStringLiteral("UTF-16"), -1, shown},
        {"utf16le_named", kivotest::Encoded(text, QStringConverter::Utf16LE, false), 0, QStringLiteral("utf-16le"), -1, shown},
        {"utf16_named_little_endian_by_its_zeros", kivotest::Encoded(text, QStringConverter::Utf16LE, false), 0, QStringLiteral("utf-16"), -1, shown},
        {"utf16_named_big_endian", kivotest::Encoded(text, QStringConverter::Utf16BE, false), 0, QStringLiteral("utf-16"), -1, shown},
        {"utf32le_marked", kivotest::Encoded(text, QStringConverter::Utf32LE, true), 0, {}, -1, shown},
        {"utf32be_named", kivotest::Encoded(text, QStringConverter::Utf32BE, false), 0, QStringLiteral("utf-32be"), -1, shown},
        {"ucs2_named", kivotest::Encoded(text, QStringConverter::Utf16BE, false), 0, QStringLiteral("ucs-2"), -1, shown},
        // No CP932 form: one "?" each, a cut last unit too.
        {"utf16_past_the_bmp_and_cut", kivotest::Encoded(QStringLiteral("a😀b"), QStringConverter::Utf16LE, true) + 'c', 0, {}, -1,
         QStringLiteral("a?b?")},
        {"utf16_nul_left_out", kivotest::Encoded(QStringLiteral("a\0b"), QStringConverter::Utf16LE, true), 0, {}, -1, QStringLiteral("ab")},
        // Bytes no Japanese charset reads, in the charset named.
        {"greek_named", "\xe1\xe2\xe3\n", 0, QStringLiteral("iso-8859-7"), -1, QStringLiteral("αβγ\r\n")},
        // Bytes a Japanese charset reads are read so, whatever is named.
        {"named_utf16_but_plain", "abc\n", 0, QStringLiteral("utf-16"), -1, QStringLiteral("abc\r\n")},
        {"named_but_unknown", QByteArray("\xfd" "ab\x00" "c\n", 6), 0, QStringLiteral("x-unknown"), 0,
         Cp932::decode(QByteArray("\xfd" "abc\r\n"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray out;
        EXPECT_EQ(MsgString::MailBodyDecode(out, c.body, c.transferCode, {}, c.charset), c.recognised);
        EXPECT_EQ(Cp932::decode(out), c.text);
    }
}

// A long body is decoded in pieces cut at line ends; wherever the cuts fall,
// the text is the one the body gives decoded whole.
TEST(MailBodyDecode, InPiecesOfAnyLengthGivesTheWholeText) {
    const QByteArray jis = JConv::SJisToJis(Cp932::encode(
        QStringLiteral("一行目：遠足は四月十日です。\r\nabc\r\n二行目：お弁当と水筒。\r\n三行目\r\n")));
    struct Case {
        const char* name;
        QByteArray body;
        int transferCode;
    };
    // Several bodies hold something a cut at a line end could break: a JIS shift still open on the
    // next line, base64 lines of 5, 4 and 7 characters that don't end on groups of four, soft line
    // breaks, marks at the start of a later line, and 0A bytes inside another unit such as U+0A0A.
    const Case cases[] = {
        {"jis_lines", jis, 0},
        {"jis_shifted_across_a_line_end", "\x1b$B$\"\n$$\x1b(B\nx\n", 0},
        {"base64_of_jis", JConv::CharToBASE64(jis), MsgString::MtBase64},
        {"base64_lines_off_the_quantum", "GyRCJ\nCIbK\nEIKYQ==\n", MsgString::MtBase64},
        {"qp_utf8_soft_breaks", "=E3=81=82=\r\nb\n=E3=81=84\nc=\n=E3=81=86\n", MsgString::MtQuotedPrintable},
        {"utf8_marks_at_line_starts", "\xef\xbb\xbf\xe3\x81\x82\n\xef\xbb\xbf\xe3\x81\x84\nb\n", 0},
        {"euc_lines", "\xb4\xc1\xbb\xfa\n\xa4\xc7\xa4\xb9\n", MsgString::MtEucJp},
        {"lf_lines", "a\nb\n\nc", 0},
        // A line end's bytes within other units; a mark after a line end.
        {"utf16le_lines", kivotest::Encoded(QStringLiteral("\u0a0a\n\ufeffあ\r\nb\n"), QStringConverter::Utf16LE, true), 0},
        {"utf32be_lines", kivotest::Encoded(QStringLiteral("あ\n\u0a00b\nc"), QStringConverter::Utf32BE, true), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The result of the undivided call is the reference, for the text and the return value
        // alike.
        QByteArray whole;
        const int recognised = MsgString::MailBodyDecode(whole, c.body, c.transferCode);
        // From the smallest piece up to the body's own length, which leaves it in one piece.
        for (qsizetype bytes = 1; bytes <= c.body.size(); ++bytes) {
            QByteArray pieced;
            EXPECT_EQ(MsgString::MailBodyDecode(pieced, c.body, c.transferCode, {bytes, {}}), recognised);
            EXPECT_EQ(pieced, whole) << "pieces of " << bytes;
        }
    }
}

// あ is 24 22 in JIS, here "$" and a double quote, between the escape into JIS and the one back to
// ASCII. The QString form holds the same bytes, one to a character.
TEST(JisTextChg, ConvertsToIso2022Jp) {
    EXPECT_EQ(MsgString::JisTextChgBytes(QStringLiteral("aあ")), QByteArray("a\x1b$B$\"\x1b(B"));
    EXPECT_EQ(MsgString::JisTextChg(QStringLiteral("aあ")), QStringLiteral("a\x1b$B$\"\x1b(B"));
    EXPECT_EQ(MsgString::JisTextChg(QString()), QString());
    EXPECT_TRUE(MsgString::JisTextChgBytes(QString()).isEmpty());
}

// The base64 holds the JIS bytes with both escapes, so the word is back in ASCII before it ends.
// An empty text gives an empty string, not an encoded word with nothing in it.
TEST(MimeWordEnc, MakesAnEncodedJisWord) {
    EXPECT_EQ(MsgString::MimeWordEnc(QStringLiteral("あ")), QStringLiteral("=?ISO-2022-JP?B?GyRCJCIbKEI=?="));
    EXPECT_EQ(MsgString::MimeWordEncBytes(QStringLiteral("あ")), QByteArray("=?ISO-2022-JP?B?GyRCJCIbKEI=?="));
    EXPECT_EQ(MsgString::MimeWordEnc(QString()), QString());
}

}  // namespace
