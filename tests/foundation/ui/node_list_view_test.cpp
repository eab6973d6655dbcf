#include "foundation/ui/node_list_view.h"

#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>

#include <gtest/gtest.h>

namespace {

TEST(NodeListViewWidget, FollowsTheTablesColumnsVisibilityAndSelection) {
    QWidget window;
    Table table;
    AllDEF::SetTableColumns(TableKinds::kMailView, table);
    for (int i = 0; i < 5; ++i) table.addRow(QStringLiteral("件名%1").arg(i));
    table.setColumnWidth(3, 0);
    NodeListView view(table, &window);
    window.show();

    EXPECT_TRUE(view.horizontalHeader()->isSectionHidden(2));
    EXPECT_FALSE(view.horizontalHeader()->isSectionHidden(0));

    table.setVisible(false);  // a long fill hides the list
    EXPECT_FALSE(view.isVisible());
    table.setVisible(true);
    EXPECT_TRUE(view.isVisible());

    table.setMultiSelect(true);
    table.setSelected(2, true);
    table.setSelected(4, true);
    QCoreApplication::processEvents();
    EXPECT_EQ(view.selectionModel()->selectedRows().size(), 2);

    view.selectRow(0);  // a click picks one row: the table hears it
    EXPECT_TRUE(table.isSelected(1));
    EXPECT_FALSE(table.isSelected(2));
}

// The table's view mode is the view on screen: the report view with its
// header and columns, the list and icon views with the first column alone,
// the icon view with the large pictures; back in the report view the columns
// keep their widths.
TEST(NodeListViewWidget, TheTablesViewModeIsTheViewShown) {
    QWidget window;
    Table table;
    AllDEF::SetTableColumns(TableKinds::kMailView, table);
    for (int i = 0; i < 3; ++i) table.addRow(QStringLiteral("件名%1").arg(i));
    NodeListView view(table, &window);
    window.show();
    const int senderWidth = view.horizontalHeader()->sectionSize(2);
    struct Case {
        int mode;
        bool header;
        bool otherColumns;
        int icon;
    };
    const Case cases[] = {{0, false, false, 32}, {2, false, false, 16}, {3, true, true, 16}, {0, false, false, 32},
                          {3, true, true, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        table.setViewMode(c.mode);
        EXPECT_EQ(view.horizontalHeader()->isVisible(), c.header);
        EXPECT_FALSE(view.horizontalHeader()->isSectionHidden(0));
        EXPECT_EQ(!view.horizontalHeader()->isSectionHidden(2), c.otherColumns);
        EXPECT_EQ(view.iconSize(), QSize(c.icon, c.icon));
        EXPECT_GE(view.verticalHeader()->defaultSectionSize(), c.icon);
    }
    EXPECT_EQ(view.horizontalHeader()->sectionSize(2), senderWidth);
}

TEST(NodeListViewWidget, HeaderClicksSortInJapaneseOrderTurningItOver) {
    Table table;
    AllDEF::SetTableColumns(TableKinds::kMailView, table);
    for (const char* title : {"漢字", "ひらがな", "カタカナ", "abc"}) table.addRow(QString::fromUtf8(title));
    NodeListView view(table);
    const auto titles = [&table] {
        QStringList out;
        for (int r = 1; r <= table.rowCount(); ++r) out << table.cell(r, 0);
        return out;
    };
    emit view.horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(titles(), (QStringList{"漢字", "ひらがな", "カタカナ", "abc"})) << "descending first";
    emit view.horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(titles(), (QStringList{"abc", "カタカナ", "ひらがな", "漢字"}));
    EXPECT_GE(table.columnWidth(1), 250);
    // An empty list is not sorted: its order does not turn over.
    const int order = table.sortOrder();
    table.clearRows();
    emit view.horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(table.sortOrder(), order);
}

}  // namespace
