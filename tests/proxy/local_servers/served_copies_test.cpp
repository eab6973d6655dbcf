/*
 * Checks the record of which stored copies the live maildrops list, kept by login number: hold
 * enters a list, release ends it, and each hands back the names that no remaining maildrop lists.
 */
#include "proxy/local_servers/served_copies.h"

#include <gtest/gtest.h>

namespace {

QStringList sorted(QStringList names) {
    names.sort();
    return names;
}

TEST(ServedCopiesTest, ACopyGoesOnlyWhenNoLiveMaildropListsIt) {
    ServedCopies copies;
    EXPECT_TRUE(copies.hold(3, {"a", "b"}).isEmpty());
    EXPECT_TRUE(copies.hold(4, {"b", "c"}).isEmpty());
    EXPECT_EQ(copies.release(3), QStringList{"a"});
    EXPECT_TRUE(copies.isListed("b"));
    EXPECT_EQ(sorted(copies.release(4)), (QStringList{"b", "c"}));
    EXPECT_TRUE(copies.release(4).isEmpty()) << "a second sign-off has nothing left";
}

TEST(ServedCopiesTest, ALoginOnAReusedNumberLetsTheOldMaildropGoButKeepsWhatItListsAgain) {
    ServedCopies copies;
    copies.hold(5, {"a", "b"});
    // b is in both lists, so a alone comes back.
    EXPECT_EQ(copies.hold(5, {"b", "c"}), QStringList{"a"});
    EXPECT_EQ(sorted(copies.release(5)), (QStringList{"b", "c"}));
}

}  // namespace
