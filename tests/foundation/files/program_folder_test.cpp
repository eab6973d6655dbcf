/*
 * Checks that the program folder is the temporary one, with a closing slash, while an override
 * lives, and otherwise the user's data folder.
 */
#include "foundation/files/program_folder.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

TEST(ProgramFolder, OverrideEndsInSlash) {
    kivotest::TempProgramFolder folder;
    EXPECT_TRUE(ProgramFolder().endsWith(QLatin1Char('/')));
    EXPECT_EQ(ProgramFolder(), folder.path());
}

TEST(ProgramFolder, WithoutOverrideIsTheUsersDataFolderNotTheBinaryFolder) {
    kivotest::TempDataHome home;
    EXPECT_EQ(ProgramFolder(), home.dataFolder());
    EXPECT_NE(ProgramFolder(), BinaryFolder());
}
