// The station's mailbox window: made (hidden) when the main window loads,
// shown and hidden from the tray and the main window's button, ended with the
// program. It is the store's TreeWindow from the start; until the window is
// made it answers as an idle one, so the station's wiring does not build a
// browser engine it may never show.
#pragma once

#include "entities/accounts/acount_tree_link.h"
#include "mailbox/frame/tree_form.h"
#include "store/tree/tree_window.h"

#include <memory>

class TreeFormWindow;

// It is also the account dialog's link to the window (AcountTreeLink): the
// window's account nodes and lists follow a saved account while the window
// exists, and nothing happens before.
class MailboxWindowHolder : public TreeWindow, public AcountTreeLink {
public:
    explicit MailboxWindowHolder(TreeFormHooks hooks = {});
    ~MailboxWindowHolder() override;

    // Makes the window and loads it hidden; programState as the main window
    // read "Program状態" at start.
    void Load(int programState);
    // Saves its settings once and ends it.
    void Unload();
    // Shows (1) or hides (0) it; the shown window's handle, else 0.
    quint64 Show(int value);
    TreeFormWindow* window() const { return window_.get(); }
    // What the window asks of the main program; set before the load.
    TreeFormHooks& hooks() { return hooks_; }

    bool loaded() const override { return target().loaded(); }
    FolderTree* tree() override { return target().tree(); }
    int fixedNode(int box) const override { return target().fixedNode(box); }
    int shownNode() const override { return target().shownNode(); }
    Table* shownList() override { return target().shownList(); }
    QString shownMailPath() const override { return target().shownMailPath(); }
    bool quickTreeMode() const override { return target().quickTreeMode(); }
    quint64 windowHandle() const override { return target().windowHandle(); }
    void setCaption(const QString& text) override { target().setCaption(text); }
    void setStatusText(const QString& text) override { target().setStatusText(text); }
    void clearView() override { target().clearView(); }
    void releaseSettingsButton() override { target().releaseSettingsButton(); }
    void setConnectionButton(int connected) override { target().setConnectionButton(connected); }
    void mailchkFormShow(int page) override { target().mailchkFormShow(page); }
    int askYesNo(const QString& text, int defaultButton, int timeoutSeconds) override {
        return target().askYesNo(text, defaultButton, timeoutSeconds);
    }
    void mailPartial(Table& table, int row) override { target().mailPartial(table, row); }
    QString chooseImportFiles(const QString& folder) override { return target().chooseImportFiles(folder); }
    int askButtons(const QString& text, const QStringList& captions) override {
        return target().askButtons(text, captions);
    }
    void treeRangeChange() override { target().treeRangeChange(); }
    void countPanelSet(int side, const QString& text, const QString& pictureKey) override {
        target().countPanelSet(side, text, pictureKey);
    }
    void toolButtonEnable(const QString& key, bool enabled) override { target().toolButtonEnable(key, enabled); }
    void toolButtonTipSet(const QString& key, const QString& tip) override { target().toolButtonTipSet(key, tip); }
    void toolButtonPress(const QString& key, bool pressed) override { target().toolButtonPress(key, pressed); }

    void AcountNodeRemove(const QString& acountId) override;
    void AcountRowReflect(int row, const QStringList& cells) override;

private:
    TreeWindow& target() const;

    TreeFormHooks hooks_;
    std::unique_ptr<TreeFormWindow> window_;
    mutable IdleTreeWindow idle_;
};
