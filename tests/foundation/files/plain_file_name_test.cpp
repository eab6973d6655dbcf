/*
 * Checks the reduction of a stored name, which may carry folders or control characters, to one
 * plain file name. A table of stored and expected names runs through a single test body, which
 * also asks whether the stored name was plain already. An empty expected name means that nothing
 * usable was left.
 */
#include "foundation/files/plain_file_name.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    // Becomes part of the test's name, so it must be unique and hold just ASCII letters, digits
    // and underscores.
    const char* label;
    QString stored;
    QString plain;
};

class PlainFileNameReduce : public ::testing::TestWithParam<NameCase> {};

TEST_P(PlainFileNameReduce, KeepsOnlyTheLastPlainComponent) {
    const NameCase& c = GetParam();
    EXPECT_EQ(PlainFileName::Reduce(c.stored), c.plain);
    // A name is plain exactly when reducing it changes nothing and leaves something: mail.txt
    // passes, a\b does not, and neither does the empty name.
    EXPECT_EQ(PlainFileName::IsPlain(c.stored), !c.plain.isEmpty() && c.plain == c.stored);
}

// 900 bytes in all; the limit of 255 bytes leaves 255 / 3 = 85 whole characters.
const QString kLongName = QString(300, QChar(u'あ'));  // three UTF-8 bytes each

INSTANTIATE_TEST_SUITE_P(Cases, PlainFileNameReduce,
    ::testing::Values(
        NameCase{"plain", QStringLiteral("mail.txt"), QStringLiteral("mail.txt")},
        NameCase{"unix_folders", QStringLiteral("/etc/../passwd"), QStringLiteral("passwd")},
        NameCase{"windows_folders", QStringLiteral("C:\\WORK\\..\\a.exe"), QStringLiteral("a.exe")},
        NameCase{"dot_dot_last", QStringLiteral("x/.."), QString()},
        NameCase{"dot", QStringLiteral("."), QString()},
        NameCase{"empty", QString(), QString()},
        NameCase{"trailing_slash", QStringLiteral("folder/"), QString()},
        NameCase{"control_characters", QStringLiteral("a\r\nb\tc"), QStringLiteral("abc")},
        NameCase{"nul_inside", QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("ab")},
        NameCase{"japanese", QStringLiteral("添付.doc"), QStringLiteral("添付.doc")},
        NameCase{"cut_to_255_bytes", kLongName, QString(85, QChar(u'あ'))},
        // Printable ASCII is judged without reducing it: the same answers.
        NameCase{"dot_dot", QStringLiteral(".."), QString()},
        NameCase{"ascii_cut_to_255", QString(256, QChar(u'a')), QString(255, QChar(u'a'))},
        NameCase{"delete_character", QStringLiteral("a\x7f"), QStringLiteral("a")},
        NameCase{"backslash", QStringLiteral("a\\b"), QStringLiteral("b")}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
