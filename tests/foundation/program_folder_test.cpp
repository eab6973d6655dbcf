/*
 * Checks the program folder with an override and without one; the second test unsets the
 * environment variable and puts a non-empty earlier value back at the end.
 */
#include "foundation/program_folder.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

TEST(ProgramFolder, OverrideEndsInSlash) {
    kivotest::TempProgramFolder folder;
    EXPECT_TRUE(ProgramFolder().endsWith(QLatin1Char('/')));
    EXPECT_EQ(ProgramFolder(), folder.path());
}

TEST(ProgramFolder, WithoutOverrideIsTheBinaryFolder) {
    const QByteArray saved = qgetenv("KIVO_PROGRAM_FOLDER");
    qunsetenv("KIVO_PROGRAM_FOLDER");
    EXPECT_EQ(ProgramFolder(), BinaryFolder());
    if (!saved.isEmpty()) qputenv("KIVO_PROGRAM_FOLDER", saved);
}
