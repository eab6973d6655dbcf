// The one-pass reading of list files against the straightforward one it
// replaced (the whole file decoded, split at CR LF, quotes looked for in the
// text): the same entries for every kind of line, whole or broken.
#include "foundation/tables/list_box.h"
#include "platform/cp932.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<QString, int>>;

// Walks the quotes two at a time and returns the text between the wanted two, with pairs counted
// from 1. In "a","1" the first pair lies at 0 and 2, the search goes on at 3, and the second pair
// gives 1. When a quote is missing the result is false and out is left alone.
bool QuotedPair(const QString& line, int pair, QString& out) {
    qsizetype at = 0;
    for (int k = 1;; ++k) {
        const qsizetype open = line.indexOf(u'"', at);
        if (open < 0) return false;
        const qsizetype close = line.indexOf(u'"', open + 1);
        if (close < 0) return false;
        if (k == pair) {
            out = line.mid(open + 1, close - open - 1);
            return true;
        }
        // Going on behind the closing quote keeps it from being taken as the next opening one.
        at = close + 1;
    }
}

// Decodes before it splits, so the decoder decides what a stray lead byte does to a following
// quote or line end. The reading by bytes has to come to the same result.
Entries ReadByText(const QByteArray& bytes) {
    Entries entries;
    for (const QString& line : Cp932::decode(bytes).split(QStringLiteral("\r\n"))) {
        QString text, number;
        if (!QuotedPair(line, 1, text)) continue;
        // A missing second pair gives 0, and so does text that toInt refuses, such as 12x or
        // 99999999999, which is too large for an int.
        const int itemData = QuotedPair(line, 2, number) ? number.trimmed().toInt() : 0;
        // Apostrophes turn into quotes only after the pairs are found, otherwise say 'hi' would be
        // cut at its first one.
        entries.emplace_back(text.replace(u'\'', u'"'), itemData);
    }
    return entries;
}

Entries ReadByBytes(const QByteArray& bytes) {
    Entries entries;
    AllDEF::ListFileEntries(bytes, [&](QString text, std::int32_t itemData) { entries.emplace_back(text, itemData); });
    return entries;
}

QByteArray Sjis(const char16_t* text) { return Cp932::encode(QStringView(text)); }

struct ListFileCase {
    const char* name;
    QByteArray bytes;
};

class ListFileEntriesTest : public ::testing::TestWithParam<ListFileCase> {};

TEST_P(ListFileEntriesTest, SameEntriesAsReadingTheDecodedText) {
    const QByteArray& bytes = GetParam().bytes;
    EXPECT_EQ(ReadByBytes(bytes), ReadByText(bytes));
}

// The case names become parts of test names, so they may hold only letters, digits and
// underscores. Some cases are raw bytes because no text encodes to them, such as a lone lead byte.
INSTANTIATE_TEST_SUITE_P(
    Table, ListFileEntriesTest,
    ::testing::Values(
        ListFileCase{"plain", "\"abc\",\"1\"\r\n\"def\",\"0\"\r\n"},
        ListFileCase{"japanese_padded_columns",
                     Sjis(u"\"知人0001            \tfriend1@example.net        \t家族\",\"0\"\r\n\"表ソ能\",\"2\"\r\n")},
        ListFileCase{"halfwidth_kana", "\"\xca\xdf\xbd\",\"3\"\r\n"},
        ListFileCase{"apostrophe_reads_as_quote", "\"say 'hi'\",\"1\"\r\n"},
        ListFileCase{"empty_cells", "\"\",\"\"\r\n\"\"\r\n"},
        ListFileCase{"text_only_and_no_quotes", "\"only text\"\r\nno quotes\r\n\r\n\r\n\"a\",\"x\"\r\n"},
        ListFileCase{"extra_cells", "\"a\",\"1\",\"2\"\r\n"},
        ListFileCase{"unclosed_quote", "\"open,\"1\r\n\"open\r\n\"b\",\"5\r\n"},
        ListFileCase{"lone_cr_and_lf_stay_in_the_line", "\"a\nb\",\"3\"\n\"c\rd\",\"4\"\r\r\n"},
        ListFileCase{"no_last_line_end", "\"a\",\"1\"\r\n\"b\",\"2\""},
        ListFileCase{"line_ends_in_cr", "\"a\",\"1\"\r"},
        ListFileCase{"numbers", "\"a\",\" 12 \"\r\n\"b\",\"-7\"\r\n\"c\",\"+5\"\r\n\"d\",\"12x\"\r\n"
                                "\"e\",\"99999999999\"\r\n\"f\",\"2147483647\"\r\n\"g\",\"-\"\r\n\"h\",\"0010\"\r\n"
                                "\"i\",\"-2147483648\"\r\n\"j\",\"\t8\"\r\n"},
        ListFileCase{"fullwidth_number", Sjis(u"\"a\",\"１２\"\r\n\"b\",\"\u30001\u3000\"\r\n")},
        ListFileCase{"lead_byte_before_quote_and_line_end", "\"x\x82\",\"1\"\r\n\"y\x82\r\n\"z\",\"\x82\"\r\n"},
        ListFileCase{"lead_byte_at_the_end", "\"a\",\"1\"\r\n\x82"},
        ListFileCase{"empty", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ListFileEntries, ReadsALargeListAsTheTextReadingDoes) {
    QString text;
    // The numbers run through -1, 0 and 1, so entry 7 gets 7 % 3 - 1 = 0.
    for (int i = 0; i < 500; ++i)
        text += QStringLiteral("\"知人%1  \tfriend%1@example.net  \t学校's\",\"%2\"\r\n").arg(i).arg(i % 3 - 1);
    const QByteArray bytes = Cp932::encode(text);
    const Entries entries = ReadByBytes(bytes);
    ASSERT_EQ(entries.size(), 500u);
    // Entry 7 is compared with fixed values too, since two readings could agree and both be wrong.
    EXPECT_EQ(entries[7].first, QStringLiteral("知人7  \tfriend7@example.net  \t学校\"s"));
    EXPECT_EQ(entries[7].second, 0);
    EXPECT_EQ(entries, ReadByText(bytes));
}

}  // namespace
