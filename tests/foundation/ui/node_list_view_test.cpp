#include "foundation/ui/node_list_view.h"

#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// A list of mail rows shown in a window small enough to scroll.
struct ShownList {
    explicit ShownList(int rows) {
        AllDEF::SetTableColumns(TableKinds::kMailView, table);
        for (int i = 1; i <= rows; ++i) table.addRow(QStringLiteral("件名%1").arg(i));
        window.resize(400, 200);
        view.resize(400, 200);
        window.show();
        QCoreApplication::processEvents();
    }
    // The whole row stands in the view's visible part.
    bool inSight(int row) const {
        return view.viewport()->rect().contains(view.visualRect(view.model()->index(row - 1, 0)));
    }
    // A left click (press, release) on a row in sight.
    void click(int row, Qt::KeyboardModifiers keys = Qt::NoModifier) {
        const QPoint at = view.visualRect(view.model()->index(row - 1, 0)).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, keys);
            QCoreApplication::sendEvent(view.viewport(), &event);
        }
        QCoreApplication::processEvents();
    }

    // A double click as the system gives it: press, release, double click,
    // release, all queued at once, as the family's quick double click
    // comes.
    void doubleClick(int row) {
        const QPoint at = view.visualRect(view.model()->index(row - 1, 0)).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(
                view.viewport(),
                new QMouseEvent(type, at, view.viewport()->mapToGlobal(at), Qt::LeftButton,
                                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::processEvents();
    }

    QWidget window;
    Table table;
    NodeListView view{table, &window};
};

// The list moves where the table asks it to, once: a later change of the
// table (a row highlighted, the current row set, a click) leaves the place
// the family scrolled to.
TEST(NodeListViewWidget, AScrollRequestIsFollowedOnceAndAClickNeverScrolls) {
    ShownList list(200);
    list.table.scrollTo(150);
    QCoreApplication::processEvents();
    EXPECT_TRUE(list.inSight(150));

    list.view.scrollToTop();
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a row highlighted", [&] { list.table.setSelected(3, true); }},
        {"the current row set far down", [&] { list.table.setCurrentRow(180); }},
        {"a click on a row", [&] { list.click(2); }},
    };
    for (const auto& [name, change] : changes) {
        change();
        QCoreApplication::processEvents();
        EXPECT_TRUE(list.inSight(1) && list.inSight(2)) << name;
    }
    EXPECT_TRUE(list.table.isSelected(2));
    list.table.scrollTo(120);
    QCoreApplication::processEvents();
    EXPECT_TRUE(list.inSight(120));
}

// Every click on a row picks it, also the row that is current already: the
// one a focus from the keys made current without a word, or the one the
// table made current (a fill's row 1). The focus itself picks nothing.
TEST(NodeListViewWidget, EveryClickOnARowPicksIt) {
    ShownList list(5);
    std::vector<int> picked;
    QObject::connect(&list.view, &NodeListView::rowPicked, [&](int row) { picked.push_back(row); });
    QFocusEvent tab(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&list.view, &tab);
    EXPECT_EQ(list.view.currentIndex().row(), 0);
    EXPECT_TRUE(picked.empty());
    list.click(1);
    list.click(1);
    list.click(3);
    EXPECT_EQ(picked, (std::vector<int>{1, 1, 3}));

    list.table.setCurrentRow(4);
    QCoreApplication::processEvents();
    ASSERT_EQ(list.view.currentIndex().row(), 3);
    picked.clear();
    list.click(4);
    EXPECT_EQ(picked, std::vector<int>{4});

    // Ctrl and a click take the highlight off the current row: no pick.
    list.click(4, Qt::ControlModifier);
    EXPECT_EQ(picked, std::vector<int>{4});
    EXPECT_FALSE(list.table.isSelected(4));
}

// A double click opens the row under the pointer also when the pick of its
// first press changed the list (the row redrawn, the list filled anew by
// new mail), when the rows moved under the pointer between its presses, and
// when it comes while the pick's mail is still being shown (the showing
// serves events; the station drops an open asked for meanwhile): then once
// the showing is over, telling how long it was held back.
TEST(NodeListViewWidget, ADoubleClickOpensTheRowUnderThePointerWhateverItsFirstPressChanged) {
    constexpr qint64 kShownOnMs = 150;
    struct Case {
        const char* name;
        std::function<void(Table&)> onPick;
        int clicked;
        int opened;
        qint64 heldAtLeast = 0;  // -1: not held back
    };
    const auto refill = [](Table& table) {
        table.clearRows();
        for (int i = 1; i <= 5; ++i) table.addRow(QStringLiteral("件名%1").arg(i));
    };
    const Case cases[] = {
        {"nothing changed", [](Table&) {}, 2, 2, -1},
        {"the row redrawn", [](Table& table) { table.setCell(2, 0, QStringLiteral("既読")); }, 2, 2, -1},
        {"the list filled anew", refill, 2, 2, -1},
        {"a new mail above it", [](Table& table) { table.insertRow(1, QStringLiteral("新着")); }, 2, 2, -1},
        {"the mail still being shown", [](Table&) { QCoreApplication::processEvents(); }, 2, 2, 0},
        // The double click served, the showing goes on a while.
        {"the mail shown on after the double click",
         [](Table&) {
             QCoreApplication::processEvents();
             QThread::msleep(kShownOnMs);
         },
         2, 2, kShownOnMs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShownList list(5);
        std::vector<int> opened;
        qint64 held = -1;
        bool changed = false;
        bool showing = false;
        QObject::connect(&list.view, &NodeListView::rowPicked, [&](int) {
            showing = true;
            if (!std::exchange(changed, true)) c.onPick(list.table);
            showing = false;
        });
        QObject::connect(&list.view, &QAbstractItemView::doubleClicked, [&](const QModelIndex& index) {
            if (!showing) opened.push_back(index.row() + 1);
            held = list.view.openHeldMs();
        });
        list.doubleClick(c.clicked);
        EXPECT_EQ(opened, std::vector<int>{c.opened});
        if (c.heldAtLeast < 0) EXPECT_EQ(held, 0);
        else EXPECT_GE(held, c.heldAtLeast);
        EXPECT_EQ(list.view.openHeldMs(), 0) << "told only with its double click";
        EXPECT_EQ(list.view.currentIndex().row() + 1, c.opened);
    }
}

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

// A list that follows its table's asks for the focus takes each once, as
// soon as it is shown: a later change of the table leaves the focus where
// the family put it. A list that does not follow them leaves them unheeded.
TEST(NodeListViewWidget, AFocusAskIsTakenOnceByAListThatFollowsThem) {
    ShownList list(3);
    QLineEdit other(&list.window);
    other.show();
    other.setFocus();
    list.table.requestFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(list.window.focusWidget(), &other) << "not followed";
    EXPECT_TRUE(list.table.hasFocusRequest());

    list.view.followFocusRequests();
    QCoreApplication::processEvents();
    EXPECT_EQ(list.window.focusWidget(), &list.view);
    EXPECT_FALSE(list.table.hasFocusRequest());
    other.setFocus();
    list.table.setSelected(2, true);
    QCoreApplication::processEvents();
    EXPECT_EQ(list.window.focusWidget(), &other) << "taken once";

    // Asked while hidden (a fill): taken when the list shows again.
    list.table.setVisible(false);
    list.table.requestFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(list.window.focusWidget(), &other);
    list.table.setVisible(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(list.window.focusWidget(), &list.view);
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
