// The compose window's menu bar, the editor's context menu and the window
// list of its Window menu.
#include "composer/ui/mail_send_window.h"

#include "companion/composer_builds.h"
#include "companion/ui/tile_child_forms.h"
#include "composer/ui/html_dialogs.h"
#include "composer/ui/window_texts.h"
#include "composer/window/compose_texts.h"

#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QToolBar>

namespace ComposeWindowUi {

namespace {

using namespace ComposeWindow;

}  // namespace

// The length N is deduced because the caption arrays of the File and Edit menus may differ in
// size; the number of rows is fixed at two. The loop index does triple duty: it picks the caption,
// ends the object name and is the argument of the command. With "M_F_Sign" and SignEdit the items
// become M_F_Sign0, which calls SignEdit(0), and M_F_Sign1, which calls SignEdit(1).
template <std::size_t N>
void MailSendWindow::addSignItems(QMenu* menu, const char16_t (&captions)[2][N], const char* item,
                                  void (ComposeWindow::MailSendFrm::*command)(int) const) {
    // The common signature (0) and the sending account's (1).
    for (int i = 0; i < 2; ++i) {
        QAction* sign = menu->addAction(T(captions[i]));
        sign->setObjectName(QString::fromLatin1(item) + QString::number(i));
        // The index and the member pointer are captured by value, as both are gone by the time the
        // item is chosen; form_ is looked up at that moment.
        connect(sign, &QAction::triggered, this, [this, i, command] {
            ((*form_).*command)(i);
        });
    }
}

// Registers an item whose enabled state depends on the editing mode alone. The object name is the
// key applyEditMode hands to EditModeEnabled, so it must be a name that function knows, and
// several items may share one. The action is returned so that the call can be nested inside
// connect.
QAction* MailSendWindow::modeItem(QAction* action, const QString& item) {
    action->setObjectName(item);
    modeItems_ << action;
    return action;
}

// The order of the calls is the order of the menus on the bar; the context menu is not on it. The
// Edit menu's handlers use contextEntries_, which buildContextMenu fills later. That works because
// they run when the menu opens, not while it is built. The tool bar must exist before
// buildWindowMenu runs.
void MailSendWindow::buildMenus() {
    buildFileMenu();
    buildEditMenu();
    buildAttachMenu();
    buildSettingsMenu();
    buildContextMenu();
    buildWindowMenu();
}

void MailSendWindow::buildFileMenu() {
    QMenu* file = menuBar()->addMenu(T(Texts::kMenuFile));
    connect(file->addAction(T(Texts::kMenuSend)), &QAction::triggered, this, &MailSendWindow::send);
    connect(file->addAction(T(Texts::kMenuMemo)), &QAction::triggered, this, &MailSendWindow::memo);
    file->addSeparator();
    // Load and save carry the same object name on purpose: applyEditMode looks both up under
    // M_F_Template, so they are enabled and disabled together.
    connect(modeItem(file->addAction(T(Texts::kMenuTemplateLoad)), QStringLiteral("M_F_Template")), &QAction::triggered,
            this, [this] { runCommand(kCmdTemplateLoad); });
    connect(modeItem(file->addAction(T(Texts::kMenuTemplateSave)), QStringLiteral("M_F_Template")), &QAction::triggered,
            this, [this] { runCommand(kCmdTemplateSave); });
    file->addSeparator();
    addSignItems(file, Texts::kMenuSign, "M_F_Sign", &ComposeWindow::MailSendFrm::SignEdit);
    file->addSeparator();
    connect(file->addAction(T(Texts::kMenuEnd)), &QAction::triggered, this, &QWidget::close);
}

void MailSendWindow::buildEditMenu() {
    QMenu* edit = menuBar()->addMenu(T(Texts::kMenuEdit));
    // Kept because showContextMenu pops up this same menu over the body when the mail is not sent
    // as HTML.
    editMenu_ = edit;
    QAction* undo = edit->addAction(T(Texts::kMenuUndo));
    undo->setObjectName(QStringLiteral("M_E_UNDO"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(undo, &QAction::triggered, this, [this] { runCommand(kCmdUndo); });
    QAction* redo = edit->addAction(T(Texts::kMenuRedo));
    redo->setObjectName(QStringLiteral("M_E_REDO"));
    connect(redo, &QAction::triggered, this, [this] { runCommand(kCmdRedo); });
    // The clipboard commands act on the field that has the focus.
    const std::pair<const char16_t*, QKeyCombination> clipboardItems[] = {
        {Texts::kMenuCopy, Qt::CTRL | Qt::Key_C},
        {Texts::kMenuCut, Qt::CTRL | Qt::Key_X},
        {Texts::kMenuPaste, Qt::CTRL | Qt::Key_V},
        {Texts::kMenuQuotePaste, Qt::CTRL | Qt::Key_P}};
    // The row number is also the argument of editComExec and the end of the object name: 0 copies,
    // 1 cuts, 2 pastes, 3 pastes as a quotation. A new row in between would shift these numbers
    // and the test for 3 below.
    for (int i = 0; i < 4; ++i) {
        QAction* item = edit->addAction(T(clipboardItems[i].first));
        item->setObjectName(QStringLiteral("M_E_COM%1").arg(i));
        item->setShortcut(QKeySequence(clipboardItems[i].second));
        connect(item, &QAction::triggered, this, [this, i] { editComExec(i); });
        if (i == 3) quotePaste_ = item;
    }
    QAction* find = edit->addAction(T(Texts::kMenuFind));
    find->setObjectName(QStringLiteral("M_E_Find"));
    find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(find, &QAction::triggered, this, [this] { runCommand(kCmdFind); });
    // The name goes through modeItem, so the mode decides whether replacing is offered; the
    // command works on the source box and not on the HTML editor.
    QAction* replace = modeItem(edit->addAction(T(Texts::kMenuReplace)), QStringLiteral("M_F_Rep"));
    connect(replace, &QAction::triggered, this, [this] {
        findWindow()->open(sourceBox_, 1);
    });
    edit->addSeparator();
    QAction* clean = edit->addAction(T(Texts::kMenuClean));
    clean->setObjectName(QStringLiteral("M_E_Clean"));
    connect(clean, &QAction::triggered, this, [this] {
        if (form_->MailClear()) layoutParts();
    });
    // The states are worked out afresh each time the menu opens. In the source view Undo follows
    // the source box's own history, while Redo and Clean are off.
    connect(edit, &QMenu::aboutToShow, this, [this, undo, redo, clean] {
        if (form_->source().shown()) {
            undo->setEnabled(sourceBox_->document()->isUndoAvailable());
            redo->setEnabled(false);
            clean->setEnabled(false);
        } else {
            // The context menu's entry holds the last known state. It goes into DHMenuStateSet
            // together with the control's present status, and the result is written to both menus
            // so that they agree. The command number serves as the position in contextEntries_.
            bool undoOn = contextEntries_[kCmdUndo]->isEnabled();
            DHMenuStateSet(port_->controlStatus(5049), undoOn);
            contextEntries_[kCmdUndo]->setEnabled(undoOn);
            undo->setEnabled(undoOn);
            bool redoOn = contextEntries_[kCmdRedo]->isEnabled();
            DHMenuStateSet(port_->controlStatus(5033), redoOn);
            contextEntries_[kCmdRedo]->setEnabled(redoOn);
            redo->setEnabled(redoOn);
            clean->setEnabled(true);
        }
        // Stands outside the branches, as quoting depends on the form in either view.
        quotePaste_->setEnabled(form_->QuotePasteEnabled());
    });
    connect(edit->addAction(T(Texts::kMenuDivChg)), &QAction::triggered, this, [this] { form_->DivChg(); });
    // Choosing the item flips its check mark by itself; applyEditMode sets the mark again from
    // whether the source is really shown.
    sourceAction_ = modeItem(edit->addAction(T(Texts::kMenuSource)), QStringLiteral("M_M_Source"));
    sourceAction_->setCheckable(true);
    connect(sourceAction_, &QAction::triggered, this, &MailSendWindow::switchSource);
    QAction* face = edit->addAction(T(Texts::kMenuFace));
    face->setObjectName(QStringLiteral("M_E_FACE"));
    face->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    // The request is a callback set from outside and may be empty, in which case the item does
    // nothing.
    connect(face, &QAction::triggered, this, [this] {
        if (faceRequest_) faceRequest_();
    });
    QAction* replyCopy = edit->addAction(T(Texts::kMenuReplyCopy));
    replyCopy->setObjectName(QStringLiteral("M_E_Rep"));
    connect(replyCopy, &QAction::triggered, this, [this] { form_->ReplyCopy(); });
    addSignItems(edit, Texts::kMenuSignInsert, "M_M_Sign", &ComposeWindow::MailSendFrm::SignInsert);
    QAction* repSet = edit->addAction(T(Texts::kMenuRepSet));
    repSet->setObjectName(QStringLiteral("M_E_RepSet"));
    connect(repSet, &QAction::triggered, this, [this] {
        form_->RepMojiChg(-1);
        showFields();
    });
}

void MailSendWindow::buildAttachMenu() {
    attachMenu_ = menuBar()->addMenu(T(Texts::kMenuAttach));
    attachMenu_->setObjectName(QStringLiteral("M_T"));
    QAction* add = attachMenu_->addAction(T(Texts::kMenuAttachAdd));
    add->setObjectName(QStringLiteral("M_T_Apend"));
    connect(add, &QAction::triggered, this, &MailSendWindow::addAttachments);
    QAction* del = attachMenu_->addAction(T(Texts::kMenuAttachDel));
    del->setObjectName(QStringLiteral("M_T_Del"));
    connect(del, &QAction::triggered, this, &MailSendWindow::removeAttachments);
    QAction* open = attachMenu_->addAction(T(Texts::kMenuAttachOpen));
    open->setObjectName(QStringLiteral("M_T_Open"));
    connect(open, &QAction::triggered, this, &MailSendWindow::openAttachments);
    // Deleting and opening share one condition, asked of the form whenever the menu opens. Adding
    // is not touched here and stays available.
    connect(attachMenu_, &QMenu::aboutToShow, this, [this, del, open] {
        del->setEnabled(form_->AttachMenuItemsEnabled());
        open->setEnabled(form_->AttachMenuItemsEnabled());
    });
}

void MailSendWindow::buildSettingsMenu() {
    QMenu* settings = menuBar()->addMenu(T(Texts::kMenuSettings));
    // Kept as a member because applyEditMode disables it in the source view and where no HTML
    // editor is available.
    htmlAction_ = settings->addAction(T(Texts::kMenuHtml));
    htmlAction_->setObjectName(QStringLiteral("M_A_Html"));
    htmlAction_->setCheckable(true);
    connect(htmlAction_, &QAction::triggered, this, [this](bool on) {
        form_->HtmlCheckClick(on ? 1 : 0);
        showFields();
    });
    // The flags: each item's check mark is its setting.
    struct Flag {
        const char16_t* caption;
        const char* item;
        // A pointer to the int setting behind the check mark; null marks the one row that is a
        // command and not a setting.
        int ComposeWindow::ComposeSettings::*member;
    };
    const Flag flags[] = {
        {Texts::kMenuListMode, "M_A_MLChk", &ComposeWindow::ComposeSettings::ListMode},
        {Texts::kMenuAutoCheck, "M_A_AutoChk", &ComposeWindow::ComposeSettings::AutoCheck},
        {Texts::kMenuRecipientCheck, "M_A_Chk", nullptr},
        {Texts::kMenuLastAcount, "M_A_LastAcount", &ComposeWindow::ComposeSettings::LastAcountMode},
        {Texts::kMenuForceAttach, "M_A_TmpHyouji", &ComposeWindow::ComposeSettings::ForceAttachList}};
    // The handlers below outlive this function, while the table is local to it. So they copy the
    // member pointer into m and must not capture flag by reference.
    for (const Flag& flag : flags) {
        QAction* action = settings->addAction(T(flag.caption));
        action->setObjectName(QString::fromLatin1(flag.item));
        if (!flag.member) {
            // 宛先確認: offered while To or Cc holds text.
            connect(settings, &QMenu::aboutToShow, action, [this, action] {
                action->setEnabled(form_->RecipientCheckEnabled());
            });
            // The check is handed to pickerOpen as a callback, and the fields are shown again only
            // if RecipientCheck reports true.
            connect(action, &QAction::triggered, this, [this] {
                pickerOpen([this] {
                    if (form_->RecipientCheck()) showFields();
                });
            });
            continue;
        }
        action->setCheckable(true);
        // The mark is read from the settings at each opening, so a value changed elsewhere shows
        // correctly. Any value but 0 counts as on.
        connect(settings, &QMenu::aboutToShow, action, [this, action, m = flag.member] {
            action->setChecked(form_->settings().*m != 0);
        });
        connect(action, &QAction::triggered, this, [this, m = flag.member](bool on) {
            // Stored as 1 or 0 at once. Of these settings only the forced attachment list changes
            // the window's arrangement, hence the new layout for that one.
            form_->settings().*m = on ? 1 : 0;
            if (m == &ComposeWindow::ComposeSettings::ForceAttachList) layoutParts();
        });
    }

    settings->addSeparator();
    // Collects the five items for background image, font and three colours, so that one handler
    // can switch them together. In the lines below last() is the item just added, so each connect
    // must directly follow its addAction.
    QList<QAction*> notInSource;
    notInSource << settings->addAction(T(Texts::kMenuBImage));
    connect(notInSource.last(), &QAction::triggered, this, [this] { form_->BackgroundImage(); });
    notInSource << settings->addAction(T(Texts::kMenuFont));
    connect(notInSource.last(), &QAction::triggered, this, [this] { form_->DefaultFontCom(); });
    for (int i = 0; i < 3; ++i) {
        notInSource << settings->addAction(T(Texts::kMenuColor[i]));
        connect(notInSource.last(), &QAction::triggered, this, [this, i] { form_->ColorMenu(i); });
    }
    // The list is captured by value, since the local one ends with this function.
    connect(settings, &QMenu::aboutToShow, this, [this, notInSource] {
        // Plain mail too: they change the editor's look (no browser, nothing to change).
        for (QAction* action : notInSource) action->setEnabled(!form_->source().shown() && htmlAvailable_);
    });
}

void MailSendWindow::buildContextMenu() {
    // The editor's context menu.
    contextMenu_ = new QMenu(QString::fromUtf16(kContextMenuCaption), this);
    contextMenu_->setObjectName(QStringLiteral("M_DH"));
    // Each table row adds one entry, separators included, so a position in contextEntries_ is a
    // row number. Other code indexes the list by command number, as in contextEntries_[kCmdUndo].
    // The table must therefore keep every command at the row of its own number: if row 2 is a
    // separator, the next row has to be command 3.
    for (const ContextEntry& entry : kContextMenu) {
        if (entry.command < 0) {
            contextEntries_ << contextMenu_->addSeparator();
            continue;
        }
        QAction* action = contextMenu_->addAction(QString::fromUtf16(entry.caption));
        action->setObjectName(QStringLiteral("DH%1").arg(entry.command));
        connect(action, &QAction::triggered, this, [this, c = entry.command] { runCommand(c); });
        contextEntries_ << action;
    }
}

void MailSendWindow::buildWindowMenu() {
    QMenu* window = menuBar()->addMenu(T(Texts::kMenuWindow));
    replyPaneAction_ = window->addAction(T(Texts::kMenuReplyPane));
    replyPaneAction_->setObjectName(QStringLiteral("M_M_Apper"));
    replyPaneAction_->setCheckable(true);
    connect(replyPaneAction_, &QAction::triggered, this, [this](bool on) {
        form_->replyPane().setShown(on);
        layoutParts();
    });
    QAction* bar = window->addAction(T(Texts::kMenuToolbar));
    bar->setObjectName(QStringLiteral("M_M_ToolBar"));
    bar->setCheckable(true);
    // Matches the bar being visible at the start. Setting the mark from code does not raise
    // triggered, so nothing is laid out here.
    bar->setChecked(true);
    // The tool bar is the receiver of this connection, so buildToolbar must have run before; with
    // a null receiver connect would fail.
    connect(bar, &QAction::triggered, toolbar_, [this](bool on) {
        toolbar_->setVisible(on);
        layoutParts();
    });
    QAction* tile = window->addAction(T(Texts::kMenuTile));
    tile->setObjectName(QStringLiteral("MW_hyouji"));
    connect(tile, &QAction::triggered, this, &MailSendWindow::tileWindows);
    // The program's version in place of a command.
    window->addSeparator();
    // Has no handler: choosing it does nothing.
    window->addAction(ComposerBuilds::VersionCaption())->setObjectName(QStringLiteral("M_W_Version"));
    // Then the open compose windows, this one checked.
    QAction* listStart = window->addSeparator();
    connect(window, &QMenu::aboutToShow, this, [this, window, listStart] {
        // A copy of the menu's list, so the positions hold while actions are removed from the
        // menu. As built here the separator is at position 5 and removal starts at 6.
        const QList<QAction*> all = window->actions();
        for (qsizetype i = all.indexOf(listStart) + 1; i < all.size(); ++i) {
            window->removeAction(all[i]);
            // Removing an action from the menu does not delete it; without this the entries of
            // each opening would pile up as children of the window.
            all[i]->deleteLater();
        }
        int number = 0;
        for (const QPointer<MailSendWindow>& open : openWindows()) {
            // The first window becomes "&1" and its title, so the digit is the key that picks the
            // entry.
            QAction* entry = window->addAction(QStringLiteral("&%1 %2").arg(++number).arg(open->windowTitle()));
            entry->setCheckable(true);
            entry->setChecked(open == this);
            // The listed window is the receiver, so the connection ends with it and the handler
            // cannot run on a destroyed window.
            connect(entry, &QAction::triggered, open, [open] {
                open->raise();
                open->activateWindow();
            });
        }
    });
}

void MailSendWindow::tileWindows() {
    QList<QWidget*> loaded;
    for (const QPointer<MailSendWindow>& open : openWindows()) loaded << open;
    TileChildForms(T(ComposeWindow::Texts::kWindowTag), loaded, this);
}

// Chooses between no menu in the source view, the Edit menu for plain mail and the editor's own
// menu for HTML mail. The last is brought up to date in two passes, first from the mode and the
// known tool states, then from the control itself.
void MailSendWindow::showContextMenu(const QPoint& globalPos) {
    if (form_->source().shown()) return;
    if (form_->htmlSend() != 1) {
        editMenu_->popup(globalPos);
        return;
    }
    const EditMode mode = form_->CurrentEditMode();
    for (int id = 0; id < contextEntries_.size(); ++id) {
        QAction* action = contextEntries_[id];
        if (action->isSeparator()) continue;
        // The position is used as the command number, which relies on the table order kept by
        // buildContextMenu.
        bool enabled = EditModeEnabled(mode, QStringLiteral("DH%1").arg(id));
        // A command with no recorded state keeps the mode's answer. Where there is one, both must
        // agree: a mode that allows the command and a recorded false give a disabled entry.
        const auto known = form_->tools().contextEnabled().constFind(id);
        if (known != form_->tools().contextEnabled().constEnd()) enabled = enabled && *known;
        action->setEnabled(enabled);
    }
    // Pairs of command and control number whose status is asked at the moment of opening, so that
    // they fit the present caret or selection. This pass comes second because it starts from the
    // state the first one left.
    const std::pair<int, int> refreshed[] = {{kCmdCreateTable, 5022}, {kCmdInsertColumn, 5020}, {kCmdInsertRow, 5021},
                                             {kCmdInsertCell, 5019},   {kCmdDeleteColumn, 5006}, {kCmdDeleteRow, 5007},
                                             {kCmdDeleteCell, 5005},   {kCmdInsertHyperlink, 5016}, {kCmdRemoveHyperlink, 5050}};
    for (const auto& [id, number] : refreshed) {
        bool enabled = contextEntries_[id]->isEnabled();
        DHMenuStateSet(port_->controlStatus(number), enabled);
        contextEntries_[id]->setEnabled(enabled);
    }
    contextMenu_->popup(globalPos);
}

// One list shared by all compose windows and returned by reference, so changes made by a caller
// last. Entries of destroyed windows have turned null and are dropped at each call, which is why
// callers use the entries without a test. Do not call it again while looping over the result, as
// that may shift the list.
QList<QPointer<MailSendWindow>>& MailSendWindow::openWindows() {
    static QList<QPointer<MailSendWindow>> windows;
    windows.removeAll(nullptr);
    return windows;
}

}  // namespace ComposeWindowUi
