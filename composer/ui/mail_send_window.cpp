#include "composer/ui/mail_send_window.h"

#include "companion/composer_builds.h"
#include "companion/ui/tile_child_forms.h"
#include "composer/ui/attachment_list.h"
#include "composer/ui/body_editor.h"
#include "composer/ui/growing_text_box.h"
#include "composer/ui/html_dialogs.h"
#include "composer/ui/plain_body_editor.h"
#include "composer/ui/text_field.h"
#include "composer/ui/window_texts.h"
#include "composer/window/compose_texts.h"
#include "composer/window/send_toolbar.h"
#include "foundation/files/program_folder.h"
#include "foundation/tables/image_list.h"
#include "foundation/ui/form_place.h"
#include "foundation/tables/rows/mail_part_row.h"
#include "foundation/ui/icon_module.h"
#include "maillib/ui/mail_view_widgets.h"
#include "maillib/ui/mail_web_page.h"
#include "foundation/ui/msg_out_module.h"
#include "foundation/ui/table_model.h"
#include "platform/event_wait.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QDialog>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QMenu>
#include <QTextCursor>
#include <QGridLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <QToolBar>
#include <QVBoxLayout>

namespace ComposeWindowUi {

namespace {

QString T(const char16_t* text) { return QString::fromUtf16(text); }

// How long a send waits for the editor's page to report what it holds; a
// page that does not answer leaves the mail with what it last reported.
constexpr int kEditorAnswerMs = 10000;

using namespace ComposeWindow;

// The editor command behind a tool bar key; -1 for none.
int EditorCommandOf(const QByteArray& key) {
    static const QHash<QByteArray, int> commands = {
        {"UNDO", kCmdUndo},           {"REDO", kCmdRedo},          {"COPY", kCmdCopy},
        {"CUT", kCmdCut},             {"PASTE", kCmdPaste},        {"BOLD", kCmdBold},
        {"ITALIC", kCmdItalic},       {"UNDERLINE", kCmdUnderline}, {"LEFT", kCmdAlignLeft},
        {"CENTER", kCmdAlignCenter},  {"RIGHT", kCmdAlignRight},   {"INDENT", kCmdIndent},
        {"OUTDENT", kCmdOutdent},     {"FONT", kCmdFont},          {"COLOR", kCmdFontColor},
        {"IMAGE", kCmdInsertImage},   {"URL", kCmdInsertHyperlink}, {"FRONT", kCmdBringForward},
        {"BACK", kCmdSendBackward},   {"FIND", kCmdFind},
    };
    return commands.value(key, -1);
}

// The buttons that show a command's on state.
bool IsCheckKey(const QByteArray& key) {
    return key == "BOLD" || key == "ITALIC" || key == "UNDERLINE" || key == "LEFT" || key == "CENTER" || key == "RIGHT";
}

}  // namespace

// The installed fonts for the font box: those that write Japanese first, then
// the others; outline fonts only (a bitmap font does not scale in a mail).
QStringList FontListFill() {
    QStringList fonts;
    for (const QFontDatabase::WritingSystem system : {QFontDatabase::Japanese, QFontDatabase::Any}) {
        for (const QString& family : QFontDatabase::families(system)) {
            if (fonts.contains(family) || !QFontDatabase::isSmoothlyScalable(family)) continue;
            fonts << family;
        }
    }
    return fonts;
}

namespace {

// A key's caption, shown where it has no picture.
QString ToolCaption(const QByteArray& key) {
    for (const Texts::ToolEntry& entry : Texts::kTools)
        if (key == entry.key) return T(entry.caption);
    return QString::fromLatin1(key);
}

// The desktop theme's picture for a picture key.
QString ThemeIconOf(const QString& pictureKey) {
    static const QHash<QString, QString> names = {
        {QStringLiteral("MAILSEND"), QStringLiteral("mail-send")},
        {QStringLiteral("MAILMEMO"), QStringLiteral("document-save")},
        {QStringLiteral("PREVIEW"), QStringLiteral("document-print-preview")},
        {QStringLiteral("TEXT"), QStringLiteral("text-html")},
        {QStringLiteral("UNDO"), QStringLiteral("edit-undo")},
        {QStringLiteral("REDO"), QStringLiteral("edit-redo")},
        {QStringLiteral("COPY"), QStringLiteral("edit-copy")},
        {QStringLiteral("CUT"), QStringLiteral("edit-cut")},
        {QStringLiteral("PASTE"), QStringLiteral("edit-paste")},
        {QStringLiteral("FIND"), QStringLiteral("edit-find")},
        {QStringLiteral("FONT"), QStringLiteral("preferences-desktop-font")},
        {QStringLiteral("COLOR"), QStringLiteral("applications-graphics")},
        {QStringLiteral("BOLD"), QStringLiteral("format-text-bold")},
        {QStringLiteral("ITALIC"), QStringLiteral("format-text-italic")},
        {QStringLiteral("UNDERLINE"), QStringLiteral("format-text-underline")},
        {QStringLiteral("IMAGE"), QStringLiteral("insert-image")},
        {QStringLiteral("URL"), QStringLiteral("insert-link")},
        {QStringLiteral("LEFT"), QStringLiteral("format-justify-left")},
        {QStringLiteral("CENTER"), QStringLiteral("format-justify-center")},
        {QStringLiteral("RIGHT"), QStringLiteral("format-justify-right")},
        {QStringLiteral("INDENT"), QStringLiteral("format-indent-more")},
        {QStringLiteral("OUTDENT"), QStringLiteral("format-indent-less")},
        {QStringLiteral("FRONT"), QStringLiteral("go-top")},
        {QStringLiteral("BACK"), QStringLiteral("go-bottom")},
        {QStringLiteral("TABLE"), QStringLiteral("x-office-spreadsheet")},
    };
    return names.value(pictureKey);
}

// The compose windows in load order (the Window menu lists them; 再配置
// tiles them in this order).
QList<QPointer<MailSendWindow>>& OpenWindows() {
    static QList<QPointer<MailSendWindow>> windows;
    windows.removeAll(nullptr);
    return windows;
}

}  // namespace

MailSendWindow::MailSendWindow(ComposeWindow::ComposeLinks links, QWidget* parent) : QMainWindow(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QString::fromUtf16(ComposeWindow::Texts::kWindowSection));
    setWindowTitle(T(ComposeWindow::Texts::kFormCaption));
    setProperty("kivoTag", T(ComposeWindow::Texts::kWindowTag));
    // The body editor: the browser's where its engine runs, else plain text.
    links.htmlAvailable = links.htmlAvailable && MailWebPage::EngineCanStart();
    if (links.htmlAvailable) {
        editor_ = new BodyEditor(this);
        body_ = editor_;
        port_ = editor_;
    } else {
        auto* plain = new PlainBodyEditor(this);
        connect(plain, &PlainBodyEditor::contextMenuWanted, this, &MailSendWindow::showContextMenu);
        body_ = plain;
        port_ = plain;
    }
    htmlAvailable_ = links.htmlAvailable;
    if (!links.msgYesNo)
        links.msgYesNo = [](const QString& text, int defaultButton) {
            return MsgOutModule::MsgYesNo(text, defaultButton, 1, 2, 0);
        };
    if (!links.msgOk) links.msgOk = [](const QString& text) { MsgOutModule::MsgOk(text, 3, 0, -1); };
    links.focus = [this](ComposeWindow::Field field) { focusField(field); };
    // The picture and link browse buttons start in the template folder.
    HtmlDialogs::BrowseFolder browseFolder;
    if (links.templateFolder) browseFolder.get = [get = links.templateFolder] { return get(0); };
    if (links.setTemplateFolder)
        browseFolder.set = [set = links.setTemplateFolder](const QString& folder) { set(0, folder); };
    if (!links.imageDialog)
        links.imageDialog = [this, browseFolder](const QString& base) {
            return HtmlDialogs::ImageDialog(this, base, browseFolder);
        };
    if (!links.urlDialog)
        links.urlDialog = [this, browseFolder](const QString& base) {
            return HtmlDialogs::UrlDialog(this, base, browseFolder);
        };
    if (!links.tableDialog) links.tableDialog = [this] { return HtmlDialogs::TableDialog(this); };
    if (!links.colorDialog) links.colorDialog = [this](int color) { return HtmlDialogs::ColorPick(this, color); };
    if (!links.fontDialog)
        links.fontDialog = [this](const ComposeWindow::FontChoice& font) { return HtmlDialogs::FontPick(this, font); };
    if (!links.findForm)
        links.findForm = [this](int mode) {
            findWindow()->open(sourceBox_, mode);
        };
    if (!links.htmlFileDialog)
        links.htmlFileDialog = [this](bool save, const QString& folder) {
            return HtmlDialogs::HtmlFileDialog(this, save, folder);
        };
    // Opening an attachment: the desktop's program, never a program from a mail.
    MailEasyOutModule::InstallAttachmentWindows();
    if (!links.attachDialog)
        links.attachDialog = [this](const QString& folder) { return AttachFileDialog(this, folder); };
    // The desktop's editor for the file's type, never a command line.
    if (!links.editTextFile)
        links.editTextFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    if (!links.repSetDialog)
        links.repSetDialog = [this](int kind, const QString& separator) {
            return HtmlDialogs::RepSetDialog(this, kind, separator);
        };
    // The clipboard commands act on the box that has the focus.
    links.textField = [this](int kind) -> ComposeWindow::TextFieldPort* {
        QWidget* box = fieldOfKind(kind);
        if (!box) return nullptr;
        textField_ = std::make_unique<WidgetTextField>(box);
        return textField_.get();
    };
    if (!links.clipboardText) links.clipboardText = [] { return QGuiApplication::clipboard()->text(); };
    if (!links.setClipboardText)
        links.setClipboardText = [](const QString& text) { QGuiApplication::clipboard()->setText(text); };
    faceRequest_ = links.faceRequest;
    shellClosing_ = links.shellClosing;
    lastWindow_ = links.lastWindow;
    const int others = links.otherWindows ? links.otherWindows() : 0;
    form_ = std::make_unique<ComposeWindow::MailSendFrm>(*port_, std::move(links));
    buildToolbar();
    buildMenus();
    buildFrame();
    form_->Load();
    if (editor_) {
        connect(editor_, &BodyEditor::mirrorChanged, this, &MailSendWindow::refreshTools);
        connect(editor_, &BodyEditor::contextMenuWanted, this, &MailSendWindow::showContextMenu);
        connect(editor_, &BodyEditor::documentComplete, this, [this] {
            form_->DocumentComplete();
            refreshTools();
        });
    } else {
        plainOnly();
    }
    connect(qApp, &QApplication::focusChanged, this, &MailSendWindow::noteFocus);
    OpenWindows() << this;
    // Wide enough for the whole tool bar, none of it behind its "»", as far
    // as the screen allows.
    const int wanted = qMax(760, toolbar_->sizeHint().width() + 8);
    resize(qMin(wanted, BaseModule::WorkArea(this).width()), 620);
    // Where the last one was closed, each further window a step down.
    BaseModule::FormPlaceLoadBeside(this, 1, others);
}

MailSendWindow::~MailSendWindow() {
    // The rules go before the editor: nothing the editor still reports may
    // reach them.
    disconnect(body_, nullptr, this, nullptr);
    if (!closed_) {
        form_->Unload();
        if (unloaded) unloaded();
    }
}

void MailSendWindow::buildToolbar() {
    toolbar_ = addToolBar(QStringLiteral("Toolbar1"));
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setMovable(false);
    toolbar_->setIconSize(QSize(16, 16));
    // The font boxes stand in their places on the bar.
    fontCombo_ = new QComboBox;
    fontCombo_->setObjectName(QStringLiteral("FontCombo"));
    form_->FontItems = FontListFill();
    fontCombo_->addItems(form_->FontItems);
    fontCombo_->setMinimumContentsLength(8);
    fontCombo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    sizeCombo_ = new QComboBox;
    sizeCombo_->setObjectName(QStringLiteral("SizeCombo"));
    for (const char16_t* size : kSizeBoxEntries) sizeCombo_->addItem(QString::fromUtf16(size));
    connect(fontCombo_, &QComboBox::activated, this, [this](int index) {
        form_->FontIndex = index;
        form_->FontComboClick();
    });
    connect(sizeCombo_, &QComboBox::activated, this, [this](int index) {
        form_->SizeIndex = index;
        form_->SizeComboClick();
    });

    QHash<QString, QString> pictures;
    for (const auto& [key, path] : ToolbarImagesLoad(ProgramFolder())) pictures.insert(key, path);
    for (const ToolButton& button : kToolbarButtons) {
        const QByteArray key(button.key);
        if (button.style == ToolStyle::Separator) {
            toolbar_->addSeparator();
            continue;
        }
        if (button.style == ToolStyle::Placeholder) {
            QComboBox* box = key == "FONTNAME" ? fontCombo_ : sizeCombo_;
            box->setToolTip(T(button.tip));
            toolbar_->addWidget(box);
            continue;
        }
        QAction* action = toolbar_->addAction(ToolCaption(key));
        action->setObjectName(QString::fromLatin1(key));
        action->setToolTip(T(button.tip));
        const QString pictureKey = QString::fromLatin1(button.pictureKey);
        // A picture the list names, else the desktop theme's, else the caption.
        QIcon icon = pictures.contains(pictureKey) ? QIcon(pictures.value(pictureKey)) : QIcon();
        if (icon.isNull()) icon = QIcon::fromTheme(ThemeIconOf(pictureKey));
        if (!icon.isNull()) action->setIcon(icon);
        if (key == "MAILSEND") {
            connect(action, &QAction::triggered, this, &MailSendWindow::send);
        } else if (key == "MAILMEMO") {
            connect(action, &QAction::triggered, this, &MailSendWindow::memo);
        } else if (key == "PREVIEW") {
            action->setCheckable(true);
            connect(action, &QAction::triggered, this, [this](bool on) { form_->Preview(on); });
        } else if (key == "SOURSE") {
            action->setCheckable(true);
            connect(action, &QAction::triggered, this, &MailSendWindow::switchSource);
        } else if (key == "TABLE") {
            // In any view, straight to the table dialog.
            connect(action, &QAction::triggered, this, [this] { form_->DHComExec(kCmdCreateTable); });
        } else {
            const int command = EditorCommandOf(key);
            action->setCheckable(IsCheckKey(key));
            connect(action, &QAction::triggered, this, [this, command] {
                // A text box's own undo (REDO too) while it has the focus.
                if (auto* box = qobject_cast<QPlainTextEdit*>(fieldOfKind(form_->ToolUndoTarget(command)))) {
                    box->undo();
                    return;
                }
                runCommand(command);
            });
        }
    }
}

template <std::size_t N>
void MailSendWindow::addSignItems(QMenu* menu, const char16_t (&captions)[2][N], const char* item,
                                  void (ComposeWindow::MailSendFrm::*command)(int)) {
    // The common signature (0) and the sending account's (1).
    for (int i = 0; i < 2; ++i) {
        QAction* sign = menu->addAction(T(captions[i]));
        sign->setObjectName(QString::fromLatin1(item) + QString::number(i));
        connect(sign, &QAction::triggered, this, [this, i, command] {
            ((*form_).*command)(i);
        });
    }
}

void MailSendWindow::buildMenus() {
    const auto modeItem = [this](QAction* action, const QString& item) {
        action->setObjectName(item);
        modeItems_ << action;
        return action;
    };
    QMenu* file = menuBar()->addMenu(T(Texts::kMenuFile));
    connect(file->addAction(T(Texts::kMenuSend)), &QAction::triggered, this, &MailSendWindow::send);
    connect(file->addAction(T(Texts::kMenuMemo)), &QAction::triggered, this, &MailSendWindow::memo);
    file->addSeparator();
    connect(modeItem(file->addAction(T(Texts::kMenuTemplateLoad)), QStringLiteral("M_F_Template")), &QAction::triggered,
            this, [this] { runCommand(kCmdTemplateLoad); });
    connect(modeItem(file->addAction(T(Texts::kMenuTemplateSave)), QStringLiteral("M_F_Template")), &QAction::triggered,
            this, [this] { runCommand(kCmdTemplateSave); });
    file->addSeparator();
    addSignItems(file, Texts::kMenuSign, "M_F_Sign", &ComposeWindow::MailSendFrm::SignEdit);
    file->addSeparator();
    connect(file->addAction(T(Texts::kMenuEnd)), &QAction::triggered, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(T(Texts::kMenuEdit));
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
    connect(edit, &QMenu::aboutToShow, this, [this, undo, redo, clean] {
        if (form_->SourceView) {
            undo->setEnabled(sourceBox_->document()->isUndoAvailable());
            redo->setEnabled(false);
            clean->setEnabled(false);
        } else {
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
        quotePaste_->setEnabled(form_->QuotePasteEnabled());
    });
    connect(edit->addAction(T(Texts::kMenuDivChg)), &QAction::triggered, this, [this] { form_->DivChg(); });
    sourceAction_ = modeItem(edit->addAction(T(Texts::kMenuSource)), QStringLiteral("M_M_Source"));
    sourceAction_->setCheckable(true);
    connect(sourceAction_, &QAction::triggered, this, &MailSendWindow::switchSource);
    QAction* face = edit->addAction(T(Texts::kMenuFace));
    face->setObjectName(QStringLiteral("M_E_FACE"));
    face->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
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
    connect(attachMenu_, &QMenu::aboutToShow, this, [this, del, open] {
        del->setEnabled(form_->AttachMenuItemsEnabled());
        open->setEnabled(form_->AttachMenuItemsEnabled());
    });

    QMenu* settings = menuBar()->addMenu(T(Texts::kMenuSettings));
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
        int ComposeWindow::ComposeSettings::*member;
    };
    const Flag flags[] = {
        {Texts::kMenuListMode, "M_A_MLChk", &ComposeWindow::ComposeSettings::ListMode},
        {Texts::kMenuAutoCheck, "M_A_AutoChk", &ComposeWindow::ComposeSettings::AutoCheck},
        {Texts::kMenuRecipientCheck, "M_A_Chk", nullptr},
        {Texts::kMenuLastAcount, "M_A_LastAcount", &ComposeWindow::ComposeSettings::LastAcountMode},
        {Texts::kMenuForceAttach, "M_A_TmpHyouji", &ComposeWindow::ComposeSettings::ForceAttachList}};
    for (const Flag& flag : flags) {
        QAction* action = settings->addAction(T(flag.caption));
        action->setObjectName(QString::fromLatin1(flag.item));
        if (!flag.member) {
            // 宛先確認: offered while To or Cc holds text.
            connect(settings, &QMenu::aboutToShow, action, [this, action] {
                action->setEnabled(form_->RecipientCheckEnabled());
            });
            connect(action, &QAction::triggered, this, [this] {
                pickerOpen([this] {
                    if (form_->RecipientCheck()) showFields();
                });
            });
            continue;
        }
        action->setCheckable(true);
        connect(settings, &QMenu::aboutToShow, action, [this, action, m = flag.member] {
            action->setChecked(form_->Settings.*m != 0);
        });
        connect(action, &QAction::triggered, this, [this, m = flag.member](bool on) {
            form_->Settings.*m = on ? 1 : 0;
            if (m == &ComposeWindow::ComposeSettings::ForceAttachList) layoutParts();
        });
    }

    settings->addSeparator();
    QList<QAction*> notInSource;
    notInSource << settings->addAction(T(Texts::kMenuBImage));
    connect(notInSource.last(), &QAction::triggered, this, [this] { form_->BackgroundImage(); });
    notInSource << settings->addAction(T(Texts::kMenuFont));
    connect(notInSource.last(), &QAction::triggered, this, [this] { form_->DefaultFontCom(); });
    for (int i = 0; i < 3; ++i) {
        notInSource << settings->addAction(T(Texts::kMenuColor[i]));
        connect(notInSource.last(), &QAction::triggered, this, [this, i] { form_->ColorMenu(i); });
    }
    connect(settings, &QMenu::aboutToShow, this, [this, notInSource] {
        // Plain mail too: they change the editor's look (no browser, nothing to change).
        for (QAction* action : notInSource) action->setEnabled(!form_->SourceView && htmlAvailable_);
    });

    // The editor's context menu.
    contextMenu_ = new QMenu(QString::fromUtf16(kContextMenuCaption), this);
    contextMenu_->setObjectName(QStringLiteral("M_DH"));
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

    QMenu* window = menuBar()->addMenu(T(Texts::kMenuWindow));
    replyPaneAction_ = window->addAction(T(Texts::kMenuReplyPane));
    replyPaneAction_->setObjectName(QStringLiteral("M_M_Apper"));
    replyPaneAction_->setCheckable(true);
    connect(replyPaneAction_, &QAction::triggered, this, [this](bool on) {
        form_->ReplyPaneShown = on;
        layoutParts();
    });
    QAction* bar = window->addAction(T(Texts::kMenuToolbar));
    bar->setObjectName(QStringLiteral("M_M_ToolBar"));
    bar->setCheckable(true);
    bar->setChecked(true);
    connect(bar, &QAction::triggered, toolbar_, [this](bool on) {
        toolbar_->setVisible(on);
        layoutParts();
    });
    QAction* tile = window->addAction(T(Texts::kMenuTile));
    tile->setObjectName(QStringLiteral("MW_hyouji"));
    connect(tile, &QAction::triggered, this, &MailSendWindow::tileWindows);
    // The program's version in place of a command.
    window->addSeparator();
    window->addAction(ComposerBuilds::VersionCaption())->setObjectName(QStringLiteral("M_W_Version"));
    // Then the open compose windows, this one checked.
    QAction* listStart = window->addSeparator();
    connect(window, &QMenu::aboutToShow, this, [this, window, listStart] {
        const QList<QAction*> all = window->actions();
        for (qsizetype i = all.indexOf(listStart) + 1; i < all.size(); ++i) {
            window->removeAction(all[i]);
            all[i]->deleteLater();
        }
        int number = 0;
        for (const QPointer<MailSendWindow>& open : OpenWindows()) {
            QAction* entry = window->addAction(QStringLiteral("&%1 %2").arg(++number).arg(open->windowTitle()));
            entry->setCheckable(true);
            entry->setChecked(open == this);
            connect(entry, &QAction::triggered, open, [open] {
                open->raise();
                open->activateWindow();
            });
        }
    });
}

void MailSendWindow::tileWindows() {
    QList<QWidget*> loaded;
    for (const QPointer<MailSendWindow>& open : OpenWindows()) loaded << open;
    TileChildForms(T(ComposeWindow::Texts::kWindowTag), loaded, this);
}

void MailSendWindow::buildFrame() {
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("MailBaseFrame"));
    auto* top = new QGridLayout;
    top->setContentsMargins(6, 6, 6, 0);
    top->setHorizontalSpacing(6);
    top->setVerticalSpacing(4);

    postCom_ = new QPushButton(T(Texts::kPostCom));
    memoCom_ = new QPushButton(T(Texts::kMemoCom));
    htmlCheck_ = new QCheckBox(T(Texts::kHtmlCheck));
    htmlCheck_->setObjectName(QStringLiteral("HTMLCheck"));
    image_ = new QLabel;
    image_->setObjectName(QStringLiteral("Image1"));
    image_->setFixedSize(39, 37);
    image_->setFrameShape(QFrame::Box);
    image_->setScaledContents(true);
    auto* left = new QVBoxLayout;
    left->addWidget(postCom_);
    left->addWidget(memoCom_);
    left->addWidget(htmlCheck_);
    left->addWidget(image_, 0, Qt::AlignHCenter);
    left->addStretch();
    top->addLayout(left, 0, 0, 4, 1);

    auto* toButton = new QPushButton(T(Texts::kSendSelectTo));
    auto* ccButton = new QPushButton(T(Texts::kSendSelectCc));
    auto* toComplete = new QPushButton(T(Texts::kHokkan));
    auto* ccComplete = new QPushButton(T(Texts::kHokkan));
    QPushButton* select[2] = {toButton, ccButton};
    QPushButton* complete[2] = {toComplete, ccComplete};
    for (int i = 0; i < 2; ++i) {
        select[i]->setObjectName(QStringLiteral("SendSelect%1").arg(i));
        complete[i]->setObjectName(QStringLiteral("AddHokkanCom%1").arg(i));
        complete[i]->setToolTip(T(Texts::kHokkanTip[i]));
        connect(select[i], &QPushButton::clicked, this, [this, button = select[i], i] {
            // The button is red while the picker is open.
            button->setStyleSheet(QStringLiteral("QPushButton { background-color: #ff0000; }"));
            pickerOpen([this, i] {
                if (form_->SendSelect(i)) showFields();
            });
            if (closed_) return;
            button->setStyleSheet(QString());
            layoutParts();
        });
        connect(complete[i], &QPushButton::clicked, this, [this, i] {
            pickerOpen([this, i] {
                if (form_->AddHokkanCom(i)) showFields();
            });
        });
    }
    to_ = new GrowingTextBox;
    to_->setObjectName(QStringLiteral("SendText0"));
    cc_ = new GrowingTextBox;
    cc_->setObjectName(QStringLiteral("SendText1"));
    subject_ = new GrowingTextBox;
    subject_->setObjectName(QStringLiteral("MailMainTxt1"));
    from_[0] = new QComboBox;
    from_[1] = new QComboBox;
    from_[1]->setToolTip(T(Texts::kFullSenderTip));
    from_[0]->setObjectName(QStringLiteral("FromCombo0"));
    from_[1]->setObjectName(QStringLiteral("FromCombo1"));
    for (QComboBox* box : from_) {
        box->setEditable(true);
        // Enter takes the typed sender as it is, without adding it to the list.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    }
    detail_ = new QCheckBox(T(Texts::kDetail));
    detail_->setObjectName(QStringLiteral("DetailChkBox"));
    top->addWidget(toButton, 0, 1);
    top->addWidget(toComplete, 0, 2);
    top->addWidget(to_, 0, 3);
    top->addWidget(ccButton, 1, 1);
    top->addWidget(ccComplete, 1, 2);
    top->addWidget(cc_, 1, 3);
    top->addWidget(new QLabel(T(Texts::kSubjectLabel)), 2, 1, 1, 2);
    top->addWidget(subject_, 2, 3);
    top->addWidget(new QLabel(T(Texts::kSenderLabel)), 3, 1);
    top->addWidget(detail_, 3, 2);
    auto* senders = new QVBoxLayout;
    senders->setContentsMargins(0, 0, 0, 0);
    senders->addWidget(from_[0]);
    senders->addWidget(from_[1]);
    top->addLayout(senders, 3, 3);
    top->setColumnStretch(3, 1);

    replyPane_ = new QPlainTextEdit;
    replyPane_->setObjectName(QStringLiteral("MailMainTxt0"));
    attachments_ = new AttachmentList;
    attachmentModel_ = new TableModel(&form_->Attachments, this);
    attachments_->setModel(attachmentModel_);
    // The family sees each file as its name and size; the other columns are
    // what the writer needs.
    connect(attachmentModel_, &QAbstractItemModel::modelReset, attachments_, &AttachmentList::showTitlesOnly);
    connect(attachmentModel_, &QAbstractItemModel::rowsInserted, attachments_, &AttachmentList::showTitlesOnly);
    attachments_->showTitlesOnly();
    connect(attachments_, &AttachmentList::filesDropped, this, &MailSendWindow::dropAttachments);
    connect(attachments_, &AttachmentList::deletePressed, this, &MailSendWindow::removeAttachments);
    connect(attachments_, &AttachmentList::rowOpened, this, [this](int row) { form_->TmpFileOpen(row); });
    connect(attachments_, &AttachmentList::menuWanted, this, [this](const QPoint& at) { attachMenu_->popup(at); });
    // Files dropped onto the text boxes join the list as well.
    for (QWidget* box : {replyPane_->viewport(), subject_->viewport()})
        new FileDropCatcher(box, [this](const QList<QUrl>& urls) { dropAttachments(urls); });
    splitter_ = new QSplitter(Qt::Vertical);
    splitter_->addWidget(replyPane_);
    splitter_->addWidget(body_);
    sourceBox_ = new QPlainTextEdit;
    sourceBox_->setObjectName(QStringLiteral("MailMainTxt2"));
    sourceBox_->hide();
    splitter_->addWidget(sourceBox_);
    splitter_->addWidget(attachments_);
    splitter_->setChildrenCollapsible(false);

    auto* all = new QVBoxLayout(frame);
    all->setContentsMargins(0, 0, 0, 0);
    all->addLayout(top);
    all->addWidget(splitter_, 1);
    setCentralWidget(frame);
    // The keyboard goes through the fields as they are read: To, Cc, the
    // subject, the sender, the reply pane and the body, then the buttons;
    // Tab in the reply pane moves on (it takes no TAB).
    replyPane_->setTabChangesFocus(true);
    const QList<QWidget*> order = {postCom_, memoCom_, htmlCheck_, to_,        cc_,        subject_,
                                   from_[0], from_[1], detail_,    replyPane_, body_,      toButton,
                                   toComplete, ccButton, ccComplete, attachments_};
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);

    // Each edit goes into the rules as it is made, so no command can find
    // them behind what the family typed; showing the rules' texts is no edit.
    const auto live = [this](GrowingTextBox* box, QString ComposeWindow::MailSendFrm::*field) {
        connect(box, &GrowingTextBox::textChanged, this, [this, box, field] {
            if (!showing_) (*form_).*field = box->text();
        });
    };
    live(to_, &ComposeWindow::MailSendFrm::ToText);
    live(cc_, &ComposeWindow::MailSendFrm::CcText);
    live(subject_, &ComposeWindow::MailSendFrm::SubjectText);
    for (int i = 0; i < 2; ++i)
        connect(from_[i], &QComboBox::editTextChanged, this, [this, i](const QString& text) {
            if (!showing_) form_->FromText[i] = text;
        });
    connect(sourceBox_, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_) form_->SourceText = sourceBox_->toPlainText();
    });
    connect(sourceBox_, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        const QTextCursor cursor = sourceBox_->textCursor();
        form_->SourceSelStart = cursor.selectionStart();
        form_->SourceSelLength = cursor.selectionEnd() - cursor.selectionStart();
    });
    sourceBox_->installEventFilter(this);
    connect(replyPane_, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_) form_->ReplyPaneEdit(replyPane_->toPlainText().replace(u'\n', QStringLiteral("\r\n")));
    });

    connect(postCom_, &QPushButton::clicked, this, &MailSendWindow::send);
    connect(memoCom_, &QPushButton::clicked, this, &MailSendWindow::memo);
    connect(htmlCheck_, &QCheckBox::clicked, this, [this](bool on) {
        form_->HtmlCheckClick(on ? 1 : 0);
        showFields();
    });
    connect(detail_, &QCheckBox::clicked, this, [this](bool on) {
        form_->DetailChkBoxClick(on ? 1 : 0);
        showFields();
    });
    // Enter moves on: To to Cc, Cc to the subject, the subject to the sender.
    connect(to_, &GrowingTextBox::returnPressed, cc_, qOverload<>(&QWidget::setFocus));
    connect(cc_, &GrowingTextBox::returnPressed, subject_, qOverload<>(&QWidget::setFocus));
    connect(subject_, &GrowingTextBox::returnPressed, this,
            [this] { from_[form_->Settings.DetailMode == 1 ? 1 : 0]->setFocus(); });
    // Enter in the sender box goes on to the body.
    for (QComboBox* box : from_) connect(box->lineEdit(), &QLineEdit::returnPressed, this, [this] { body_->setFocus(); });
}

void MailSendWindow::showFields() {
    const ComposeWindow::MailSendFrm& f = *form_;
    const QScopedValueRollback<bool> showing(showing_, true);
    setWindowTitle(f.Caption.isEmpty() ? T(ComposeWindow::Texts::kFormCaption) : f.Caption);
    for (const auto& [box, text] : {std::pair{to_, &f.ToText}, {cc_, &f.CcText}, {subject_, &f.SubjectText}})
        if (box->text() != *text) box->setText(*text);
    for (int i = 0; i < 2; ++i) {
        QStringList items;
        for (int item = 0; item < from_[i]->count(); ++item) items << from_[i]->itemText(item);
        if (items != f.FromItems[i]) {
            from_[i]->clear();
            from_[i]->addItems(f.FromItems[i]);
        }
        if (from_[i]->currentText() != f.FromText[i]) from_[i]->setCurrentText(f.FromText[i]);
    }
    detail_->setChecked(f.Settings.DetailMode == 1);
    from_[0]->setVisible(f.Settings.DetailMode != 1);
    from_[1]->setVisible(f.Settings.DetailMode == 1);
    htmlCheck_->setChecked(f.HtmlCheck == 1);
    htmlAction_->setChecked(f.HtmlSend == 1);
    // The request's picture from the mail picture list, where it is loaded.
    const ImageList* pictures = SharedMailImageList(true);
    image_->setPixmap(pictures ? pictures->picture(f.ImageIndex).value<QPixmap>() : QPixmap());
    applyEditMode();
    const QString pane = QString(f.ReplyPaneText).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (replyPane_->toPlainText() != pane) replyPane_->setPlainText(pane);
    layoutParts();
}

void MailSendWindow::addAttachments() {
    const int before = form_->Attachments.rowCount();
    if (form_->AppendTmpFile(form_->Settings.AttachFolder) == 0) return;
    attachmentsAdded(before);
}

void MailSendWindow::dropAttachments(const QList<QUrl>& urls) {
    const int before = form_->Attachments.rowCount();
    if (form_->FilesDropped(urls) == 0) return;
    attachmentsAdded(before);
}

void MailSendWindow::attachmentsAdded(int before) {
    Table& rows = form_->Attachments;
    for (int row = before + 1; row <= rows.rowCount(); ++row)
        IconModule::FileIconSet(rows, row, rows.cell(row, MailPartRow::kFileName));
    layoutParts();
}

void MailSendWindow::removeAttachments() {
    attachments_->takeSelection(form_->Attachments);
    form_->TmpFileDel();
    layoutParts();
}

void MailSendWindow::openAttachments() {
    attachments_->takeSelection(form_->Attachments);
    form_->TmpFilesOpenMarked();
}

void MailSendWindow::layoutParts() {
    const ComposeWindow::MailSendFrm& f = *form_;
    replyPaneAction_->setChecked(f.ReplyPaneShown);
    replyPane_->setVisible(f.ReplyPaneShown);
    const bool listShown = f.Attachments.rowCount() > 0 || f.Settings.ForceAttachList == 1;
    const bool listAppears = listShown && !attachments_->isVisibleTo(this);
    attachments_->setVisible(listShown);
    // The list comes in with room for a few rows, taken from the editor.
    if (listAppears) {
        QList<int> sizes = splitter_->sizes();
        const int want = attachments_->verticalHeader()->defaultSectionSize() * 4;
        if (sizes.size() == 4 && sizes[3] < want) {
            sizes[1] = qMax(sizes[1] - (want - sizes[3]), 60);
            sizes[3] = want;
            splitter_->setSizes(sizes);
        }
    }
    // The reply pane takes a third of the room at first.
    if (f.ReplyPaneShown && splitter_->property("kivoPlaced").isNull()) {
        const int h = qMax(splitter_->height(), 300);
        splitter_->setSizes({h / 3, h - h / 3, attachments_->isVisible() ? h / 5 : 0});
        splitter_->setProperty("kivoPlaced", true);
    }
}

QAction* MailSendWindow::toolAction(const char* key) const {
    return toolbar_->findChild<QAction*>(QString::fromLatin1(key), Qt::FindDirectChildrenOnly);
}

void MailSendWindow::putSource() {
    const QScopedValueRollback<bool> showing(showing_, true);
    sourceBox_->setPlainText(form_->SourceText);
    QTextCursor cursor = sourceBox_->textCursor();
    cursor.setPosition(qBound(0, form_->SourceSelStart, int(form_->SourceText.size())));
    sourceBox_->setTextCursor(cursor);
}

void MailSendWindow::runCommand(int command) {
    if (command < 0) return;
    if (form_->SourceView) {
        switch (command) {
        case kCmdUndo: sourceBox_->undo(); return;
        case kCmdCopy: sourceBox_->copy(); return;
        case kCmdCut: sourceBox_->cut(); return;
        case kCmdPaste: sourceBox_->paste(); return;
        default: break;
        }
        if (form_->SourceComExec(command) && command != kCmdFind) putSource();
        return;
    }
    if (form_->DHComExec(command) && (command == kCmdTemplateLoad || command == kCmdTemplateSave))
        form_->BodyEdited = true;
}

void MailSendWindow::refreshTools() {
    form_->HtmlToolStateSet();
    // A selection made here raises the box's click, which the skip eats.
    if (form_->FontIndex >= 0 && fontCombo_->currentIndex() != form_->FontIndex) {
        fontCombo_->setCurrentIndex(form_->FontIndex);
        form_->FontComboClick();
    }
    if (form_->SizeIndex >= 0 && sizeCombo_->currentIndex() != form_->SizeIndex) {
        sizeCombo_->setCurrentIndex(form_->SizeIndex);
        form_->SizeComboClick();
    }
    applyEditMode();
}

void MailSendWindow::plainOnly() {
    // Said where the family looks for HTML, and once below the window.
    const QString why = T(ComposeWindow::Texts::kHtmlUnavailable);
    htmlCheck_->setToolTip(why);
    htmlAction_->setToolTip(why);
    auto* note = new QLabel(why);
    note->setObjectName(QStringLiteral("HtmlUnavailable"));
    note->setWordWrap(true);
    statusBar()->addWidget(note, 1);
}

void MailSendWindow::applyEditMode() {
    const EditMode mode = form_->CurrentEditMode();
    const bool check = EditModeCheckButtons(mode);
    for (QAction* action : toolbar_->actions()) {
        const QString key = action->objectName();
        if (key.isEmpty()) continue;
        bool enabled = EditModeEnabled(mode, key);
        const auto tool = form_->Tools.constFind(key);
        if (tool != form_->Tools.constEnd() && mode != EditMode::Source) {
            enabled = enabled && tool->enabled;
            if (IsCheckKey(key.toLatin1())) action->setChecked(tool->pressed && !tool->mixed);
            if (QWidget* button = toolbar_->widgetForAction(action))
                button->setStyleSheet(tool->mixed ? QStringLiteral("QToolButton { border: 1px dashed palette(mid); }")
                                                  : QString());
        }
        if (IsCheckKey(key.toLatin1())) {
            action->setCheckable(check);
            if (!check) action->setChecked(false);
        }
        action->setEnabled(enabled);
    }
    fontCombo_->setEnabled(EditModeEnabled(mode, QStringLiteral("FontCombo")));
    sizeCombo_->setEnabled(EditModeEnabled(mode, QStringLiteral("SizeCombo")));
    for (QAction* action : modeItems_) action->setEnabled(EditModeEnabled(mode, action->objectName()));
    sourceAction_->setChecked(form_->SourceView);
    if (QAction* source = toolAction("SOURSE")) {
        source->setChecked(form_->SourceView);
        if (!form_->SourceTip.isEmpty()) source->setToolTip(form_->SourceTip);
    }
    postCom_->setEnabled(EditModeEnabled(mode, QStringLiteral("PostCom")));
    memoCom_->setEnabled(EditModeEnabled(mode, QStringLiteral("Memo_Com")));
    htmlCheck_->setEnabled(htmlAvailable_ && !form_->SourceView);
    htmlAction_->setEnabled(htmlAvailable_ && !form_->SourceView);
}

void MailSendWindow::showContextMenu(const QPoint& globalPos) {
    if (form_->SourceView) return;
    if (form_->HtmlSend != 1) {
        editMenu_->popup(globalPos);
        return;
    }
    const EditMode mode = form_->CurrentEditMode();
    for (int id = 0; id < contextEntries_.size(); ++id) {
        QAction* action = contextEntries_[id];
        if (action->isSeparator()) continue;
        bool enabled = EditModeEnabled(mode, QStringLiteral("DH%1").arg(id));
        const auto known = form_->ContextEnabled.constFind(id);
        if (known != form_->ContextEnabled.constEnd()) enabled = enabled && *known;
        action->setEnabled(enabled);
    }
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

FindWindow* MailSendWindow::findWindow() {
    if (!findWindow_) findWindow_ = new FindWindow(this, shellClosing_);
    return findWindow_;
}

void MailSendWindow::switchSource() {
    form_->SourceSwitch();
    if (form_->SourceView) putSource();
    sourceBox_->setVisible(form_->SourceView);
    body_->setVisible(!form_->SourceView);
    applyEditMode();
    layoutParts();
}

QWidget* MailSendWindow::fieldOfKind(int kind) const {
    using namespace ComposeWindow::FocusKinds;
    switch (kind) {
    case kReplyPane: return replyPane_;
    case kSubject: return subject_;
    case kSource: return sourceBox_;
    case kTo: return to_;
    case kCc: return cc_;
    case kSender: return from_[form_->Settings.DetailMode == 1 ? 1 : 0];
    default: return nullptr;
    }
}

void MailSendWindow::noteFocus(QWidget*, QWidget* now) {
    if (!now || now->window() != this) return;
    using namespace ComposeWindow::FocusKinds;
    for (const int kind : {kReplyPane, kSubject, kSource, kTo, kCc, kSender}) {
        QWidget* field = fieldOfKind(kind);
        if (field && (now == field || field->isAncestorOf(now))) {
            form_->FocusKind = kind;
            if (quotePaste_) quotePaste_->setEnabled(form_->QuotePasteEnabled());
            return;
        }
    }
    if (now == body_ || body_->isAncestorOf(now)) form_->FocusKind = kEditor;
    if (quotePaste_) quotePaste_->setEnabled(form_->QuotePasteEnabled());
}

void MailSendWindow::editComExec(int command) {
    form_->EditComExec(command);
}

void MailSendWindow::focusField(ComposeWindow::Field field) {
    switch (field) {
    case ComposeWindow::Field::Editor: body_->setFocus(); break;
    case ComposeWindow::Field::To: to_->setFocus(); break;
    case ComposeWindow::Field::Cc: cc_->setFocus(); break;
    case ComposeWindow::Field::Subject: subject_->setFocus(); break;
    case ComposeWindow::Field::Sender: from_[form_->Settings.DetailMode == 1 ? 1 : 0]->setFocus(); break;
    }
}

void MailSendWindow::startCom(const QString& sendLine) {
    show();
    // The set-up may ask (reply to everyone?); the main program's end can
    // come while it asks, and the window goes only once the set-up is done.
    starting_ = true;
    form_->StartCom(sendLine);
    starting_ = false;
    showFields();
    if (quitAfterStart_) {
        closeForQuit();
        return;
    }
    raise();
    activateWindow();
    body_->setFocus();
}

bool MailSendWindow::takeEditorState() {
    if (!editor_) return true;
    // Keys typed just before a send or memo may not have been reported
    // yet (a busy machine): the mail takes them too.
    const QPointer<MailSendWindow> alive(this);
    editor_->askState();
    EventWait::until([&] { return !alive || !editor_->busy(); }, kEditorAnswerMs);
    return alive;
}

void MailSendWindow::send() {
    if (form_->SourceView) return;
    if (!takeEditorState()) return;
    if (form_->PostCom()) {
        close();
        return;
    }
    if (!form_->SendOnceSettled) return;
    // The reply pane went into the body: the mail goes once the editor's
    // mirror holds it.
    form_->SendOnceSettled = false;
    if (!editor_ || !editor_->busy()) {
        send();
        return;
    }
    auto settled = std::make_shared<QMetaObject::Connection>();
    *settled = connect(editor_, &BodyEditor::mirrorChanged, this, [this, settled] {
        if (editor_->busy()) return;
        disconnect(*settled);
        send();
    });
}

void MailSendWindow::memo() {
    if (form_->SourceView) return;
    if (!takeEditorState()) return;
    if (form_->MemoCom()) close();
}

void MailSendWindow::closeForQuit() {
    // A question still open (reply to everyone?) is answered by the end.
    MsgOutModule::CloseMsgForms();
    if (starting_ || pickerOpen_) {
        // The picker or the candidate window this window opened is cancelled;
        // the window goes once that call has returned.
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (pickerOpen_ && modal) modal->reject();
        quitAfterStart_ = true;
        return;
    }
    form_->SaveForQuit();
    quitting_ = true;
    close();
}

void MailSendWindow::pickerOpen(const std::function<void()>& call) {
    // The picker runs its own event loop: the main program's end may come
    // while it is open, and this window must outlive the call.
    pickerOpen_ = true;
    call();
    pickerOpen_ = false;
    if (quitAfterStart_) closeForQuit();
}

void MailSendWindow::closeAsking() { close(); }

bool MailSendWindow::eventFilter(QObject* watched, QEvent* event) {
    // The source box: every key is an edit of the body; Tab puts eight blanks.
    if (watched != sourceBox_ || event->type() != QEvent::KeyPress) return QMainWindow::eventFilter(watched, event);
    form_->BodyEdited = true;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Tab || key->modifiers() != Qt::NoModifier) return false;
    sourceBox_->textCursor().insertText(QStringLiteral("        "));
    return true;
}

void MailSendWindow::closeEvent(QCloseEvent* event) {
    if (!quitting_ && form_->QueryUnload(ComposeWindow::UnloadReason::CloseBox)) {
        event->ignore();
        return;
    }
    event->accept();
    if (!closed_) {
        closed_ = true;
        if (!lastWindow_ || lastWindow_()) BaseModule::FormPlaceSave(this);
        form_->Unload();
        if (unloaded) unloaded();
    }
}

}  // namespace ComposeWindowUi
