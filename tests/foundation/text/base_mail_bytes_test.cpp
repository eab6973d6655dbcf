/*
 * Checks the byte-level helpers that search, slice and split raw mail data, and the table of
 * character codes. Positions are counted in bytes, not characters, which matters once the data
 * holds double-byte CP932 text.
 */
#include "foundation/text/base_mail_bytes.h"

#include <gtest/gtest.h>

using namespace BaseModule;

TEST(BaseMailBytes, BytesInStrFindsFromAOneBasedStart) {
    const QByteArray bytes("abcabc");
    // The start counts from one but the result counts from zero: "bc" sought from 1 in "abcabc" is
    // found at 1. A start of 0 acts like 1.
    EXPECT_EQ(BytesInStr(bytes, QStringLiteral("bc"), 1), 1);
    EXPECT_EQ(BytesInStr(bytes, QStringLiteral("bc"), 0), 1);
    EXPECT_EQ(BytesInStr(bytes, QStringLiteral("bc"), 3), 4);
    // With 1 as the last argument the result lies just past the match: 4 plus two bytes is 6.
    EXPECT_EQ(BytesInStr(bytes, QStringLiteral("bc"), 3, 1), 6);
    EXPECT_EQ(BytesInStr(bytes, QStringLiteral("x"), 1), -1);
    EXPECT_EQ(BytesInStr(bytes, QStringLiteral("bc"), 99), -1);
    // The text is searched as CP932 bytes.
    const QByteArray sjis("\x82\xa0\x82\xa2", 4);
    EXPECT_EQ(BytesInStr(sjis, QStringLiteral("い"), 1), 2);
}

TEST(BaseMailBytes, BytesSliceTable) {
    const QByteArray bytes("0123456789");
    struct {
        // The end is inclusive, and -1 means up to the last byte. Bounds outside the data are
        // clamped, and an end before the start gives nothing.
        qsizetype start, end;
        const char* slice;
    } cases[] = {{2, 4, "234"}, {7, -1, "789"}, {5, 4, ""}, {0, 0, "0"}, {8, 50, "89"}, {-3, 1, "01"}};
    for (const auto& c : cases) {
        // The old content shows that the output is replaced, even by an empty slice.
        QByteArray out("old");
        BytesSlice(out, bytes, c.start, c.end);
        EXPECT_EQ(out, QByteArray(c.slice)) << c.start << ".." << c.end;
    }
}

struct HeaderCase {
    QByteArray bytes;
    qsizetype start;
    QString header;
    // Offset of the body from the start of the whole data, even when the search begins later, or
    // -1 without a blank line. In the last row あ takes two bytes: 9 + 2 + 2 + 2 = 15.
    qsizetype body;
};

TEST(BaseMailBytes, MailHeaderCutTable) {
    const HeaderCase cases[] = {
        {"Subject: a\r\nFrom: b\r\n\r\nbody", 0, QStringLiteral("Subject: a\r\nFrom: b\r\n"), 23},
        {"\r\n\r\nbody", 0, QString(), 4},
        {"Subject: a\r\nno blank line", 0, QString(), -1},
        {"\r\n  \r\nX: 1\r\n\r\nb", 0, QStringLiteral("X: 1\r\n"), 14},
        {"--b\r\nContent-Type: text/plain\r\n\r\nhi", 5,
         QStringLiteral("Content-Type: text/plain\r\n"), 33},
        {"Subject: \x82\xa0\r\n\r\n", 0, QStringLiteral("Subject: あ\r\n"), 15},
    };
    for (const HeaderCase& c : cases) {
        QString header = QStringLiteral("old");
        EXPECT_EQ(MailHeaderCut(header, c.bytes, QStringLiteral("\r\n"), c.start), c.body) << c.bytes.constData();
        EXPECT_EQ(header, c.header) << c.bytes.constData();
    }
}

TEST(BaseMailBytes, CharCodeTableHoldsTheScannerCodes) {
    CharCodeTableSet();
    EXPECT_EQ(CharCodeTable.dollar, '$');
    EXPECT_EQ(CharCodeTable.letterJ, 'J');
    // 13 * 256 + 10: carriage return in the high byte, line feed in the low one.
    EXPECT_EQ(CharCodeTable.crLf, 3338);
    EXPECT_EQ(CharCodeTable.upperA, 'A');
    EXPECT_EQ(CharCodeTable.slash, '/');
}
