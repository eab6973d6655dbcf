// The compose window's tool bar with the font boxes on it, and how its
// buttons follow the caret and the editing mode.
#include "composer/ui/mail_send_window.h"

#include "composer/ui/window_texts.h"
#include "composer/window/send_toolbar.h"
#include "foundation/files/program_folder.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QIcon>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QToolBar>

namespace ComposeWindowUi {

namespace {

using namespace ComposeWindow;

// The editor command behind a tool bar key; -1 for none.
int EditorCommandOf(const QByteArray& key) {
    // Built once at the first call. Keys such as MAILSEND or TABLE are absent because buildToolbar
    // connects them itself.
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
    // Used twice, to make the buttons checkable when the bar is built and to set their marks in
    // applyEditMode, so both follow one list.
    return key == "BOLD" || key == "ITALIC" || key == "UNDERLINE" || key == "LEFT" || key == "CENTER" || key == "RIGHT";
}

}  // namespace

// The installed fonts for the font box: those that write Japanese first, then
// the others; outline fonts only (a bitmap font does not scale in a mail).
QStringList FontListFill() {
    QStringList fonts;
    // The second pass covers every family, including those of the first; the test for fonts
    // already listed keeps each name once and at its earlier place. With A writing Japanese and B
    // not, the passes give A, then skip A and add B.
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
    // A key missing from the table shows itself, so a button is not left without a text.
    return QString::fromLatin1(key);
}

// The desktop theme's picture for a picture key.
QString ThemeIconOf(const QString& pictureKey) {
    // Looked up by picture key, which comes from its own field of the button and need not equal
    // the button's key.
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

}  // namespace

// Builds the bar from kToolbarButtons. Each button's key becomes its object name, by which
// toolAction and applyEditMode find it later. The form and its tools must exist before this runs.
void MailSendWindow::buildToolbar() {
    toolbar_ = addToolBar(QStringLiteral("Toolbar1"));
    toolbar_->setObjectName(QStringLiteral("Toolbar1"));
    toolbar_->setMovable(false);
    toolbar_->setIconSize(QSize(16, 16));
    // The font boxes stand in their places on the bar.
    fontCombo_ = new QComboBox;
    fontCombo_->setObjectName(QStringLiteral("FontCombo"));
    // The form's tools and the box are filled from one list, so an index means the same font in
    // both. refreshTools relies on this when it uses fontIndex() as the box's index.
    form_->tools().setFontItems(FontListFill());
    fontCombo_->addItems(form_->tools().fontItems());
    fontCombo_->setMinimumContentsLength(8);
    // Keeps the box's width tied to the eight characters above; a long font name does not widen
    // the bar.
    fontCombo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    sizeCombo_ = new QComboBox;
    sizeCombo_->setObjectName(QStringLiteral("SizeCombo"));
    for (const char16_t* size : kSizeBoxEntries) sizeCombo_->addItem(QString::fromUtf16(size));
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so the
    // updates in refreshTools do not pass through here.
    connect(fontCombo_, &QComboBox::activated, this, [this](int index) { form_->FontComboChosen(index); });
    connect(sizeCombo_, &QComboBox::activated, this, [this](int index) { form_->SizeComboChosen(index); });

    QHash<QString, QString> pictures;
    for (const auto& [key, path] : ToolbarImagesLoad(ProgramFolder())) pictures.insert(key, path);
    for (const ToolButton& button : kToolbarButtons) {
        const QByteArray key(button.key);
        if (button.style == ToolStyle::Separator) {
            toolbar_->addSeparator();
            continue;
        }
        if (button.style == ToolStyle::Placeholder) {
            // Any placeholder that is not FONTNAME gets the size box, so the table may hold just
            // these two. Both boxes are made without a parent and are taken over by the bar in
            // addWidget.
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
        // The theme is asked when the list names no picture for the key; if that gives none
        // either, the action keeps its caption alone.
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
            // The key is spelled this way in applyEditMode too, and the two must stay the same.
            action->setCheckable(true);
            connect(action, &QAction::triggered, this, &MailSendWindow::switchSource);
        } else if (key == "TABLE") {
            // In any view, straight to the table dialog.
            connect(action, &QAction::triggered, this, [this] { form_->TableCreate(); });
        } else {
            const int command = EditorCommandOf(key);
            action->setCheckable(IsCheckKey(key));
            // The target is asked for at the click, since the focus may have moved since the bar
            // was built. If the form names no field, or one that is not a plain text box, the cast
            // gives null and the command goes to the editor.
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

// Gives null for a key that is not on the bar, so callers must test the result. Searching direct
// children is enough because the bar is the parent of the actions it creates.
QAction* MailSendWindow::toolAction(const char* key) const {
    return toolbar_->findChild<QAction*>(QString::fromLatin1(key), Qt::FindDirectChildrenOnly);
}

void MailSendWindow::refreshTools() {
    // Comes first so that the boxes and applyEditMode below read the tool states after it has run.
    form_->HtmlToolStateSet();
    // A selection made here raises the box's click, which the skip eats.
    const ComposeWindow::EditorTools& tools = form_->tools();
    // A negative index leaves the box as it is. The click is passed on only when the index really
    // changes: with the box at 2 and the tools at 4, the box moves to 4 and FontComboClick(4)
    // follows, and the next refresh does nothing.
    if (tools.fontIndex() >= 0 && fontCombo_->currentIndex() != tools.fontIndex()) {
        fontCombo_->setCurrentIndex(tools.fontIndex());
        form_->FontComboClick(tools.fontIndex());
    }
    if (tools.sizeIndex() >= 0 && sizeCombo_->currentIndex() != tools.sizeIndex()) {
        sizeCombo_->setCurrentIndex(tools.sizeIndex());
        form_->SizeComboClick(tools.sizeIndex());
    }
    applyEditMode();
}

// Brings the bar, the menu items of modeItems_ and the window's fields in line with the editing
// mode. It sets states from code, which does not raise triggered, so no command runs from here.
// Menus, bar and fields must all have been built.
void MailSendWindow::applyEditMode() {
    const EditMode mode = form_->CurrentEditMode();
    const bool check = EditModeCheckButtons(mode);
    for (QAction* action : toolbar_->actions()) {
        const QString key = action->objectName();
        // Separators and the font boxes' own actions have no name; the boxes are handled after the
        // loop.
        if (key.isEmpty()) continue;
        bool enabled = EditModeEnabled(mode, key);
        const auto tool = form_->tools().tools().constFind(key);
        // In the source view, or for a button without a recorded state, the mode alone decides.
        // Elsewhere the tool's state can turn a button off but cannot turn on one the mode
        // refuses.
        if (tool != form_->tools().tools().constEnd() && mode != EditMode::Source) {
            enabled = enabled && tool->enabled;
            // A selection with mixed formatting is shown unchecked, even if pressed is set; the
            // dashed border below tells it from plain off.
            if (IsCheckKey(key.toLatin1())) action->setChecked(tool->pressed && !tool->mixed);
            if (QWidget* button = toolbar_->widgetForAction(action))
                button->setStyleSheet(tool->mixed ? QStringLiteral("QToolButton { border: 1px dashed palette(mid); }")
                                                  : QString());
        }
        if (IsCheckKey(key.toLatin1())) {
            // Where the mode shows no check marks the old mark is cleared as well, so that a
            // button does not stay pressed from the mode before.
            action->setCheckable(check);
            if (!check) action->setChecked(false);
        }
        action->setEnabled(enabled);
    }
    fontCombo_->setEnabled(EditModeEnabled(mode, QStringLiteral("FontCombo")));
    sizeCombo_->setEnabled(EditModeEnabled(mode, QStringLiteral("SizeCombo")));
    for (QAction* action : modeItems_) action->setEnabled(EditModeEnabled(mode, action->objectName()));
    // The menu item and the button can each switch the view, so both marks are set from the view
    // itself and not from the click.
    sourceAction_->setChecked(form_->source().shown());
    if (QAction* source = toolAction("SOURSE")) {
        source->setChecked(form_->source().shown());
        // An empty tip keeps the one given when the bar was built.
        if (!form_->source().tip().isEmpty()) source->setToolTip(form_->source().tip());
    }
    postCom_->setEnabled(EditModeEnabled(mode, QStringLiteral("PostCom")));
    memoCom_->setEnabled(EditModeEnabled(mode, QStringLiteral("Memo_Com")));
    // The HTML choice does not ask the mode: it is open whenever the HTML editor is available and
    // the source is not shown.
    htmlCheck_->setEnabled(htmlAvailable_ && !form_->source().shown());
    htmlAction_->setEnabled(htmlAvailable_ && !form_->source().shown());
}

}  // namespace ComposeWindowUi
