// Encoded display names decoded only once the address list is read: what a
// name decodes to never splits the list, opens a group or names an address.
#include "foundation/text/address_list_decode.h"

#include <gtest/gtest.h>

namespace {

// The list must be split first and decoded afterwards. "Ito=2C_Hans" decodes to "Ito, Hans";
// decoded any earlier, its comma would cut one recipient into two.
TEST(AddressListDecode, DecodedNamesStayNames) {
    struct Case {
        const char* name;
        QString value;
        // A name that was decoded comes back in double quotes even when nothing in it needs them,
        // as "M?ller" shows, and a plain word beside it joins it in one pair of quotes. Double
        // quotes inside the decoded text turn into apostrophes, so they can't close the outer pair
        // early. An encoded word standing in the address itself, or after a quote that never
        // closes, is left as it was.
        QString decoded;
    } cases[] = {
        {"no encoded word", QStringLiteral("Taro <taro@example.jp>, b@example.jp"),
         QStringLiteral("Taro <taro@example.jp>, b@example.jp")},
        {"a decoded comma and colon",
         QStringLiteral("=?UTF-8?Q?Ito=2C_Hans?= <hans@example.org>, =?UTF-8?B?U2FsZXM6IEphcGFu?= <sales@example.org>"),
         QStringLiteral("\"Ito, Hans\" <hans@example.org>, \"Sales: Japan\" <sales@example.org>")},
        {"a letter without a Shift-JIS form", QStringLiteral("=?UTF-8?Q?M=C3=BCller?= <m@example.org>"),
         QStringLiteral("\"M?ller\" <m@example.org>")},
        {"a Japanese name and a plain word beside it",
         QStringLiteral("Dr. =?ISO-2022-JP?B?GyRCJCIbKEI=?= <a@example.jp>"),
         QStringLiteral("\"Dr. あ\" <a@example.jp>")},
        {"a decoded quote", QStringLiteral("=?UTF-8?Q?Ann_=22the_boss=22?= <ann@example.org>"),
         QStringLiteral("\"Ann 'the boss'\" <ann@example.org>")},
        {"inside a quoted string", QStringLiteral("\"=?UTF-8?Q?Ito=2C_Hans?=\" <hans@example.org>"),
         QStringLiteral("\"Ito, Hans\" <hans@example.org>")},
        {"in a comment", QStringLiteral("hans@example.org (=?UTF-8?Q?Ito=2C_Hans?=)"),
         QStringLiteral("hans@example.org (\"Ito, Hans\")")},
        {"a group's name", QStringLiteral("=?UTF-8?Q?a=2Cb?=: x@example.org, y@example.org;"),
         QStringLiteral("\"a,b\": x@example.org, y@example.org;")},
        {"an address is never decoded", QStringLiteral("=?UTF-8?Q?a=2Cb?=@example.org"),
         QStringLiteral("=?UTF-8?Q?a=2Cb?=@example.org")},
        {"an open quote", QStringLiteral("\"=?UTF-8?Q?a=2Cb?= <a@example.org>"),
         QStringLiteral("\"=?UTF-8?Q?a=2Cb?= <a@example.org>")},
    };
    // All rows share one test, so the row's name is streamed to show which one failed.
    for (const Case& c : cases) EXPECT_EQ(AllDEF::AddressListDecode(c.value), c.decoded) << c.name;
}

}  // namespace
