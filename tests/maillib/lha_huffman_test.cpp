// Code lengths of the packed blocks: limited to 16 bits and always a complete
// code, or the unpacker rejects the table.
#include "lha_samples.h"
#include "maillib/lha/huffman_lengths.h"
#include "maillib/lha/lha_crc16.h"

#include <gtest/gtest.h>

namespace {

// The label becomes part of the test's name, and freq[s] is how often symbol s occurs.
struct LengthCase {
    const char* label;
    QList<quint32> freq;
};

// Fibonacci counts make the most lopsided tree: 30 symbols would need codes of up to 29 bits, so
// the limit of 16 has to take effect.
QList<quint32> fibonacci(int n) {
    QList<quint32> f{1, 1};
    while (f.size() < n) f.append(f[f.size() - 1] + f[f.size() - 2]);
    return f;
}

QList<quint32> withZeros() {
    QList<quint32> f(510, 0);
    f[3] = 100;
    f[200] = 7;
    f[509] = 1;
    return f;
}

class HuffmanLengthsTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(HuffmanLengthsTest, CompleteLimitedAndRarerNeverShorter) {
    const QList<quint32>& freq = GetParam().freq;
    const QList<quint8> lengths = HuffmanLengths::build(freq, 16);
    ASSERT_EQ(lengths.size(), freq.size());
    // Counts code space in units of 16-bit patterns: a code of length L takes 2^(16 - L) of the
    // 65536. Lengths 1, 2 and 2 take 32768 + 16384 + 16384, exactly all of it; a smaller sum
    // leaves patterns without a symbol and a larger one cannot be decoded.
    quint64 kraft = 0;
    for (int s = 0; s < freq.size(); ++s) {
        EXPECT_EQ(lengths[s] == 0, freq[s] == 0) << "symbol " << s;
        EXPECT_LE(lengths[s], 16) << "symbol " << s;
        if (lengths[s]) kraft += quint64{1} << (16 - lengths[s]);
    }
    EXPECT_EQ(kraft, quint64{1} << 16);
    for (int a = 0; a < freq.size(); ++a) {
        for (int b = 0; b < freq.size(); ++b) {
            // Equal counts are left out, since they may rightly get different lengths, and unused
            // symbols have length 0.
            if (freq[a] && freq[b] && freq[a] < freq[b]) {
                EXPECT_GE(lengths[a], lengths[b]) << a << " vs " << b;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HuffmanLengthsTest,
    ::testing::Values(LengthCase{"two", {5, 9}}, LengthCase{"even", QList<quint32>(16, 3)},
                      LengthCase{"skewed", {1000, 1, 1, 1, 2, 50, 3}},
                      LengthCase{"unused symbols between", withZeros()},
                      LengthCase{"deeper than sixteen", fibonacci(30)},
                      LengthCase{"all symbols", QList<quint32>(510, 1)}),
    [](const auto& info) { return lhasample::caseName(info.param.label); });

TEST(HuffmanLengths, FewerThanTwoSymbolsGiveNoLengths) {
    EXPECT_EQ(HuffmanLengths::build({0, 0, 0}, 16), (QList<quint8>{0, 0, 0}));
    // A lone symbol gets 0 too, because one code cannot fill the code space. Its length does not
    // tell it from an unused symbol.
    EXPECT_EQ(HuffmanLengths::build({0, 8, 0}, 16), (QList<quint8>{0, 0, 0}));
}

TEST(HuffmanLengths, CanonicalCodesGoShortFirstThenBySymbol) {
    // Symbol 1 has the shortest length and gets 0, symbol 0 then gets 10, and symbols 2 and 3
    // share length 3 and get 110 and 111 in symbol order. Symbol 4 has no code.
    EXPECT_EQ(HuffmanLengths::codes({2, 1, 3, 3, 0}), (QList<quint16>{0b10, 0b0, 0b110, 0b111, 0}));
}

TEST(LhaCrc16, CheckValue) {
    EXPECT_EQ(LhaCrc16::update(0, "123456789"), 0xBB3D);
    // The result of one call is the start value of the next, so data can be summed in pieces.
    EXPECT_EQ(LhaCrc16::update(LhaCrc16::update(0, "1234"), "56789"), 0xBB3D);
}

}  // namespace
