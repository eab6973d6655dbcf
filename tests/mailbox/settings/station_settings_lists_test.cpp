// The node lists opening settings nodes with the station's fillers.
#include "foundation/tables/rows/acount_row.h"
#include "mailbox/lists/node_lists.h"
#include "mailbox/settings/settings_lists.h"
#include "mailbox/settings/station_settings_lists.h"
#include "store/tree/fixed_nodes.h"
#include "tests/mailbox/lists/node_lists_fixture.h"

#include <gtest/gtest.h>

namespace {

TEST(StationSettingsLists, OpeningAccountSettingsListsMastersAndMakesTheirNodes) {
    kivotest::NodeListsFixture f;
    // The fillers get the same tree that the folders use, so the nodes they make can be looked up
    // there below.
    StationSettingsLists fillers(f.folders.tree());
    // Replaces the fixture's lists with ones that use these fillers, and it has to happen before
    // the node is opened.
    f.lists = std::make_unique<NodeLists>(f.main, f.sub, f.folders, f.settings, f.window, fillers);
    const QString settingsKey = FixedNodes::Key(FixedNodes::kAccountSettings);
    f.open(settingsKey);
    ASSERT_EQ(f.main.rowCount(), 2);
    EXPECT_EQ(f.main.cell(1, AcountRow::kUserName), QStringLiteral("user0001"));
    // The list shows the mask in place of the stored password.
    EXPECT_EQ(f.main.cell(2, AcountRow::kPassword), SettingsLists::kPasswordMask);
    const FolderTree& tree = f.folders.tree();
    EXPECT_EQ(tree.parent(tree.indexOfKey(QStringLiteral("TI-20002"))), tree.indexOfKey(settingsKey));
    // The fillers are declared after the fixture and so are destroyed before it. Dropping the
    // lists here keeps them from outliving the fillers they were built with.
    f.lists.reset();
}

}  // namespace
