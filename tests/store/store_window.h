// A loaded mailbox window for the store's tests: a folder tree, fixed nodes,
// a shown list, and the record of the stand-in.
#pragma once

#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "store/tree/folder_tree.h"
#include "store/tree/tree_window.h"
#include "tests/store/store_ports_scope.h"

#include <map>

namespace kivotest {

class LoadedTreeWindow : public RecordingTreeWindow {
public:
    LoadedTreeWindow() { AllDEF::SetTableColumns(TableKinds::kMail, shown); }

    bool loaded() const override { return true; }
    FolderTree* tree() override { return &folders; }
    int fixedNode(int box) const override {
        const auto it = fixed.find(box);
        return it == fixed.end() ? 0 : it->second;
    }
    int shownNode() const override { return shownAt; }
    Table* shownList() override { return &shown; }

    FolderTree folders;
    std::map<int, int> fixed;
    int shownAt = 0;
    Table shown;

private:
    StorePortsScope installed_{[this](StorePorts& ports) { ports.window = this; }};
};

}  // namespace kivotest
