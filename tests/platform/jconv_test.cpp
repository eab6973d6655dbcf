/*
 * Checks JConv's conversions between Shift-JIS (CP932), JIS, EUC and UTF-8, its transfer codings,
 * its charset detection and its handling of encoded mail header words. Most tests are tables of
 * byte strings run through one function; others walk whole code ranges, with a round trip or
 * iconv's table as the reference. Shift-JIS is the meeting point: the other charsets are converted
 * to it, and expected Japanese text is made or read back through Cp932. Malformed input is tested
 * as closely as good input, because the functions must go on past it.
 */
#include "platform/cp932.h"
#include "platform/jconv/jconv.h"

#include <QList>

#include <gtest/gtest.h>

#include <iconv.h>

namespace {

// Builds the expected bytes through Cp932, so they do not come from the JConv function under test.
QByteArray sjis(const QString& text) { return Cp932::encode(text); }

// One character in each code: the arithmetic must land on the same CP932 bytes.
struct CodeCase {
    // The jis field must be exactly what SJisToJis writes, including the final return to ASCII,
    // since it is compared in both directions.
    const char* name;
    QString text;
    QByteArray jis;
    QByteArray euc;
};

class JapaneseCodes : public ::testing::TestWithParam<CodeCase> {};

// JIS is checked both ways, EUC and UTF-8 only towards Shift-JIS.
TEST_P(JapaneseCodes, ConvertToAndFromShiftJis) {
    const CodeCase& c = GetParam();
    const QByteArray s = sjis(c.text);
    EXPECT_EQ(JConv::JisToSjis(c.jis), s);
    EXPECT_EQ(JConv::SJisToJis(s), c.jis);
    EXPECT_EQ(JConv::EucToSjis(c.euc), s);
    EXPECT_EQ(JConv::UTF8ToSjis(c.text.toUtf8()), s);
}

// For あ the JIS pair is 24 22, EUC is the same pair with the high bits set, A4 A2, and Shift-JIS
// is 82 A0. JIS output returns to ASCII before a line break, and goes from kana to kanji directly,
// without ESC ( B between. Some literals are split because a hex escape would otherwise swallow a
// following letter such as a or b.
INSTANTIATE_TEST_SUITE_P(
    Table, JapaneseCodes,
    ::testing::Values(
        CodeCase{"ascii", QStringLiteral("a\\b~c\r\n"), "a\\b~c\r\n", "a\\b~c\r\n"},
        CodeCase{"hiragana", QStringLiteral("あ"), "\x1b$B$\"\x1b(B", "\xa4\xa2"},
        CodeCase{"kanji_line", QStringLiteral("漢字\r\nx"), "\x1b$B4A;z\x1b(B\r\nx", "\xb4\xc1\xbb\xfa\r\nx"},
        CodeCase{"nec_row13", QStringLiteral("①Ⅰ№"), "\x1b$B-!-5-b\x1b(B", "\xad\xa1\xad\xb5\xad\xe2"},
        CodeCase{"halfwidth_kana", QStringLiteral("ｱﾞ"), "\x1b(I1^\x1b(B", "\x8e\xb1\x8e\xde"},
        CodeCase{"kana_then_kanji", QStringLiteral("ｶ亜a"), "\x1b(I6\x1b$B0!\x1b(Ba", "\x8e\xb6\xb0\xa1" "a"},
        CodeCase{"empty", QString(), "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Broken or foreign input gives "?" in place and keeps everything around it.
struct OneWayCase {
    const char* name;
    // The converters tested here share one signature, so a single table can name the function
    // along with its bytes.
    QByteArray (*convert)(QByteArrayView);
    QByteArray input;
    QByteArray expected;
};

class OneWayConversions : public ::testing::TestWithParam<OneWayCase> {};

TEST_P(OneWayConversions, GiveTheExpectedBytes) {
    const OneWayCase& c = GetParam();
    EXPECT_EQ(c.convert(c.input), c.expected);
}

// One unusable character costs one "?", however many bytes it had: the X 0212 pair, the cut-off E3
// 81 and the four-byte emoji each give a single mark. A byte that cannot continue the character is
// not consumed, so "a A4 z" gives "a?z". In JIS input a line break inside kanji passes through and
// the kanji mode goes on after it.
INSTANTIATE_TEST_SUITE_P(
    Table, OneWayConversions,
    ::testing::Values(
        OneWayCase{"jis_1978_and_roman", JConv::JisToSjis, "\x1b$@$\"\x1b(Jx", "\x82\xa0x"},
        OneWayCase{"jis_so_si_kana", JConv::JisToSjis, "a\x0e\x31\x0f" "b", "a\xb1" "b"},
        OneWayCase{"jis_8bit_kana_passes", JConv::JisToSjis, "\xb1", "\xb1"},
        OneWayCase{"jis_x0212_pair", JConv::JisToSjis, "\x1b$(D\"/\x1b(Bz", "?z"},
        OneWayCase{"jis_half_pair_at_end", JConv::JisToSjis, "\x1b$B$", "?"},
        OneWayCase{"jis_line_break_inside_kanji", JConv::JisToSjis, "\x1b$B$\"\r\n$\"", "\x82\xa0\r\n\x82\xa0"},
        OneWayCase{"sjis_lone_lead", JConv::SJisToJis, "a\x82", "a?"},
        OneWayCase{"sjis_user_defined", JConv::SJisToJis, "\xf0\x40", "?"},
        OneWayCase{"sjis_ibm_small_roman_goes_nec", JConv::SJisToJis, "\xfa\x40", "\x1b$B|q\x1b(B"},
        OneWayCase{"sjis_ibm_not_sign_goes_row2", JConv::SJisToJis, "\xfa\x54", "\x1b$B\"L\x1b(B"},
        OneWayCase{"euc_broken_byte", JConv::EucToSjis, "a\xa4z", "a?z"},
        OneWayCase{"euc_x0212_with_cp932_form", JConv::EucToSjis, "\x8f\xa2\xb7", "\x81\x60"},
        OneWayCase{"utf8_bom_dropped", JConv::UTF8ToSjis, "\xef\xbb\xbf" "a", "a"},
        OneWayCase{"utf8_broken_sequence", JConv::UTF8ToSjis, "a\xe3\x81z", "a?z"},
        OneWayCase{"utf8_outside_bmp", JConv::UTF8ToSjis, "\xf0\x9f\x98\x80", "?"},
        OneWayCase{"utf8_no_cp932_form", JConv::UTF8ToSjis, "\xc3\xa9", "?"},
        OneWayCase{"utf8_wave_dash_mapped", JConv::UTF8ToSjis, "\xe3\x80\x9c", "\x81\x60"},
        OneWayCase{"utf8_ibm_extension", JConv::UTF8ToSjis, "\xe2\x85\xb0", "\xfa\x40"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JisRoundTrip, EveryCp932DoubleByteCharacterWithAJisFormComesBack) {
    // Lead bytes 0x81-0xEF hold JIS X 0208, NEC row 13 and the NEC-selected rows.
    for (int s1 = 0x81; s1 <= 0xEF; ++s1) {
        // 0xA0 to 0xDF are no lead bytes; half-width kana are single bytes in that range.
        if (s1 >= 0xA0 && s1 < 0xE0) continue;
        for (int s2 = 0x40; s2 <= 0xFC; ++s2) {
            // 0x7F is never a trail byte. That leaves 188 trail bytes for 47 lead bytes, 8836
            // pairs, which is exactly the 94 by 94 grid of JIS.
            if (s2 == 0x7F) continue;
            const char pair[2] = {static_cast<char>(s1), static_cast<char>(s2)};
            const QByteArray bytes(pair, 2);
            ASSERT_EQ(JConv::JisToSjis(JConv::SJisToJis(bytes)), bytes) << std::hex << s1 << s2;
        }
    }
}

// Compares characters and not bytes, because these codes have no JIS place of their own and come
// back as a twin. FA40 goes out as the JIS pair 7C 71, which returns as EEEF: other bytes, same
// character.
TEST(JisRoundTrip, IbmExtensionsKeepTheirCharacter) {
    for (int code = 0xFA40; code <= 0xFC4B; ++code) {
        // The loop counts straight through the numbers, so values whose low byte cannot be a trail
        // byte are passed over.
        if ((code & 0xFF) == 0x7F || (code & 0xFF) > 0xFC || (code & 0xFF) < 0x40) continue;
        const char pair[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        const QString original = Cp932::decode(QByteArrayView(pair, 2));
        // An unassigned code decodes to the replacement character and has nothing to keep.
        if (original.contains(QChar(0xFFFD))) continue;
        EXPECT_EQ(Cp932::decode(JConv::JisToSjis(JConv::SJisToJis(QByteArrayView(pair, 2)))), original)
            << std::hex << code;
    }
}

// iconv's own table of eucJP-ms straight to CP932, as the reference.
QByteArray eucJpMsToCp932ByIconv(QByteArrayView euc) {
    // iconv_open takes the target charset first and the source second.
    iconv_t cd = iconv_open("CP932", "EUC-JP-MS");
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    // iconv's parameter is not const, though it only moves this pointer and does not write to the
    // input.
    char* in = const_cast<char*>(euc.data());
    size_t inLeft = static_cast<size_t>(euc.size());
    char buffer[16];
    char* out = buffer;
    size_t outLeft = sizeof buffer;
    const size_t r = iconv(cd, &in, &inLeft, &out, &outLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) return {};
    // iconv has advanced out past what it wrote, so the difference is the length of the result.
    return QByteArray(buffer, out - buffer);
}

TEST(EucUserDefinedArea, EveryCodeLandsWhereEucJpMsPutsIt) {
    int checked = 0;
    for (int e1 = 0xF5; e1 <= 0xFE; ++e1) {
        for (int e2 = 0xA1; e2 <= 0xFE; ++e2) {
            const char pair[2] = {static_cast<char>(e1), static_cast<char>(e2)};
            const QByteArray expected = eucJpMsToCp932ByIconv(QByteArrayView(pair, 2));
            // The helper returns nothing both when the converter is not available and when a code
            // fails, so the size is checked before the bytes are compared.
            ASSERT_EQ(expected.size(), 2) << "iconv lacks EUC-JP-MS";
            ASSERT_EQ(JConv::EucToSjis(QByteArrayView(pair, 2)), expected) << std::hex << e1 << e2;
            ++checked;
        }
    }
    // Ten lead bytes times 94 trail bytes; the count shows that the loops covered the whole area.
    EXPECT_EQ(checked, 940);
}

struct TransferCase {
    const char* name;
    // Selects the decoding: 64 is base64, 65 BinHex and 66 uuencode. The last row of the table
    // shows that another value returns the bytes as they came.
    int code;
    QByteArray encoded;
    QByteArray decoded;
};

class TransferDecoding : public ::testing::TestWithParam<TransferCase> {};

TEST_P(TransferDecoding, GivesTheBytes) {
    const TransferCase& c = GetParam();
    EXPECT_EQ(JConv::BASE64ToChar(c.encoded, c.code), c.decoded);
}

// Base64 groups of four may run across line ends, and foreign characters inside them are skipped.
// Padding closes a group, so "YQ==" gives "a" and the next character starts afresh. In uuencode
// the first character of a line holds the byte count plus 32: "#" means 3, and in the longer case
// "M" and "'" mean 45 and 7, together the 52 letters. From BinHex only the data fork is returned,
// without name or header.
INSTANTIATE_TEST_SUITE_P(
    Table, TransferDecoding,
    ::testing::Values(
        TransferCase{"base64_lines", 64, "GyRCJCIbKEI=\r\nYWJj\r\n", "\x1b$B$\"\x1b(B" "abc"},
        TransferCase{"base64_no_padding", 64, "YWI", "ab"},
        TransferCase{"base64_noise_skipped", 64, "Y W\tJ*j", "abc"},
        TransferCase{"base64_line_end_inside_a_quantum", 64, "YW\r\nJjZGVmZ2hp", "abcdefghi"},
        TransferCase{"base64_padding_then_more", 64, "YQ==YWJjZGVm", "aabcdef"},
        TransferCase{"uuencode", 66, "begin 644 a.txt\r\n#86)C\r\n`\r\nend\r\n", "abc"},
        TransferCase{"uuencode_two_lines", 66,
                     "begin 644 x\n"
                     "M86)C9&5F9VAI:FML;6YO<'%R<W1U=G=X>7I!0D-$149'2$E*2TQ-3D]045)3\n"
                     "'5%565UA96@  \nend\n",
                     "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"},
        TransferCase{"binhex_data_fork", 65,
                     "(This file must be converted with BinHex 4.0)\r\n"
                     ":\"@%ZG(Kd!&4&@&4dG(Kd!!!!!!!&!!!!!$kM5'9XE'pK&3!!:\r\n",
                     "Hello"},
        TransferCase{"unknown_code_keeps_bytes", 0, "xyz", "xyz"}),
    [](const auto& info) { return std::string(info.param.name); });

// 100 bytes make 34 groups of four, 136 characters, which fill one line of 76 and one of 60. The
// last group holds a single byte, hence the "==". Empty input gives no line end either.
TEST(CharToBASE64, WritesLinesOf76WithCrLf) {
    const QByteArray data(100, 'x');
    const QByteArray encoded = JConv::CharToBASE64(data);
    const QList<QByteArray> lines = encoded.split('\n');
    ASSERT_EQ(lines.size(), 3);  // two lines and the empty rest after the last LF
    EXPECT_EQ(lines[0].size(), 77);
    EXPECT_TRUE(lines[0].endsWith('\r'));
    EXPECT_TRUE(encoded.endsWith("==\r\n"));
    EXPECT_EQ(JConv::BASE64ToChar(encoded, 64), data);
    EXPECT_EQ(JConv::CharToBASE64(""), QByteArray());
}

struct QuotedCase {
    const char* name;
    QByteArray input;
    // Used as yes or no; the test compares only whether QuotedCheck returns zero.
    int looksQuoted;
    QByteArray decoded;
};

class QuotedPrintable : public ::testing::TestWithParam<QuotedCase> {};

// QuotedToChar does not ask QuotedCheck itself, so it is run on every input. Where the check says
// no, the decoded column shows what decoding would do to such text: "id=12345" turns into id, the
// byte 0x12 and 345. Callers that are unsure of the coding need the check first.
TEST_P(QuotedPrintable, ChecksAndDecodes) {
    const QuotedCase& c = GetParam();
    EXPECT_EQ(JConv::QuotedCheck(c.input) != 0, c.looksQuoted != 0);
    EXPECT_EQ(JConv::QuotedToChar(c.input), c.decoded);
}

// A line of prose wrapped by a quoted-printable encoder: 75 characters and "=".
const QByteArray kWrapped = "The committee will meet on Tuesday to go through the budget for next year, then the hall.";
// 75 characters ending in "=", close to the 76 of a properly wrapped line, and still not to be
// taken for a soft break.
const QByteArray kBase64Line = QByteArray("QUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVphYmNkZWZnaGlqa2xtbm9wcXJzdHV2d3h5ejAx") + "Mg=";
// Holds both lookalikes at once: "=" at a line end resembles a soft break, and the checksum line
// starts with what reads as the escape =AB.
const QByteArray kPgp =
    "-----BEGIN PGP SIGNATURE-----\r\n\r\n"
    "iQEzBAEBCAAdFiEEq3mN0aLx2Ck5lR7z0S4gQ2C8Y9wFAmV4s1AACgkQ0S4gQ2C8\r\n"
    "Y9x2Fgf/aB3c=\r\n=AB12\r\n-----END PGP SIGNATURE-----\r\n";

// A "=" at a line end counts as a sign of the coding only in the long wrapped lines, not in the
// short ones. Any 8-bit byte rules the coding out, since encoded text is 7-bit. Between ESC $ B
// and ESC ( B a "=" is half of a kanji, so the decoder leaves it alone too. In "YQ==" the first
// "=" has no hex digits after it and stays, while the second goes with the line end.
INSTANTIATE_TEST_SUITE_P(
    Table, QuotedPrintable,
    ::testing::Values(
        QuotedCase{"encoded_utf8_character", "a=E3=81=82b", 1, "a\xe3\x81\x82" "b"},
        QuotedCase{"encoded_jis_escape", "=1B$B$3$s=1B(B", 1, "\x1b$B$3$s\x1b(B"},
        QuotedCase{"soft_break_of_a_wrapped_line", kWrapped.left(75) + "=\r\n" + kWrapped.mid(75), 1, kWrapped},
        QuotedCase{"soft_break_lf_and_blanks", kWrapped.left(75) + "= \n" + kWrapped.mid(75), 1, kWrapped},
        // 7-bit text with "=" that is no quoted-printable: left as it is.
        QuotedCase{"url_with_digits", "http://x.jp/view.php?id=12345\r\n", 0, "http://x.jp/view.php?id\x12" "345\r\n"},
        QuotedCase{"urls_with_hex_values", "?c=AB12 and ?id=12345&k=7F\r\n", 0, "?c\xab" "12 and ?id\x12" "345&k\x7f\r\n"},
        QuotedCase{"url_in_jis_newsletter", "\x1b$B$3$s\x1b(B http://x.jp/?c=AB12\r\n", 0,
                   "\x1b$B$3$s\x1b(B http://x.jp/?c\xab" "12\r\n"},
        QuotedCase{"html_attributes", "<img width=100 height=50>", 0, "<img width\x10" "0 height\x50>"},
        QuotedCase{"equation_at_line_end", "1 + 2 =\r\n3\r\n", 0, "1 + 2 3\r\n"},
        QuotedCase{"short_line_soft_break", "long=\r\nline", 0, "longline"},
        QuotedCase{"plain_text", "a = b", 0, "a = b"},
        QuotedCase{"lower_case_hex", "x=e3=81", 0, "x\xe3\x81"},
        QuotedCase{"eight_bit_text", "=41=42\x82\xa0", 0, "AB\x82\xa0"},
        QuotedCase{"equals_inside_jis_kanji", "\x1b$B=A=F\x1b(B", 0, "\x1b$B=A=F\x1b(B"},
        QuotedCase{"base64_padding_lines", "YWI=\r\nYQ==\r\n", 0, "YWIYQ="},
        QuotedCase{"full_base64_line_with_padding", kBase64Line + "\r\nnext\r\n", 0, kBase64Line.chopped(1) + "next\r\n"},
        QuotedCase{"pgp_armour", kPgp, 0, QByteArray(kPgp).replace("c=\r\n=AB", "c\xab")},
        QuotedCase{"equals_at_end", "abc=", 0, "abc"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the station writes as quoted-printable: lines of at most 76, the line
// ends of the bytes kept, and exactly the bytes back from QuotedToChar.
struct QuotedOutCase {
    const char* name;
    QByteArray bytes;
    QByteArray encoded;  // empty: only the line widths and the way back are checked
};

class QuotedPrintableOut : public ::testing::TestWithParam<QuotedOutCase> {};

// The width and character checks hold for any input, so long cases need no expected text. The way
// back must be exact, which also proves that soft breaks and escapes were placed where the decoder
// removes them again.
TEST_P(QuotedPrintableOut, KeepsLinesShortAndGivesTheBytesBack) {
    const QuotedOutCase& c = GetParam();
    const QByteArray encoded = JConv::CharToQuoted(c.bytes);
    if (!c.encoded.isEmpty()) {
        EXPECT_EQ(encoded, c.encoded);
    }
    for (const QByteArray& line : encoded.split('\n')) {
        EXPECT_LE(line.size(), 77) << "a line of " << line.size();  // 76 and the CR
        for (char ch : line) EXPECT_TRUE(ch == '\r' || (ch >= 32 && ch <= 126) || ch == '\t') << int(ch);
    }
    EXPECT_EQ(JConv::QuotedToChar(encoded), c.bytes);
}

// All 256 values in a row, twice, so the output needs several lines. In this order LF and CR are
// never neighbours as CR LF, so both must be escaped.
QByteArray everyByte() {
    QByteArray bytes;
    for (int i = 0; i < 256; ++i) bytes += char(i);
    return bytes + bytes;
}

// 80 letters break after 75, because the soft break's "=" takes the 76th column. An escape moves
// to the next line whole: after 74 letters "=3D" would end in column 77. CR LF stays a line end,
// while a lone CR or LF becomes =0D or =0A. A blank or tab is escaped only where a line or the
// text ends. In the Shift-JIS case the second byte of 表 and ソ is a backslash, which is printable
// and stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Table, QuotedPrintableOut,
    ::testing::Values(
        QuotedOutCase{"short_lines_stay", "<p>a b</p>\r\nnext\r\n", "<p>a b</p>\r\nnext\r\n"},
        QuotedOutCase{"equals_sign_escaped", "a=b", "a=3Db"},
        QuotedOutCase{"long_line_wrapped_at_76", QByteArray(80, 'x') + "\r\n",
                      QByteArray(75, 'x') + "=\r\n" + QByteArray(5, 'x') + "\r\n"},
        QuotedOutCase{"escape_never_split", QByteArray(74, 'x') + "=",
                      QByteArray(74, 'x') + "=\r\n=3D"},
        QuotedOutCase{"blank_before_line_end_and_at_end", "a \r\nb\t", "a=20\r\nb=09"},
        QuotedOutCase{"bare_cr_and_lf", "a\rb\nc", "a=0Db=0Ac"},
        QuotedOutCase{"jis_text", "\x1b$B$3$s\x1b(B=\r\n", "=1B$B$3$s=1B(B=3D\r\n"},
        QuotedOutCase{"shift_jis_text", Cp932::encode(QStringLiteral("表示＝ソ")), "=95\\=8E=A6=81=81=83\\"},
        QuotedOutCase{"a_long_jis_line", JConv::SJisToJis(sjis(QStringLiteral("長い行の本文です。").repeated(200))), {}},
        QuotedOutCase{"every_byte", everyByte(), {}},
        QuotedOutCase{"nothing", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct WhichCase {
    const char* name;
    QByteArray bytes;
    // The table fixes these numbers: 0 for binary or unknown, 1 Shift-JIS and plain ASCII, 2 JIS,
    // 3 EUC, 4 UTF-8, 5 UTF-8 with a mark, 6 and 7 UTF-16, 8 and 9 UTF-32, little endian first.
    int code;
};

class WhichEncode : public ::testing::TestWithParam<WhichCase> {};

TEST_P(WhichEncode, NamesTheCharset) {
    EXPECT_EQ(JConv::WhichEncode(GetParam().bytes), GetParam().code);
}

// Samples with zero bytes give their length, or QByteArray would stop at the first zero. The
// UTF-32 little-endian mark begins with the two bytes of the UTF-16 one, so the longer mark has to
// win.
INSTANTIATE_TEST_SUITE_P(
    Table, WhichEncode,
    ::testing::Values(
        WhichCase{"plain_ascii_is_sjis", "Hello\r\n", 1},
        WhichCase{"jis", "\x1b$B$\"\x1b(B", 2},
        WhichCase{"jis_kana_only", "\x1b(I1\x1b(B", 2},
        WhichCase{"sjis", "\x82\xa0\x82\xa2\x8a\xbf", 1},
        WhichCase{"euc", "\xa4\xa2\xa4\xa4\xb4\xc1", 3},
        WhichCase{"euc_with_kana", "\x8e\xb1\xa4\xa2", 3},
        WhichCase{"utf8", "\xe3\x81\x82\xe3\x81\x84", 4},
        WhichCase{"utf8_with_mark", "\xef\xbb\xbf" "a", 5},
        WhichCase{"binary", QByteArray("\x89PNG\x00\x01", 6), 0},
        WhichCase{"noise", "\xfd\xff\xfe\x80\xff\xfe", 0},
        // The marks of UTF-16 and UTF-32, which no Japanese charset starts with.
        WhichCase{"utf16le_mark", QByteArray("\xff\xfe" "a\x00", 4), 6},
        WhichCase{"utf16be_mark", QByteArray("\xfe\xff\x00" "a", 4), 7},
        WhichCase{"utf32le_mark", QByteArray("\xff\xfe\x00\x00" "a\x00\x00\x00", 8), 8},
        WhichCase{"utf32be_mark", QByteArray("\x00\x00\xfe\xff\x00\x00\x00" "a", 8), 9},
        // Past whole words of plain text.
        WhichCase{"binary_after_plain_text", QByteArray("Hello, world! 12345\x00z", 21), 0},
        WhichCase{"jis_after_plain_text", "Hello, world! 12345 \x1b$B$\"\x1b(B", 2},
        WhichCase{"utf8_after_plain_text", "Hello, world! 1234\xe3\x81\x82", 4},
        WhichCase{"binary_after_japanese_text", QByteArray("\x82\xa0\x82\xa2 text\x00z", 11), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// CR, LF and CR LF each count as one line end, but LF CR counts as two. The input has four letters
// and five line ends, so the result is 4 + 5 * 2 = 14 bytes, the size ConvCRLFLength must
// announce. Text that already has CR LF does not grow.
TEST(ConvCRLF, MakesEveryLineEndCrLf) {
    const QByteArray input("a\rb\nc\r\nd\n\r");
    EXPECT_EQ(JConv::ConvCRLF(input), QByteArray("a\r\nb\r\nc\r\nd\r\n\r\n"));
    EXPECT_EQ(JConv::ConvCRLFLength(input), 14);
    EXPECT_EQ(JConv::ConvCRLF(""), QByteArray());
    EXPECT_EQ(JConv::ConvCRLF("a\r\nb\r\n"), QByteArray("a\r\nb\r\n"));
}

struct MimeDecCase {
    const char* name;
    QByteArray header;
    QString text;
};

class MimeDec : public ::testing::TestWithParam<MimeDecCase> {};

// MimeDec returns Shift-JIS whatever charset the header names, so the result is decoded before it
// is compared with the text.
TEST_P(MimeDec, DecodesToShiftJis) {
    EXPECT_EQ(Cp932::decode(JConv::MimeDec(GetParam().header)), GetParam().text);
}

// The blank between two encoded words is dropped, but blanks next to plain text stay. One
// character may be split over two words: "44E=" gives E3 81 and "gg==" gives 82, so the bytes must
// be joined before the charset conversion. A word with an unknown charset or coding, or without an
// end, stays as written, and a start that leads nowhere must not swallow the good word after it.
INSTANTIATE_TEST_SUITE_P(
    Table, MimeDec,
    ::testing::Values(
        MimeDecCase{"jis_b", "=?ISO-2022-JP?B?GyRCJCIbKEI=?=", QStringLiteral("あ")},
        MimeDecCase{"utf8_q_underscore", "=?utf-8?q?a_=E3=81=82?=", QStringLiteral("a あ")},
        MimeDecCase{"words_folded_blank_dropped", "=?utf-8?B?44GC?=\r\n =?utf-8?B?44GE?=", QStringLiteral("あい")},
        MimeDecCase{"utf8_char_split_between_words", "=?UTF-8?B?44E=?= =?UTF-8?B?gg==?=", QStringLiteral("あ")},
        MimeDecCase{"plain_text_around_kept", "Re: =?euc-jp?B?pKI=?= ok", QStringLiteral("Re: あ ok")},
        MimeDecCase{"sjis_word", "=?Shift_JIS?B?gqA=?=", QStringLiteral("あ")},
        MimeDecCase{"latin1_by_iconv", "=?iso-8859-1?q?caf=E9?=", QStringLiteral("caf?")},
        MimeDecCase{"language_suffix", "=?utf-8*ja?B?44GC?=", QStringLiteral("あ")},
        MimeDecCase{"unknown_charset_stays", "x =?x-unknown-9?B?44GC?= y", QStringLiteral("x =?x-unknown-9?B?44GC?= y")},
        MimeDecCase{"unknown_coding_stays", "=?utf-8?X?abc?=", QStringLiteral("=?utf-8?X?abc?=")},
        MimeDecCase{"unterminated_word_stays", "=?utf-8?B?44GC", QStringLiteral("=?utf-8?B?44GC")},
        MimeDecCase{"unclosed_words_then_a_word", "=?a?B?x=?b?Q?y =?utf-8?B?44GC?=",
                    QStringLiteral("=?a?B?x=?b?Q?y あ")},
        MimeDecCase{"no_words", "plain", QStringLiteral("plain")}),
    [](const auto& info) { return std::string(info.param.name); });

// MimeEnc expects JIS bytes, so the text goes through SJisToJis first. Plain ASCII is returned
// unchanged.
TEST(MimeEnc, MakesOneIso2022JpWord) {
    EXPECT_EQ(JConv::MimeEnc(JConv::SJisToJis(sjis(QStringLiteral("あ")))), QByteArray("=?ISO-2022-JP?B?GyRCJCIbKEI=?="));
    EXPECT_EQ(JConv::MimeEnc("Plain Name"), QByteArray("Plain Name"));
    // ASCII that already looks like an encoded word is encoded all the same; left bare, a reader
    // would decode it instead of showing it literally.
    EXPECT_EQ(JConv::MimeEnc("=?looks?B?encoded?="), QByteArray("=?ISO-2022-JP?B?PT9sb29rcz9CP2VuY29kZWQ/PQ==?="));
    EXPECT_EQ(JConv::MimeEnc(""), QByteArray());
}

}  // namespace
