/*
 * Checks the places given to five, four, one and no windows over one area.
 */
#include "companion/child_tiling.h"

#include <gtest/gtest.h>

namespace {

TEST(ChildTiling, WindowsFillRowsAndTheLastTakesTheRestOfItsRow) {
    const QRect area(0, 30, 1200, 800);
    const QList<QRect> five = ChildTiling::Places(5, area);
    ASSERT_EQ(five.size(), 5);
    EXPECT_EQ(five[0], QRect(0, 30, 400, 400));
    EXPECT_EQ(five[2], QRect(800, 30, 400, 400));
    EXPECT_EQ(five[3], QRect(0, 430, 400, 400));
    EXPECT_EQ(five[4], QRect(400, 430, 800, 400)) << "three columns, two rows; the fifth spans two cells";
    EXPECT_EQ(ChildTiling::Places(1, area), QList<QRect>{area});
    // Four make two columns of 600 and two rows of 400, so the last starts at 0 + 600 and 30 +
    // 400.
    EXPECT_EQ(ChildTiling::Places(4, area).last(), QRect(600, 430, 600, 400));
    EXPECT_TRUE(ChildTiling::Places(0, area).isEmpty());
}

}  // namespace
