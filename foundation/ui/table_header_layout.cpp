/*
 * Copies column order, width and visibility from a table to its header, and writes the user's
 * moves and resizes back. Both directions share one flag, so a change made by one side does not
 * start the other. Table columns count from 1, header sections from 0.
 */
#include "foundation/ui/table_header_layout.h"

#include "foundation/tables/table.h"
#include "foundation/ui/table_model.h"

#include <QHeaderView>
#include <QScreen>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

constexpr double kTwipsPerInch = 1440;

// At 96 dpi a pixel is 15 twips, so a width of 1500 twips becomes 100 pixels.
double pixelsPerTwip(const QHeaderView* header) {
    const QScreen* screen = header->screen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96;
    return dpi / kTwipsPerInch;
}

}  // namespace

TableHeaderLayout::TableHeaderLayout(TableModel* model, QHeaderView* header)
    : QObject(header), model_(model), header_(header) {
    connect(model_, &TableModel::columnLayoutChanged, this, &TableHeaderLayout::apply);
    connect(model_, &QAbstractItemModel::modelReset, this, &TableHeaderLayout::apply);
    connect(header_, &QHeaderView::sectionMoved, this, &TableHeaderLayout::sectionMoved);
    connect(header_, &QHeaderView::sectionResized, this, &TableHeaderLayout::sectionResized);
    apply();
}

void TableHeaderLayout::apply() {
    const Table* table = model_->table();
    if (!table || applying_) return;
    applying_ = true;
    const int n = std::min(table->columnCount(), header_->count());
    const double scale = pixelsPerTwip(header_);
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // Display positions 2, 1, 3 give the order 1, 0, 2; equal positions keep column order.
    std::stable_sort(order.begin(), order.end(),
                     [table](int a, int b) { return table->columnPosition(a + 1) < table->columnPosition(b + 1); });
    for (int visual = 0; visual < n; ++visual) {
        const int logical = order[static_cast<size_t>(visual)];
        const int from = header_->visualIndex(logical);
        // Filling from the left means a section only ever moves leftwards, so the places already
        // filled stay put.
        if (from != visual) header_->moveSection(from, visual);
        const double width = table->columnWidth(logical + 1);
        header_->setSectionHidden(logical, firstOnly_ ? logical != 0 : width <= 0);
        if (width > 0 && !firstOnly_)
            header_->resizeSection(logical, std::max(1, static_cast<int>(width * scale + 0.5)));
    }
    applying_ = false;
}

void TableHeaderLayout::setFirstColumnOnly(bool on) {
    if (firstOnly_ == on) return;
    // Set before stretching, so that sectionResized() does not store the stretched width in the
    // table.
    firstOnly_ = on;
    header_->setStretchLastSection(on);
    apply();
}

void TableHeaderLayout::sectionMoved() {
    Table* table = model_->table();
    if (!table || applying_) return;
    applying_ = true;
    // One drag shifts the sections in between as well, so all positions are written.
    for (int logical = 0; logical < std::min(table->columnCount(), header_->count()); ++logical)
        table->setColumnPosition(logical + 1, header_->visualIndex(logical) + 1);
    applying_ = false;
}

void TableHeaderLayout::sectionResized(int logical, int, int newSize) {
    Table* table = model_->table();
    if (!table || applying_ || firstOnly_ || newSize <= 0) return;
    applying_ = true;
    table->setColumnWidth(logical + 1, newSize / pixelsPerTwip(header_));
    applying_ = false;
}
