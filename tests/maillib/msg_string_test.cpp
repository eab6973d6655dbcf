#include "maillib/msg_string.h"
#include "platform/cp932.h"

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
    QString text;
    EXPECT_EQ(MsgString::MailBodyDecode(text, c.body, c.transferCode), c.recognised);
    EXPECT_EQ(text, c.text);
    QByteArray bytes;
    EXPECT_EQ(MsgString::MailBodyDecode(bytes, c.body, c.transferCode), c.recognised);
    EXPECT_EQ(bytes, Cp932::encode(c.text));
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

TEST(JisRangeToText, ConvertsTheRange) {
    const QByteArray bytes("xx\x1b$B$\"\x1b(Byy");
    EXPECT_EQ(MsgString::JisRangeToText(bytes, 2, 9), QStringLiteral("あ"));
    EXPECT_EQ(MsgString::JisRangeToText(bytes, 2, -1), QStringLiteral("あyy"));
    EXPECT_EQ(MsgString::JisRangeToText(bytes, 5, 2), QString());
}

}  // namespace
