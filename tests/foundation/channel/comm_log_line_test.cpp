// Lines of the communication log and the 2049-line list.
#include "foundation/channel/comm_log_line.h"

#include <gtest/gtest.h>

namespace {

// Pins the wording of log lines and the bound on the list that holds them. CommLogLine::MainItem
// and EngineItem get this one fixed time, so their prefixes are constants: the main form stops at
// the seconds, the engine form goes on to the milliseconds, 056. The list tests then fill a
// CommLogList directly and through LogLineAdd.
const QTime kNoon(12, 3, 4, 56);

struct MainCase {
    const char* name;
    int length;
    bool cut;
};

class MainLogLineTest : public ::testing::TestWithParam<MainCase> {};

TEST_P(MainLogLineTest, CutsAtHundredCharacters) {
    const QString text(GetParam().length, QLatin1Char('a'));
    const QString item = CommLogLine::MainItem(kNoon, text);
    // The mark is the single character U+2026, so 101 characters in give 100 plus the mark, again
    // 101.
    const QString expected = GetParam().cut ? QString(100, QLatin1Char('a')) + QChar(0x2026) : text;
    EXPECT_EQ(item, QStringLiteral("12:03:04.---->[-]:") + expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, MainLogLineTest,
                         ::testing::Values(MainCase{"empty", 0, false}, MainCase{"exactly_100", 100, false},
                                           MainCase{"101_is_cut", 101, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CompactCase {
    const char* name;
    QString text;
    QString expected;
};

class EngineLogLineTest : public ::testing::TestWithParam<CompactCase> {};

TEST_P(EngineLogLineTest, ShortensToAtMost126Characters) {
    const QString item = CommLogLine::EngineItem(kNoon, 7, GetParam().text);
    EXPECT_EQ(item, QStringLiteral("12:03:04.056->[7]:") + GetParam().expected);
}

// The prefix is not counted in the 126. Plain text keeps 123 characters plus three dots. The path
// keeps its 9-character head and 10-character last part, which leaves 126 - 9 - 3 - 10 = 104 of
// the 150 in the middle. A last part too long to keep is cut like plain text: 1 + 122 + 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, EngineLogLineTest,
    ::testing::Values(
        CompactCase{"short_text_whole", "CPOP3開始", "CPOP3開始"},
        CompactCase{"exactly_126_whole", QString(126, 'b'), QString(126, 'b')},
        CompactCase{"200_plain_loses_its_end", QString(200, 'c'), QString(123, 'c') + "..."},
        CompactCase{"path_loses_its_middle", "/station/" + QString(150, 'd') + "/CPO1A.TMP",
                    "/station/" + QString(126 - 9 - 3 - 10, 'd') + ".../CPO1A.TMP"},
        CompactCase{"too_long_last_part_loses_its_end", "/" + QString(199, 'e'), "/" + QString(122, 'e') + "..."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommLogListTest, KeepsAtMost2049LinesDroppingTheOldest) {
    CommLogList list;
    int removed = 0;
    // A lambda connected without a context object runs inside add itself, so the count can be
    // checked with no event loop.
    QObject::connect(&list, &CommLogList::firstRemoved, [&] { ++removed; });
    for (int i = 0; i < 2049; ++i) list.add(QString::number(i), -3);
    EXPECT_EQ(list.count(), 2049);
    EXPECT_EQ(list.topIndex(), 2048);
    EXPECT_EQ(removed, 0);
    // The 2050th line pushes out "0": index 0 now holds "1", index 2048 the new line, and topIndex
    // goes from 2048 to 2047.
    list.add(QStringLiteral("2049"), -4);
    EXPECT_EQ(list.count(), 2049);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(list.text(0), QStringLiteral("1"));
    EXPECT_EQ(list.text(2048), QStringLiteral("2049"));
    EXPECT_EQ(list.itemData(2048), -4);
    EXPECT_EQ(list.topIndex(), 2047);
}

TEST(CommLogListTest, MainLinesCarryItemDataMinusOne) {
    CommLogList list;
    LogLineAdd(list, QStringLiteral("RES\t0\tOK"));
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.itemData(0), -1);
    // LogLineAdd is given no time, so only the part after the seconds can be compared.
    EXPECT_TRUE(list.text(0).endsWith(QStringLiteral(".---->[-]:RES\t0\tOK")));
}

}  // namespace
