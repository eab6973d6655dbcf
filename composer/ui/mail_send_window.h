// The compose window: a thin view over MailSendFrm. Its controls show the
// rules' state and put each edit into them as it is made; each click calls
// one of the form's routines. Its parts live in mail_send_window_*.cpp: the
// tool bar, the menus, the fields and panes, the editor pane.
#pragma once

#include "composer/shell/compose_window_port.h"
#include "composer/window/mail_send_frm.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTableView;
class QToolBar;
class TableModel;

class QUrl;

namespace ComposeWindowUi {

// The font box's entries: the installed outline fonts, Japanese ones first.
QStringList FontListFill();

class AttachmentList;
class BodyEditor;
class GrowingTextBox;
class FindWindow;

class MailSendWindow : public QMainWindow, public ComposeWindowPort {
    Q_OBJECT
public:
    // links: the writer, the notice and the composer-wide values; the window
    // fills the focus, and the message boxes when none are given.
    explicit MailSendWindow(ComposeWindow::ComposeLinks links, QWidget* parent = nullptr);
    ~MailSendWindow() override;

    // The set-up from the whole "Send" line; shows the window.
    void startCom(const QString& sendLine) override;
    // The main program ends: typed mail is kept as a memo, then the window
    // closes without asking.
    void closeForQuit() override;
    // Closes with the usual question (the window may stay open).
    void closeAsking() override;

    ComposeWindow::MailSendFrm& form() { return *form_; }
    // The browser editor; null where the engine cannot run (plain text only).
    BodyEditor* editor() const { return editor_; }
    // The body editor on show, either kind.
    QWidget* body() const { return body_; }
    QToolBar* toolbar() const { return toolbar_; }
    AttachmentList* attachmentList() const { return attachments_; }
    QMenu* attachMenu() const { return attachMenu_; }
    // Called once the window has unloaded (the shell's count).
    std::function<void()> unloaded;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The compose windows in load order (the Window menu lists them; 再配置
    // tiles them in this order).
    static QList<QPointer<MailSendWindow>>& openWindows();

    void buildToolbar();
    void buildMenus();
    void buildFileMenu();
    void buildEditMenu();
    void buildAttachMenu();
    void buildSettingsMenu();
    void buildContextMenu();
    void buildWindowMenu();
    // An item enabled by the editing mode (its object name is the item).
    QAction* modeItem(QAction* action, const QString& item);
    template <std::size_t N>
    void addSignItems(QMenu* menu, const char16_t (&captions)[2][N], const char* item,
                      void (ComposeWindow::MailSendFrm::*command)(int) const);
    void buildFrame();
    void buildHeader(QGridLayout* top);
    void buildPanes();
    // Each edit goes into the rules as it is made.
    void bindFields();
    // The rules' texts into the fields (the fields' edits go into the rules
    // as they are made).
    void showFields();
    void focusField(ComposeWindow::Field field);
    void send();
    void memo();
    // Waits (a while at most) until the editor has reported what it holds
    // now; false when the window went meanwhile.
    bool takeEditorState(int waitMs);
    void layoutParts();
    // The attachment list.
    void addAttachments();
    void dropAttachments(const QList<QUrl>& urls);
    void removeAttachments();
    void attachmentsAdded(int before);
    void openAttachments();
    // HTML editing.
    void runCommand(int command);
    void refreshTools();
    void applyEditMode();
    // No browser engine: plain text only, and the window says so.
    void plainOnly();
    void showContextMenu(const QPoint& globalPos);
    void switchSource();
    // The find window, made on first use (it may have closed for good).
    FindWindow* findWindow();
    void putSource();
    QAction* toolAction(const char* key) const;
    // The Edit menu's clipboard commands on the focused field.
    QWidget* fieldOfKind(int kind) const;
    void noteFocus(QWidget* old, QWidget* now);
    void editComExec(int command);
    // 再配置: the compose windows tiled in load order.
    void tileWindows();
    // Runs a call that opens the recipient picker.
    void pickerOpen(const std::function<void()>& call);

    BodyEditor* editor_ = nullptr;
    QWidget* body_ = nullptr;
    ComposeWindow::BodyEditorPort* port_ = nullptr;
    bool htmlAvailable_ = true;
    std::unique_ptr<ComposeWindow::MailSendFrm> form_;
    QToolBar* toolbar_ = nullptr;
    QPushButton* postCom_ = nullptr;
    QPushButton* memoCom_ = nullptr;
    QCheckBox* htmlCheck_ = nullptr;
    QLabel* image_ = nullptr;
    QPushButton* picker_[2] = {nullptr, nullptr};    // SendSelect: To, Cc
    QPushButton* complete_[2] = {nullptr, nullptr};  // AddHokkanCom: To, Cc
    GrowingTextBox* to_ = nullptr;
    GrowingTextBox* cc_ = nullptr;
    GrowingTextBox* subject_ = nullptr;
    QComboBox* from_[2] = {nullptr, nullptr};
    QCheckBox* detail_ = nullptr;
    QPlainTextEdit* replyPane_ = nullptr;
    QSplitter* splitter_ = nullptr;
    AttachmentList* attachments_ = nullptr;
    QMenu* attachMenu_ = nullptr;  // M_T
    TableModel* attachmentModel_ = nullptr;
    QAction* htmlAction_ = nullptr;
    QPlainTextEdit* sourceBox_ = nullptr;  // MailMainTxt(2)
    QComboBox* fontCombo_ = nullptr;
    QPointer<FindWindow> findWindow_;
    QComboBox* sizeCombo_ = nullptr;
    QMenu* editMenu_ = nullptr;
    QMenu* contextMenu_ = nullptr;          // M_DH
    QList<QAction*> contextEntries_;        // by identifier
    QAction* sourceAction_ = nullptr;       // M_M_Source
    QList<QAction*> modeItems_;             // enabled by mode (objectName = item)
    QAction* replyPaneAction_ = nullptr;
    QAction* quotePaste_ = nullptr;  // M_E_COM(3)
    std::unique_ptr<ComposeWindow::TextFieldPort> textField_;
    QList<QAction*> htmlOnly_;
    std::function<bool()> lastWindow_;
    std::function<void()> faceRequest_;
    std::function<bool()> shellClosing_;
    bool quitting_ = false;
    bool starting_ = false;
    bool quitAfterStart_ = false;
    bool pickerOpen_ = false;
    bool closed_ = false;
    bool showing_ = false;  // showFields is at work: no edit of the family's
};

}  // namespace ComposeWindowUi
