// The main program's pet commands as the pet reads them.
#include "pet/command/pet_command.h"

#include <gtest/gtest.h>

namespace {

// Feeds single command lines to PetCommand::Parse and compares the fields it returns. A line is
// split at tabs and needs at least eight fields, the first being the name. Field 2 has two
// meanings: with flag 1 or 4 it is the size, held between 0.2 and 4.5, otherwise it is a number
// and the size stays 1.
TEST(PetCommandParse, FieldsAreReadAsTheMainProgramWritesThem) {
    struct Case {
        const char* why;
        const char* line;
        bool taken;
        qint32 flags;
        float size;
        qint32 number, walk, free, flicker;
        const char* kind;
    };
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, 1.5 gives 2. Reading stops at the
    // first character that does not fit, so "12abc" gives 12, and an empty field or a lone "-"
    // gives 0.
    const Case cases[] = {
        {"a start line", "Wandrel\t 1\t 1\t 4\t 0\t 0\tCAT\tC:\\Pet\\\t 0", true, 1, 1.0f, 0, 4, 0, 0, "CAT"},
        {"eight fields are enough", "Wandrel\t 1\t 2.5\t 3\t 1\t 1\tBEAR\t/p/", true, 1, 2.5f, 0, 3, 1, 1, "BEAR"},
        {"seven fields are ignored, also with the start flag", "Wandrel\t 1\t 1\t 4\t 0\t 0\tCAT", false, 0, 0, 0, 0, 0, 0, ""},
        {"size 0 is raised to 0.2", "Wandrel\t 1\t 0\t 4\t 0\t 0\tCAT\t/p/\t1", true, 1, 0.2f, 0, 4, 0, 0, "CAT"},
        {"size 9 is lowered to 4.5", "Wandrel\t 4\t 9\t 4\t 0\t 0\t\t\t1", true, 4, 4.5f, 0, 4, 0, 0, ""},
        {"without start or size field 2 is a number", "Wandrel\t 16\t 4242\t 4\t 2\t 0\t\t\t-1", true, 16, 1.0f,
         4242, 4, 2, 0, ""},
        {"numbers halve to the even", "Wandrel\t 2\t 2.5\t 3.5\t-0.5\t 1.5\t\t\t", true, 2, 1.0f, 2, 4, 0, 2, ""},
        {"a number stops where it cannot go on", "Wandrel\t 32x\t 7\t12abc\t\t-\t\t\t", true, 32, 1.0f, 7, 12, 0, 0,
         ""},
        {"a huge number stays within 32 bits", "Wandrel\t 8\t 9e99\t 1e3\t 0\t 0\t\t\t", true, 8, 1.0f,
         2147483647, 1000, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const auto parsed = PetCommand::Parse(QString::fromUtf8(c.line));
        // Must stop the test on a mismatch, since the checks below read through the optional.
        ASSERT_EQ(parsed.has_value(), c.taken);
        if (!c.taken) continue;
        EXPECT_EQ(parsed->flags, c.flags);
        EXPECT_FLOAT_EQ(parsed->size, c.size);
        EXPECT_EQ(parsed->number, c.number);
        EXPECT_EQ(parsed->walk, c.walk);
        EXPECT_EQ(parsed->free, c.free);
        EXPECT_EQ(parsed->flicker, c.flicker);
        EXPECT_EQ(parsed->kind, QString::fromUtf8(c.kind));
    }
}

}  // namespace
