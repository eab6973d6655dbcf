/*
 * Runs the compose window's modal dialogs for pictures, links, tables, colours, fonts, reply text
 * and HTML files, and holds its modeless find window. A typical dialog is built on the stack,
 * placed, executed and has its place saved before its answer is read; several return an empty
 * optional when cancelled. Picture and link texts and the entered addresses live in function
 * statics, so they carry over from one call to the next. The find window passes its fields to a
 * form object, which does the searching through callbacks onto the text box.
 */
#include "composer/ui/html_dialogs.h"

#include "composer/html/path_module.h"
#include "composer/ui/window_texts.h"
#include "foundation/files/base_paths.h"
#include "foundation/text/search_text.h"
#include "foundation/ui/form_place.h"
#include "foundation/ui/msg_out_module.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QStringListModel>
#include <QGridLayout>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace ComposeWindowUi::HtmlDialogs {

namespace {

// The 決定 / ｷｬﾝｾﾙ pair.
QDialogButtonBox* Buttons(QDialog& dialog, const QString& ok) {
    // Made without a parent: the caller must add it to the dialog's layout, which takes ownership.
    // The roles, not the captions, decide which button accepts and which rejects.
    auto* box = new QDialogButtonBox;
    box->addButton(ok, QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("ExeCom0"));
    box->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("ExeCom1"));
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return box;
}

QString OpenFile(QWidget* parent, const QString& folder, const QString& filter) {
    // Cancelling gives an empty string, which callers test before using the result.
    return QFileDialog::getOpenFileName(parent, QString(), folder, filter, nullptr, QFileDialog::DontUseNativeDialog);
}

// Where a browse button starts; a chosen file's folder is kept there.
QString BrowseFrom(const BrowseFolder& folder, const QString& basePath) {
    const QString start = folder.get ? folder.get() : QString();
    // Both a missing getter and an empty stored folder fall back to the base path.
    return start.isEmpty() ? basePath : start;
}

void BrowseChosen(const BrowseFolder& folder, const QString& file) {
    if (folder.set) folder.set(BaseModule::PathFolderGet(file));
}

// The texts the picture and link dialogs had when they last closed, kept
// while the composer runs.
QString& LastImageText() {
    // Returned by reference so that callers assign the new text straight into the static.
    static QString text;
    return text;
}

QString& LastUrlText() {
    static QString text;
    return text;
}

// The link addresses entered while the composer runs, newest first.
QStringList& EnteredUrls() {
    static QStringList urls;
    return urls;
}

QStringList FolderEntries(const QString& folder) {
    QStringList out;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    // The trailing slash marks folders, so a folder "img" is listed as "img/" and a file "a.htm"
    // as it is.
    for (const QFileInfo& entry : entries) out << entry.fileName() + (entry.isDir() ? QStringLiteral("/") : QString());
    return out;
}

// The link box completes from the addresses entered before and the local
// folders a path names.
void UrlCompletion(QLineEdit* text) {
    // Model and completer are children of the line edit, so the pointers captured below live as
    // long as the box whose signal uses them.
    auto* model = new QStringListModel(text);
    auto* completer = new QCompleter(model, text);
    completer->setCaseSensitivity(Qt::CaseSensitive);
    // The list set on each edit is already the chosen set of completions; the completer must show
    // it whole and not filter it again by prefix.
    completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    text->setCompleter(completer);
    // textEdited reports the user's typing but not setText, so a scheme change or a browsed file
    // opens no popup.
    QObject::connect(text, &QLineEdit::textEdited, text, [model, completer](const QString& typed) {
        model->setStringList(ComposeWindow::UrlCompletions(typed, EnteredUrls(), FolderEntries));
        // The popup is asked for after the model is refilled, and an empty list asks for none.
        if (model->rowCount() > 0) completer->complete();
    });
}

}  // namespace

void PlaceLoad(QDialog& dialog) {
    // WA_Resized is set once a dialog has been given an explicit size. Dialogs that call resize
    // first keep that size; the others are fitted to their contents here, so the layout must be
    // complete before this call.
    if (!dialog.testAttribute(Qt::WA_Resized)) dialog.adjustSize();
    // Never placed before: over the middle of its window, as a dialog opens.
    if (QWidget* owner = dialog.parentWidget()) {
        const QRect frame = owner->window()->frameGeometry();
        // An owner centred on (500, 400) and a dialog of 420 by 200 give a top left corner of
        // (290, 300). This comes before the stored place is loaded, so that it serves as the
        // default and does not overwrite it.
        dialog.move(frame.center() - QPoint(dialog.width() / 2, dialog.height() / 2));
    }
    BaseModule::FormPlaceLoad(&dialog, 0, 0);
}

void PlaceSave(QDialog& dialog) { BaseModule::FormPlaceSave(&dialog); }

// Gives the text as it stands on acceptance, which may be empty, and nullopt on cancel; callers
// must tell the two apart.
std::optional<QString> ImageDialog(QWidget* parent, const QString& basePath, const BrowseFolder& folder) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("IMGForm"));
    dialog.setWindowTitle(T(Texts::kImageDialog));
    auto* text = new QLineEdit(LastImageText());
    text->setObjectName(QStringLiteral("URLText"));
    auto* browse = new QPushButton(QStringLiteral("参照"));
    browse->setObjectName(QStringLiteral("RefCom"));
    auto* preview = new QLabel;
    preview->setObjectName(QStringLiteral("Image1"));
    preview->setFixedSize(96, 96);
    preview->setFrameShape(QFrame::Box);
    preview->setScaledContents(true);
    // Capturing locals by reference works because exec below keeps this function's frame alive
    // while the button can be clicked.
    QObject::connect(browse, &QPushButton::clicked, &dialog, [&] {
        const QString file =
            OpenFile(&dialog, BrowseFrom(folder, basePath), QStringLiteral("Image (*.jpg *.gif *.bmp *.png)"));
        if (file.isEmpty()) return;
        BrowseChosen(folder, file);
        // The preview reads the chosen path itself, while the text box gets the converted name. A
        // file that cannot be read as a picture leaves the preview blank.
        preview->setPixmap(QPixmap(file));
        text->setText(PathModule::UniversalNameGet(file));
    });
    auto* row = new QHBoxLayout;
    row->addWidget(text, 1);
    row->addWidget(browse);
    // Setting the layout on the dialog makes it the parent of the widgets created without one, so
    // they are destroyed with the dialog on return.
    auto* all = new QVBoxLayout(&dialog);
    all->addLayout(row);
    all->addWidget(preview, 0, Qt::AlignHCenter);
    all->addWidget(Buttons(dialog, QStringLiteral("決定")));
    dialog.resize(420, 200);
    PlaceLoad(dialog);
    const bool decided = dialog.exec() == QDialog::Accepted;
    PlaceSave(dialog);
    // Stored before the decision is checked, so a cancelled dialog also hands its text to the next
    // one.
    LastImageText() = text->text();
    if (!decided) return std::nullopt;
    return text->text();
}

std::optional<QString> UrlDialog(QWidget* parent, const QString& basePath, const BrowseFolder& folder) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("URLForm"));
    dialog.setWindowTitle(T(Texts::kUrlDialog));
    auto* kind = new QComboBox;
    kind->setObjectName(QStringLiteral("KindCombo"));
    for (const char16_t* scheme : ComposeWindow::kUrlSchemes) kind->addItem(T(scheme));
    auto* text = new QLineEdit;
    text->setObjectName(QStringLiteral("URLText"));
    auto* browse = new QPushButton(QStringLiteral("参照"));
    browse->setObjectName(QStringLiteral("RefCom"));
    browse->setEnabled(false);
    // Changing the scheme rewrites the address already in the box and enables browsing, which
    // starts out disabled.
    QObject::connect(kind, &QComboBox::currentTextChanged, &dialog, [&](const QString& scheme) {
        text->setText(ComposeWindow::SchemeApply(text->text(), scheme));
        browse->setEnabled(true);
    });
    // If this changes the selection, the handler above runs at once and writes to the text box.
    // The remembered address is therefore put in afterwards, where it replaces that result.
    kind->setCurrentText(QStringLiteral("http:"));
    if (!LastUrlText().isEmpty()) text->setText(LastUrlText());
    UrlCompletion(text);
    QObject::connect(browse, &QPushButton::clicked, &dialog, [&] {
        const QString file =
            OpenFile(&dialog, BrowseFrom(folder, basePath), QStringLiteral("HTML Files(*.html *.htm)"));
        if (file.isEmpty()) return;
        BrowseChosen(folder, file);
        // The scheme is read at the moment of choosing, so the address follows the current
        // selection and not the one at opening.
        text->setText(ComposeWindow::UrlOfChosenFile(kind->currentText(), basePath, file));
    });
    auto* row = new QHBoxLayout;
    row->addWidget(kind);
    row->addWidget(text, 1);
    row->addWidget(browse);
    auto* all = new QVBoxLayout(&dialog);
    all->addLayout(row);
    all->addWidget(Buttons(dialog, QStringLiteral("決定")));
    dialog.resize(460, 100);
    PlaceLoad(dialog);
    const bool decided = dialog.exec() == QDialog::Accepted;
    PlaceSave(dialog);
    // The box's last text is kept even on cancel, but the completion history below gains an
    // address only when the dialog is accepted.
    LastUrlText() = text->text();
    if (!decided) return std::nullopt;
    FindModule::HistoryAdd(EnteredUrls(), text->text());
    return text->text();
}

std::optional<ComposeWindow::TableRequest> TableDialog(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("TableSetForm"));
    dialog.setWindowTitle(T(Texts::kTableDialog));
    auto* caption = new QLineEdit(QStringLiteral("新規"));
    caption->setObjectName(QStringLiteral("Text1"));
    // Index 0 columns, 1 rows, 2 cell spacing, 3 border width.
    const char16_t* labels[] = {u"列数", u"行数", u"ｾﾙ間隔", u"罫線太さ"};
    // This object both supplies the starting values and takes the answers back, so the indexes of
    // labels, boxes and its arrays must stay in step.
    ComposeWindow::TableSetForm rules;
    QSpinBox* boxes[4];
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("ﾀｲﾄﾙ"), caption);
    for (int i = 0; i < 4; ++i) {
        boxes[i] = new QSpinBox;
        boxes[i]->setObjectName(QStringLiteral("Text2_%1").arg(i));
        // Each field has its own lower limit, while the upper limit is common to the four.
        boxes[i]->setRange(ComposeWindow::TableSetForm::kLow[i], ComposeWindow::TableSetForm::kHigh);
        boxes[i]->setValue(rules.Value[i]);
        form->addRow(T(labels[i]), boxes[i]);
    }
    auto* all = new QVBoxLayout(&dialog);
    all->addLayout(form);
    all->addWidget(Buttons(dialog, QStringLiteral("作成")));
    PlaceLoad(dialog);
    const bool created = dialog.exec() == QDialog::Accepted;
    PlaceSave(dialog);
    if (!created) return std::nullopt;
    // The numbers go through Typed as text instead of being written into the array, and must all
    // be in before Create is called.
    for (int i = 0; i < 4; ++i) rules.Typed(i, QString::number(boxes[i]->value()));
    rules.Caption = caption->text();
    return rules.Create();
}

// Colours are packed with red in the lowest byte: red 255, green 128, blue 0 is 255 + 128 * 256 =
// 33023, and unpacking 33023 gives 255, 128 and 0 again. Swapping red and blue here would need the
// same change in both directions.
std::optional<int> ColorPick(QWidget* parent, int color) {
    const QColor initial(color & 0xff, (color >> 8) & 0xff, (color >> 16) & 0xff);
    const QColor chosen = QColorDialog::getColor(initial, parent, QString(), QColorDialog::DontUseNativeDialog);
    // The colour dialog reports cancel as an invalid colour, which must be caught before its parts
    // are added up.
    if (!chosen.isValid()) return std::nullopt;
    return chosen.red() + chosen.green() * 256 + chosen.blue() * 65536;
}

std::optional<ComposeWindow::FontChoice> FontPick(QWidget* parent, const ComposeWindow::FontChoice& initial) {
    // QFont needs a positive size, so a choice with zero or negative points opens at 12.
    QFont font(initial.name, initial.points > 0 ? initial.points : 12);
    font.setBold(initial.bold);
    font.setItalic(initial.italic);
    font.setUnderline(initial.underline);
    font.setStrikeOut(initial.strikeOut);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, parent, QString(), QFontDialog::DontUseNativeDialog);
    if (!ok) return std::nullopt;
    // Starting from a copy keeps whatever else the choice holds; the assignments below replace
    // just what the font dialog edits.
    ComposeWindow::FontChoice out = initial;
    out.name = chosen.family();
    out.points = chosen.pointSize();
    out.bold = chosen.bold();
    out.italic = chosen.italic();
    out.underline = chosen.underline();
    out.strikeOut = chosen.strikeOut();
    return out;
}

// Unlike the optional results above, this returns a string in either case and leaves it to
// RepSetValue to treat a cancelled dialog by its flag.
QString RepSetDialog(QWidget* parent, int kind, const QString& separator) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("RepSetForm"));
    dialog.setWindowTitle(QStringLiteral("返信文字設定"));
    QRadioButton* options[3];
    const char16_t* captions[] = {u"ﾆｯｸﾈｰﾑ", u"ﾕｰｻﾞｰﾈｰﾑ", u"なし"};
    auto* row = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        options[i] = new QRadioButton(T(captions[i]));
        options[i]->setObjectName(QStringLiteral("RepOpt%1").arg(i));
        row->addWidget(options[i]);
    }
    // Clamping keeps the index inside the array: -1 selects the first option and 7 the last.
    options[qBound(0, kind, 2)]->setChecked(true);
    auto* text = new QLineEdit(separator);
    text->setObjectName(QStringLiteral("RepText"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("区切文字"), text);
    auto* all = new QVBoxLayout(&dialog);
    all->addLayout(row);
    all->addLayout(form);
    all->addWidget(Buttons(dialog, QStringLiteral("確定")));
    PlaceLoad(dialog);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    PlaceSave(dialog);
    int chosen = 0;
    for (int i = 0; i < 3; ++i)
        if (options[i]->isChecked()) chosen = i;
    // The radio buttons share a parent and so exclude each other, which leaves one index to pass
    // on.
    return ComposeWindow::RepSetValue(chosen, text->text(), confirmed);
}

QString HtmlFileDialog(QWidget* parent, bool save, const QString& folder) {
    const QString filter = QStringLiteral("HTML Files(*.html *.htm)");
    // Both branches return an empty string on cancel. The save variant accepts a name that does
    // not exist yet, the open variant an existing file.
    if (save)
        return QFileDialog::getSaveFileName(parent, QString(), folder, filter, nullptr, QFileDialog::DontUseNativeDialog);
    return OpenFile(parent, folder, filter);
}

}  // namespace ComposeWindowUi::HtmlDialogs

namespace ComposeWindowUi {

// Builds the window once; later openings only refill it. It is modeless, so the text can be edited
// while it is shown, and the closing callback decides what its close box does.
FindWindow::FindWindow(QWidget* parent, std::function<bool()> shellClosing)
    : QDialog(parent), shellClosing_(std::move(shellClosing)) {
    setObjectName(QStringLiteral("FindForm"));
    setModal(false);
    setWindowFlag(Qt::WindowStaysOnTopHint);
    findCombo_ = new QComboBox;
    findCombo_->setObjectName(QStringLiteral("FindCombo"));
    findCombo_->setEditable(true);
    repCombo_ = new QComboBox;
    repCombo_->setObjectName(QStringLiteral("RepCombo"));
    repCombo_->setEditable(true);
    repLabel_ = new QLabel(QStringLiteral("置換文字"));
    auto* caseCheck = new QCheckBox(QStringLiteral("大文字と小文字を区別する"));
    caseCheck->setObjectName(QStringLiteral("FindModeCheck1"));
    auto* wordCheck = new QCheckBox(QStringLiteral("完全に一致する単語だけを検索する"));
    wordCheck->setObjectName(QStringLiteral("FindModeCheck0"));
    wordCheck->setEnabled(false);
    // The whole option value is replaced on each toggle: 4 with case checked, 0 without. A further
    // option would have to be combined with it here.
    connect(caseCheck, &QCheckBox::toggled, this, [this](bool on) { form_.Options = on ? 4 : 0; });
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("検索文字")), 0, 0);
    grid->addWidget(findCombo_, 0, 1);
    grid->addWidget(repLabel_, 1, 0);
    grid->addWidget(repCombo_, 1, 1);
    grid->addWidget(wordCheck, 2, 0, 1, 2);
    grid->addWidget(caseCheck, 3, 0, 1, 2);
    auto* search = new QPushButton(QStringLiteral("検索"));
    search->setObjectName(QStringLiteral("Exe_Com0"));
    search->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"));
    cancel->setObjectName(QStringLiteral("Exe_Com1"));
    connect(search, &QPushButton::clicked, this, &FindWindow::search);
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(search);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto* all = new QHBoxLayout(this);
    all->addLayout(grid, 1);
    all->addLayout(buttons);
    // Called last because it fits the window to its layout, which has to hold the widgets by then.
    HtmlDialogs::PlaceLoad(*this);
}

// The place is saved here and not on hiding, since the window stays alive through hides; the
// dialog part still exists while this body runs.
FindWindow::~FindWindow() { HtmlDialogs::PlaceSave(*this); }

void FindWindow::closeEvent(QCloseEvent* event) {
    // The close box only hides it until the composer ends.
    if (!shellClosing_ || !shellClosing_()) {
        hide();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
    // Deletion is deferred because the event is still being handled by this object.
    deleteLater();
}

// Points the form at the given box and shows the window; a repeated call simply switches to
// another box. The callbacks hold the bare pointer, so the box must live as long as a search can
// use them.
void FindWindow::open(QPlainTextEdit* box, int mode) {
    ComposeWindow::FindForm::Box b;
    b.text = [box] { return box->toPlainText(); };
    b.selStart = [box] { return box->textCursor().selectionStart(); };
    b.selectedText = [box] { return box->textCursor().selectedText(); };
    b.select = [box](int start, int length) {
        QTextCursor cursor = box->textCursor();
        // The first call drops the old selection and sets the anchor, the second moves the caret:
        // start 3 and length 4 select positions 3 to 7.
        cursor.setPosition(start);
        cursor.setPosition(start + length, QTextCursor::KeepAnchor);
        box->setTextCursor(cursor);
    };
    b.replaceSelection = [box](const QString& text) { box->textCursor().insertText(text); };
    form_.mFindCntlSet(b);
    form_.mFindDataSet(box->textCursor().selectedText());
    const int start = box->textCursor().selectionStart();
    // A selection start of 0 is passed as 1; other positions go unchanged.
    form_.mFindPointSet(start == 0 ? 1 : start);
    form_.mFindCom(mode);
    setWindowTitle(form_.Caption);
    // Title, search text and the replace state are read back from the form, so this must follow
    // the calls that set it up.
    findCombo_->setCurrentText(form_.FindText);
    repCombo_->setEnabled(form_.ReplaceEnabled);
    repLabel_->setEnabled(form_.ReplaceEnabled);
    show();
    raise();
}

void FindWindow::search() {
    // The form does not see the combo boxes, so their current texts are copied into it before each
    // search.
    form_.FindText = findCombo_->currentText();
    form_.ReplaceText = repCombo_->currentText();
    form_.Search([this](const QString& question) {
        // The window stays on top and could cover the question, so it is hidden until the answer
        // is in.
        hide();
        const int answer = MsgOutModule::MsgYesNo(question, 1, 1, 2, 0);
        show();
        return answer;
    });
    // The lists are rebuilt from the form's histories after the search. Clearing also empties the
    // edit field, and adding items to the empty box selects the first, so the field then shows the
    // first history entry.
    findCombo_->clear();
    findCombo_->addItems(form_.FindHistory);
    repCombo_->clear();
    repCombo_->addItems(form_.ReplaceHistory);
}

}  // namespace ComposeWindowUi
