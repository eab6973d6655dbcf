// Our packed members read back through liblhasa to the same bytes, for data
// shaped to reach the corners of the block tables: one or two symbols, no
// matches, matches only, short inputs below the shortest match.
#include "lha_samples.h"
#include "maillib/lha/lha_archive_reader.h"
#include "maillib/lha/lha_member_writer.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QRandomGenerator>

namespace {

struct Shape {
    const char* label;
    int size;
    int alphabet;    // distinct byte values
    int copyChance;  // in 100: a byte copies one up to 9000 bytes back
    bool packs;      // comes out as "-lh5-"
};

QByteArray shaped(const Shape& s) {
    QRandomGenerator random(static_cast<quint32>(s.size * 31 + s.alphabet));
    QByteArray data(s.size, Qt::Uninitialized);
    for (int k = 0; k < s.size; ++k) {
        if (k > 0 && static_cast<int>(random.bounded(100)) < s.copyChance)
            data[k] = data[k - 1 - static_cast<int>(random.bounded(std::min(k, 9000)))];
        else
            data[k] = static_cast<char>(random.bounded(s.alphabet));
    }
    return data;
}

class WriterRoundTrip : public ::testing::TestWithParam<Shape> {};

TEST_P(WriterRoundTrip, ReadsBackTheSameBytes) {
    const QByteArray data = shaped(GetParam());
    const QByteArray archive = LhaMemberWriter::memberBytes("m", data, 0) + LhaMemberWriter::kArchiveEnd;
    EXPECT_EQ(archive.mid(2, 5), GetParam().packs ? "-lh5-" : "-lh0-");

    LhaArchive::Reader reader(archive);
    LhaArchive::Member member;
    ASSERT_TRUE(reader.next(member));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    ASSERT_TRUE(reader.unpackTo(out));
    EXPECT_TRUE(out.data() == data);
    EXPECT_FALSE(reader.next(member));
    EXPECT_FALSE(reader.damaged());
}

INSTANTIATE_TEST_SUITE_P(Shapes, WriterRoundTrip,
                         ::testing::Values(Shape{"two bytes", 2, 256, 0, false},
                                           Shape{"one symbol", 5000, 1, 0, true},
                                           Shape{"two symbols", 5000, 2, 0, true},
                                           Shape{"three symbols with copies", 70000, 3, 50, true},
                                           Shape{"sixteen symbols with copies", 200000, 16, 30, true},
                                           Shape{"all bytes with many copies", 100000, 256, 90, true},
                                           Shape{"all bytes without copies", 50000, 256, 0, false},
                                           Shape{"copies only after the first byte", 300000, 256, 100, true}),
                         [](const auto& info) { return lhasample::caseName(info.param.label); });

}  // namespace
