// Mailbox windows for the store's tests, installed in the store's ports while
// they live: one that records the calls, and a loaded one with a folder tree,
// fixed nodes and a shown list.
#pragma once

#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "store/tree/folder_tree.h"
#include "store/tree/tree_window.h"
#include "tests/store/store_ports_scope.h"

#include <QStringList>

#include <map>

namespace kivotest {

// A window that is not loaded, answers questions with their default and
// writes every call down.
class RecordingTreeWindow : public IdleTreeWindow {
public:
    void setCaption(const QString& text) override { calls << QStringLiteral("caption ") + text; }
    void setStatusText(const QString& text) override { calls << QStringLiteral("status ") + text; }
    void clearView() override { calls << QStringLiteral("clearView"); }
    void releaseSettingsButton() override { calls << QStringLiteral("releaseSettingsButton"); }
    void setConnectionButton(int connected) override { calls << QStringLiteral("connection %1").arg(connected); }
    void mailchkFormShow(int page) override { calls << QStringLiteral("mailchkFormShow %1").arg(page); }
    int askYesNo(const QString& text, int defaultButton, int timeoutSeconds) override {
        calls << QStringLiteral("ask %1 %2 ").arg(defaultButton).arg(timeoutSeconds) + text;
        return IdleTreeWindow::askYesNo(text, defaultButton, timeoutSeconds);
    }
    void mailPartial(Table&, int row) override { calls << QStringLiteral("mailPartial %1").arg(row); }

    QStringList calls;

private:
    StorePortsScope installed_{[this](StorePorts& ports) { ports.window = this; }};
};

// The same, loaded: a folder tree, fixed nodes and a shown list.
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
};

}  // namespace kivotest
