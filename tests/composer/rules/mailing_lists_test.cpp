// The mailing-list list: rebuilt from the users marked as mailing lists
// without repeating an address, written as a list file and read back.
#include "composer/rules/mailing_lists.h"
#include "foundation/tables/list_box.h"
#include "foundation/tables/rows/user_row.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_store.h"
#include "tests/support/temp_program_folder.h"

#include <gtest/gtest.h>

namespace {

// Three calls on one file: reading while it does not exist, rebuilding it from the user table, and
// reading back what the rebuild wrote. The second argument decides: -1 rebuilds and writes, 0 only
// reads.
TEST(ComposeMailingLists, TheListIsRebuiltFromMarkedUsersAndReadBack) {
    kivotest::TempProgramFolder folder;
    Table users;
    AllDEF::SetTableColumns(TableKinds::kUser, users);
    const struct {
        const char* nick;
        const char* address;
        const char* mark;
    } rows[] = {
        {"家族ML", "family-ml@example.jp", "1"},
        {"母", "mother@example.org", "0"},
        {"PTA", "pta@example.jp", " 1"},
        {"家族ML2", "FAMILY-ML@example.jp", "1"},  // the list already begins with it
        {"空", "", ""},
    };
    // Five users give two entries. A mark counts even with a space before the 1, and 家族ML2 is
    // dropped because its address differs from the first only in case.
    for (const auto& r : rows) {
        const int row = users.addRow(QString::fromUtf8(r.nick));
        users.setCell(row, UserRow::kMasterHost, QString::fromUtf8(r.address));
        users.setCell(row, UserRow::kMailingList, QString::fromUtf8(r.mark));
    }
    const QString file = folder.file(QStringLiteral("MLList.lst"));

    // This has to come before the rebuild, which creates the file.
    ListBox missing;
    ComposeLists::MLListLoad(missing, 0, file, &users);
    EXPECT_EQ(missing.count(), 0) << "no file, no entries";

    ListBox built;
    ComposeLists::MLListLoad(built, -1, file, &users);
    ASSERT_EQ(built.count(), 2);
    EXPECT_EQ(built.text(0), QStringLiteral("family-ml@example.jp"));
    EXPECT_EQ(built.text(1), QStringLiteral("pta@example.jp"));
    EXPECT_EQ(folder.get(QStringLiteral("MLList.lst")),
              QByteArray("\"family-ml@example.jp\",\"0\"\r\n\"pta@example.jp\",\"0\"\r\n"));

    ListBox read;
    // A plain read takes its entries from the file, so the user table may be null here.
    ComposeLists::MLListLoad(read, 0, file, nullptr);
    ASSERT_EQ(read.count(), 2);
    EXPECT_EQ(read.text(1), QStringLiteral("pta@example.jp"));
}

}  // namespace
