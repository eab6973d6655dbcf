#include "composer/ui/html_dialogs.h"

#include "composer/html/path_module.h"
#include "composer/ui/window_texts.h"
#include "foundation/files/base_paths.h"

#include <QColorDialog>
#include <QComboBox>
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

QString T(const char16_t* text) { return QString::fromUtf16(text); }

// The 決定 / ｷｬﾝｾﾙ pair.
QDialogButtonBox* Buttons(QDialog& dialog, const QString& ok) {
    auto* box = new QDialogButtonBox;
    box->addButton(ok, QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("ExeCom0"));
    box->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("ExeCom1"));
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return box;
}

QString OpenFile(QWidget* parent, const QString& folder, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, QString(), folder, filter, nullptr, QFileDialog::DontUseNativeDialog);
}

}  // namespace

QString SchemeApply(const QString& text, const QString& scheme) {
    const qsizetype at = text.indexOf(QStringLiteral("://"));
    const QString rest = at < 0 ? text : text.mid(at + 3);
    if (scheme == T(kSchemes[0])) return rest;
    return scheme + QStringLiteral("//") + rest;
}

std::optional<QString> ImageDialog(QWidget* parent, const QString& basePath) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("IMGForm"));
    dialog.setWindowTitle(T(Texts::kImageDialog));
    auto* text = new QLineEdit;
    text->setObjectName(QStringLiteral("URLText"));
    auto* browse = new QPushButton(QStringLiteral("参照"));
    browse->setObjectName(QStringLiteral("RefCom"));
    auto* preview = new QLabel;
    preview->setObjectName(QStringLiteral("Image1"));
    preview->setFixedSize(96, 96);
    preview->setFrameShape(QFrame::Box);
    preview->setScaledContents(true);
    QObject::connect(browse, &QPushButton::clicked, &dialog, [&] {
        const QString file = OpenFile(&dialog, basePath, QStringLiteral("Image (*.jpg *.gif *.bmp *.png)"));
        if (file.isEmpty()) return;
        preview->setPixmap(QPixmap(file));
        text->setText(PathModule::UniversalNameGet(file));
    });
    auto* row = new QHBoxLayout;
    row->addWidget(text, 1);
    row->addWidget(browse);
    auto* all = new QVBoxLayout(&dialog);
    all->addLayout(row);
    all->addWidget(preview, 0, Qt::AlignHCenter);
    all->addWidget(Buttons(dialog, QStringLiteral("決定")));
    dialog.resize(420, 200);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return text->text();
}

std::optional<QString> UrlDialog(QWidget* parent, const QString& basePath) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("URLForm"));
    dialog.setWindowTitle(T(Texts::kUrlDialog));
    auto* kind = new QComboBox;
    kind->setObjectName(QStringLiteral("KindCombo"));
    for (const char16_t* scheme : kSchemes) kind->addItem(T(scheme));
    auto* text = new QLineEdit;
    text->setObjectName(QStringLiteral("URLText"));
    auto* browse = new QPushButton(QStringLiteral("参照"));
    browse->setObjectName(QStringLiteral("RefCom"));
    browse->setEnabled(false);
    QObject::connect(kind, &QComboBox::currentTextChanged, &dialog, [&](const QString& scheme) {
        text->setText(SchemeApply(text->text(), scheme));
        browse->setEnabled(true);
    });
    kind->setCurrentText(QStringLiteral("http:"));
    QObject::connect(browse, &QPushButton::clicked, &dialog, [&] {
        const QString file = OpenFile(&dialog, basePath, QStringLiteral("HTML Files(*.html *.htm)"));
        if (file.isEmpty()) return;
        const QString relative =
            PathModule::RelativePathGet(basePath, BaseModule::PathFolderGet(file)) + BaseModule::PathFileGet(file);
        text->setText(kind->currentIndex() == 0 ? relative : kind->currentText() + QStringLiteral("//") + relative);
    });
    auto* row = new QHBoxLayout;
    row->addWidget(kind);
    row->addWidget(text, 1);
    row->addWidget(browse);
    auto* all = new QVBoxLayout(&dialog);
    all->addLayout(row);
    all->addWidget(Buttons(dialog, QStringLiteral("決定")));
    dialog.resize(460, 100);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return text->text();
}

std::optional<ComposeWindow::TableRequest> TableDialog(QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("TableSetForm"));
    dialog.setWindowTitle(T(Texts::kTableDialog));
    auto* caption = new QLineEdit(QStringLiteral("新規"));
    caption->setObjectName(QStringLiteral("Text1"));
    // Index 0 columns, 1 rows, 2 cell spacing, 3 border width.
    const struct {
        const char16_t* label;
        int low, value;
    } numbers[] = {{u"列数", 1, 3}, {u"行数", 1, 2}, {u"ｾﾙ間隔", 0, 1}, {u"罫線太さ", 0, 1}};
    QSpinBox* boxes[4];
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("ﾀｲﾄﾙ"), caption);
    for (int i = 0; i < 4; ++i) {
        boxes[i] = new QSpinBox;
        boxes[i]->setObjectName(QStringLiteral("Text2_%1").arg(i));
        boxes[i]->setRange(numbers[i].low, 99);
        boxes[i]->setValue(numbers[i].value);
        form->addRow(T(numbers[i].label), boxes[i]);
    }
    auto* all = new QVBoxLayout(&dialog);
    all->addLayout(form);
    all->addWidget(Buttons(dialog, QStringLiteral("作成")));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    ComposeWindow::TableRequest request;
    request.columns = boxes[0]->value();
    request.rows = boxes[1]->value();
    request.cellSpacing = boxes[2]->value();
    request.border = boxes[3]->value();
    request.caption = caption->text();
    return request;
}

std::optional<int> ColorPick(QWidget* parent, int color) {
    const QColor initial(color & 0xff, (color >> 8) & 0xff, (color >> 16) & 0xff);
    const QColor chosen = QColorDialog::getColor(initial, parent, QString(), QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid()) return std::nullopt;
    return chosen.red() + chosen.green() * 256 + chosen.blue() * 65536;
}

std::optional<ComposeWindow::FontChoice> FontPick(QWidget* parent, const ComposeWindow::FontChoice& initial) {
    QFont font(initial.name, initial.points > 0 ? initial.points : 12);
    font.setBold(initial.bold);
    font.setItalic(initial.italic);
    font.setUnderline(initial.underline);
    font.setStrikeOut(initial.strikeOut);
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, parent, QString(), QFontDialog::DontUseNativeDialog);
    if (!ok) return std::nullopt;
    ComposeWindow::FontChoice out = initial;
    out.name = chosen.family();
    out.points = chosen.pointSize();
    out.bold = chosen.bold();
    out.italic = chosen.italic();
    out.underline = chosen.underline();
    out.strikeOut = chosen.strikeOut();
    return out;
}

QString HtmlFileDialog(QWidget* parent, bool save, const QString& folder) {
    const QString filter = QStringLiteral("HTML Files(*.html *.htm)");
    if (save)
        return QFileDialog::getSaveFileName(parent, QString(), folder, filter, nullptr, QFileDialog::DontUseNativeDialog);
    return OpenFile(parent, folder, filter);
}

}  // namespace ComposeWindowUi::HtmlDialogs
