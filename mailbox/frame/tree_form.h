// The mailbox window's frame, apart from its widgets: the load (hidden, at
// start-up), the settings of section "TreeForm" read once and written once,
// the view mode, the window-wide keys, hiding on close and the end. It is
// the store's TreeWindow while it lives: loaded() from the first step of the
// load to the end of the settings save.
#pragma once

#include "mailbox/dragdrop/drag_rules.h"
#include "mailbox/frame/tree_form_settings.h"
#include "mailbox/frame/tree_form_view.h"
#include "settings/chart/chart_count.h"
#include "mailbox/toolbar/tree_toolbar.h"

#include <QString>
#include <QStringList>

#include <functional>

// What the frame asks of the main program and of the pieces built later.
struct TreeFormHooks {
    // The main form's EXPLORER button goes up (the user closed the window).
    std::function<void()> explorerRelease;
    // The consistency rebuild after an unclean end; none: nothing runs.
    std::function<void()> consistencyRebuild;
    // After a clean end: the damage the boxes show (the question offering
    // the rebuild); none or "": nothing is asked.
    std::function<QString()> storeDamage;
    // The statistics chart for a request, and its settings dialog (true when
    // the counts were confirmed).
    std::function<void(const ChartModule::ChartRequest& request)> openChart;
    std::function<bool()> chartSettings;
    // The progress window of a long run, shown whatever the status mode, with
    // its Esc cleared; the question its Esc asks (true: stop); its close.
    std::function<void(const QString& caption)> progressOpen;
    std::function<bool()> cancelAsk;
    std::function<void()> progressClose;
    // The window's mail deletion of the selected rows of a list whose mails
    // lie in a box; none: a joined mail's parts stay.
    std::function<void(Table& list, int box)> mailDelete;
    // The main form's log button takes the state of the tool bar's; its
    // window comes to the front or hides.
    std::function<void(bool pressed)> logButton;
    // The tool bar's commands of later parts; the tool bar's findStart also
    // answers F3.
    ToolbarLaterCalls toolbar;
    // The held list's menu commands on the shown list (the entry's index is
    // the command), and the spam lists opened from a mail list's selected row.
    std::function<void(Table& list, int command)> heldListCommand;
    std::function<void(const Table& list)> spamListsFromMail;
    // AddressFormOpen(table, row, mode) with the entry dialog: the
    // address-book row saved, 0 when cancelled.
    std::function<int(const Table& table, int row, int mode)> addressFormOpen;
    // The friend-book and CSV address-book imports, each shown until it closes.
    std::function<void()> friendBookImport;
    std::function<void()> csvAddressImport;
    // The folder chooser of the tree menu's move: its mode and start key in,
    // the chosen key out; false when cancelled.
    std::function<bool(int mode, QString& key)> chooseFolder;
    // Rows of the shown list dropped on a tree node and accepted there: the
    // mails moved (packed, unpacked, filed) to target, or the users filed
    // under it. None: the drop moves nothing.
    std::function<void(DragRules::RowDrop operation, const QString& target)> rowsDropped;
    // The commands of the account, user, mail-client and address-book lists
    // by their menu index (users: on the main list or the sub list); none:
    // the window's own.
    std::function<void(int index)> acountListCmd;
    std::function<void(int index, Table& list)> userListCmd;
    std::function<void(int index)> mailerListCmd;
    std::function<void(int index)> addressListCmd;
};

class TreeForm : public TreeWindow {
public:
    // The owner id of the window's commands in the work lock.
    static constexpr qint32 kWorkOwner = 0x5446;
    static constexpr int kKeyEsc = 27;
    static constexpr int kKeyF3 = 114;
    static constexpr int kKeyF5 = 116;
    static constexpr int kShiftCtrl = 2;
    // The status text of a window command dropped because another holds the
    // work lock.
    static const QString kBusyText;
    static const QString kUncleanEndQuestion;

    TreeForm(TreeFormView& view, TreeFormHooks hooks = {});

    // programState: "Program状態" as the main form read it at start (1: the
    // last run did not end cleanly).
    void Load(int programState);
    void Activate();
    // True when the key is consumed.
    bool KeyDown(int keyCode, int shift);
    void KeyUp(int keyCode, int shift);
    // True cancels the unload: the window only hides.
    bool QueryUnload(int unloadMode);
    void Unload();
    void SettingsSave();
    void OpenNodeRefresh();
    // A window command's take of the work lock: false (with a status text
    // once refused for the whole let-through time) drops the command.
    static bool WorkLockGet();

    // File menu, ｲﾝﾎﾟｰﾄ -> "ﾒｰﾙ(&M)": files from the open dialog into a box
    // the user chooses, under the work lock.
    void MailImportMenu();
    // Files and folders dropped from the desktop on the main list (full
    // paths): imported on a mail holder's list, copied on a save folder's.
    void MailListFilesDropped(const QStringList& paths);
    // File menu "ﾒｰﾙ自動振分(&D)": the automatic sorting, which asks first
    // and takes the work lock itself.
    void MailFuriwakeMenu();

    // The shown list (受信's) is filled after the load, not inside it: the
    // start reaches the tray without reading the box. Until it is filled the
    // window shows no node (shownNode() 0, so changes go to the boxes' tables
    // only, which the fill then shows); whatever asks for the list, the
    // window about to show, or the queued fill fills it, whichever comes
    // first. The queued fill waits while another command holds the work lock
    // or a list is being filled.
    static constexpr int kFillRetryMs = 100;
    bool ListFillPending() const { return fillPending_; }
    // Fills a pending list now; nothing when none is pending.
    void ShownListFill();
    // The fill the load queued (also its retries).
    void QueuedListFill();

    // -1 (true): the main list is being filled for a clicked node
    // or by F5; the tree refuses its events with a beep meanwhile.
    bool ListFilling() const { return listFilling_; }
    void ListFillingSet(bool filling) { listFilling_ = filling; }
    // Focus follows the pointer while the window is in front: one flag per
    // pane group, set when a pane of the group took the focus and cleared
    // when it loses it; while it is set the pointer gives the group's panes
    // nothing. The body group holds the text, source and HTML panes and the
    // sub list, of which one at a time is shown.
    enum Pane { kTreePane, kMainListPane, kHeaderPane, kBodyPanes, kAttachPane, kPaneCount };
    bool PaneFocusFlags[kPaneCount] = {};
    // The pointer moved over a pane of the group: true when the pane takes
    // the focus now (the flag was clear and the window is in front), the
    // flag then set.
    bool PanePointed(Pane pane);
    // The HTML pane took the focus by its own means (a click in the page).
    void PaneFocused(Pane pane) { PaneFocusFlags[pane] = true; }
    void PaneFocusLost(Pane pane) { PaneFocusFlags[pane] = false; }

    TreeFormSettings& settings() { return settings_; }
    const TreeFormHooks& hooks() const { return hooks_; }
    int viewButtonPending() const { return viewButtonPending_; }
    bool ctrlHeld() const { return ctrlHeld_; }

    // TreeWindow
    bool loaded() const override { return loaded_; }
    FolderTree* tree() override { return view_.tree(); }
    int fixedNode(int box) const override { return view_.fixedNode(box); }
    int shownNode() const override { return fillPending_ ? 0 : view_.shownNode(); }
    Table* shownList() override {
        ShownListFill();
        return view_.shownList();
    }
    QString shownMailPath() const override { return view_.shownMailPath(); }
    bool quickTreeMode() const override { return settings_.treeSpeedMode; }
    quint64 windowHandle() const override { return view_.windowHandle(); }
    void setCaption(const QString& text) override { view_.setCaption(text); }
    void setStatusText(const QString& text) override { view_.setStatusText(text); }
    void clearView() override { view_.clearView(); }
    void releaseSettingsButton() override { view_.releaseSettingsButton(); }
    void setConnectionButton(int connected) override { view_.setConnectionButton(connected); }
    void mailchkFormShow(int page) override { view_.mailchkFormShow(page); }
    int askYesNo(const QString& text, int defaultButton, int timeoutSeconds) override {
        return view_.askYesNo(text, defaultButton, timeoutSeconds);
    }
    void mailPartial(Table& table, int row) override;
    QString chooseImportFiles(const QString& folder) override { return view_.chooseImportFiles(folder); }
    int askButtons(const QString& text, const QStringList& captions) override {
        return view_.askButtons(text, captions);
    }
    void treeRangeChange() override {
        if (loaded_) view_.treeRangeChange();
    }
    void countPanelSet(int side, const QString& text, const QString& pictureKey) override {
        view_.countPanelSet(side, text, pictureKey);
    }
    void toolButtonEnable(const QString& key, bool enabled) override { view_.toolButtonEnable(key, enabled); }
    void toolButtonTipSet(const QString& key, const QString& tip) override { view_.toolButtonTipSet(key, tip); }
    void toolButtonPress(const QString& key, bool pressed) override { view_.toolButtonPress(key, pressed); }

private:
    TreeFormView& view_;
    TreeFormHooks hooks_;
    TreeFormSettings settings_;
    bool loaded_ = false;
    bool listFilling_ = false;
    bool fillPending_ = false;
    bool ctrlHeld_ = false;
    int viewButtonPending_ = 0;
};
