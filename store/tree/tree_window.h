// What the store needs of the mailbox window (and the dialogs it opens): the
// tree, the shown node and list, the caption, the status text, the view and
// the questions. The window comes in through the store's ports; until one
// does, an idle stand-in answers "not loaded" and keeps nothing, so the
// windowless services run without a window.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class FolderTree;
class Table;

class TreeWindow {
public:
    virtual ~TreeWindow() = default;

    virtual bool loaded() const = 0;
    // The folder tree; null while the window has none.
    virtual FolderTree* tree() = 0;
    // The fixed node of a box (0 受信 ... 5 削除予定, 6 メモ帳, 11 迷惑); 0 when none.
    virtual int fixedNode(int box) const = 0;
    // The node whose list is shown (0 none), and that list (null none).
    virtual int shownNode() const = 0;
    virtual Table* shownList() = 0;
    // The path of the mail shown in the view ("" none).
    virtual QString shownMailPath() const = 0;
    virtual bool quickTreeMode() const = 0;
    virtual quint64 windowHandle() const = 0;

    virtual void setCaption(const QString& text) = 0;
    // Panel 3 of the status bar.
    virtual void setStatusText(const QString& text) = 0;
    // Presses the hidden button that clears the mail view.
    virtual void clearView() = 0;
    virtual void releaseSettingsButton() = 0;
    virtual void setConnectionButton(int connected) = 0;
    // The mail-check settings dialog on a page: modeless for 0, else modal.
    virtual void mailchkFormShow(int page) = 0;
    // A yes/no question with a default button (6 yes, 7 no) and a time-out
    // in seconds (0 none); 6 or 7.
    virtual int askYesNo(const QString& text, int defaultButton, int timeoutSeconds) = 0;
    // Joins the message/partial parts that share the row's split id.
    virtual void mailPartial(Table& table, int row) = 0;
    // The open dialog for mail files to import, several at once, starting in
    // folder: one path, or the folder, NUL and the names separated by NUL;
    // "" when cancelled.
    virtual QString chooseImportFiles(const QString& /*folder*/) { return {}; }
    // A question with the given buttons: 2 for a caption with "ｷｬﾝｾﾙ", 3 for
    // one with "ｽｷｯﾌﾟ", any other 11 + its position; -1 when closed.
    virtual int askButtons(const QString& /*text*/, const QStringList& /*captions*/) { return -1; }
    // Starts editing the label of a node of the window's tree (a new folder
    // is named at once); windows without label editing ignore it.
    virtual void startLabelEdit(int /*node*/) {}
    // A new day: renames the date-range nodes and fills an open range list
    // again. Only a loaded window does anything.
    virtual void treeRangeChange() {}
    // The new-mail notice: the count panel of a side (0 receive, 1 send) with
    // its text ("受信[3]") and picture, which the side's tool button shows too.
    virtual void countPanelSet(int /*side*/, const QString& /*text*/, const QString& /*pictureKey*/) {}
    // A tool button of the window by key ("MAILRECV", "MAILSEND", "MAILLOG",
    // "PRINTER"): enabled, its tip, pressed (without running its command).
    virtual void toolButtonEnable(const QString& /*key*/, bool /*enabled*/) {}
    virtual void toolButtonTipSet(const QString& /*key*/, const QString& /*tip*/) {}
    virtual void toolButtonPress(const QString& /*key*/, bool /*pressed*/) {}
};

// The stand-in while no mailbox window is installed: nothing is loaded,
// questions get their default answer, and nothing is kept.
class IdleTreeWindow : public TreeWindow {
public:
    bool loaded() const override { return false; }
    FolderTree* tree() override { return nullptr; }
    int fixedNode(int) const override { return 0; }
    int shownNode() const override { return 0; }
    Table* shownList() override { return nullptr; }
    QString shownMailPath() const override { return {}; }
    bool quickTreeMode() const override { return false; }
    quint64 windowHandle() const override { return 0; }

    void setCaption(const QString&) override {}
    void setStatusText(const QString&) override {}
    void clearView() override {}
    void releaseSettingsButton() override {}
    void setConnectionButton(int) override {}
    void mailchkFormShow(int) override {}
    int askYesNo(const QString&, int defaultButton, int) override { return defaultButton == 6 ? 6 : 7; }
    void mailPartial(Table&, int) override {}
};

namespace TreeModule {

// The window installed in the store's ports, else the idle stand-in.
TreeWindow& Window();

}  // namespace TreeModule
