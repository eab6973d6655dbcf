#include "maillib/msg_string.h"
#include "platform/cp932.h"
#include "platform/jconv/jconv.h"

#include <gtest/gtest.h>

namespace {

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

TEST(MailBodyDecode, UnknownCharsetGivesTheBytesWithCrLfAndZero) {
    const QByteArray noise("\xff\xfe\xfd\n\xff\xfe", 6);
    QByteArray out;
    EXPECT_EQ(MsgString::MailBodyDecode(out, noise, 0), 0);
    EXPECT_EQ(out, QByteArray("\xff\xfe\xfd\r\n\xff\xfe", 7));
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
    const Case cases[] = {
        {"jis_lines", jis, 0},
        {"jis_shifted_across_a_line_end", "\x1b$B$\"\n$$\x1b(B\nx\n", 0},
        {"base64_of_jis", JConv::CharToBASE64(jis), MsgString::MtBase64},
        {"base64_lines_off_the_quantum", "GyRCJ\nCIbK\nEIKYQ==\n", MsgString::MtBase64},
        {"qp_utf8_soft_breaks", "=E3=81=82=\r\nb\n=E3=81=84\nc=\n=E3=81=86\n", MsgString::MtQuotedPrintable},
        {"utf8_marks_at_line_starts", "\xef\xbb\xbf\xe3\x81\x82\n\xef\xbb\xbf\xe3\x81\x84\nb\n", 0},
        {"euc_lines", "\xb4\xc1\xbb\xfa\n\xa4\xc7\xa4\xb9\n", MsgString::MtEucJp},
        {"lf_lines", "a\nb\n\nc", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray whole;
        const int recognised = MsgString::MailBodyDecode(whole, c.body, c.transferCode);
        for (qsizetype bytes = 1; bytes <= c.body.size(); ++bytes) {
            QByteArray pieced;
            EXPECT_EQ(MsgString::MailBodyDecode(pieced, c.body, c.transferCode, {bytes, {}}), recognised);
            EXPECT_EQ(pieced, whole) << "pieces of " << bytes;
        }
    }
}

TEST(JisTextChg, ConvertsToIso2022Jp) {
    EXPECT_EQ(MsgString::JisTextChgBytes(QStringLiteral("aあ")), QByteArray("a\x1b$B$\"\x1b(B"));
    EXPECT_EQ(MsgString::JisTextChg(QStringLiteral("aあ")), QStringLiteral("a\x1b$B$\"\x1b(B"));
    EXPECT_EQ(MsgString::JisTextChg(QString()), QString());
    EXPECT_TRUE(MsgString::JisTextChgBytes(QString()).isEmpty());
}

TEST(MimeWordEnc, MakesAnEncodedJisWord) {
    EXPECT_EQ(MsgString::MimeWordEnc(QStringLiteral("あ")), QStringLiteral("=?ISO-2022-JP?B?GyRCJCIbKEI=?="));
    EXPECT_EQ(MsgString::MimeWordEncBytes(QStringLiteral("あ")), QByteArray("=?ISO-2022-JP?B?GyRCJCIbKEI=?="));
    EXPECT_EQ(MsgString::MimeWordEnc(QString()), QString());
}

}  // namespace
