/*
 * Shows the version list and turns clicks into calls on form_, which holds the list, the caption
 * and the download. form_ reaches back in two ways: through the functions from ports(), for
 * questions, messages and the browser, and through its changed signal, on which showForm()
 * rebuilds the list and the button text. Nothing else fills the tree, so the constructor connects
 * that signal before load() can run. OK and the title bar's close button both pass through
 * closeEvent().
 */
#include "version/ui/ver_info_window.h"

#include "foundation/ui/form_place.h"
#include "version/version_texts.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Light blue behind, pale yellow and pale green buttons.
constexpr QRgb kBack = 0xFFC0C0;
// bgr() swaps the outer bytes: 0xC0FFFF becomes red FF, green FF, blue C0, a pale yellow.
constexpr QRgb kGetButton = 0xC0FFFF;
constexpr QRgb kOkButton = 0xC0FFC0;
// The name column is twenty average characters wide.
constexpr int kNameChars = 20;

// The colours are written as the window system stores them: blue, green, red.
QColor bgr(QRgb value) { return QColor(qBlue(value), qGreen(value), qRed(value)); }

void paint(QWidget* widget, QRgb value) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, bgr(value));
    palette.setColor(QPalette::Button, bgr(value));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace

// ports() runs before the widget pointers are set, so it may capture this but must not touch the
// widgets.
VerInfoWindow::VerInfoWindow(const QString& folder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      form_(folder, ports()) {
    setObjectName(QStringLiteral("frmFileVerInfo"));
    setWindowTitle(VersionTexts::kCaption);
    // Set before the list is built, because its widths are measured from this font: 20 of the 44
    // characters go to the names.
    QFont look = font();
    look.setPointSizeF(9.75);
    setFont(look);
    paint(this, kBack);

    verList_ = new QTreeWidget;
    verList_->setObjectName(QStringLiteral("VerList"));
    verList_->setColumnCount(2);
    verList_->header()->hide();
    verList_->setRootIsDecorated(false);
    verList_->setColumnWidth(0, fontMetrics().averageCharWidth() * kNameChars);
    verList_->setMinimumSize(fontMetrics().averageCharWidth() * 44, fontMetrics().height() * 14);

    getNewVerCom_ = new QPushButton(VersionTexts::kGetNewVer);
    getNewVerCom_->setObjectName(QStringLiteral("GetNewVerCom"));
    paint(getNewVerCom_, kGetButton);
    okCom_ = new QPushButton(VersionTexts::kOk);
    okCom_->setObjectName(QStringLiteral("OKCom"));
    paint(okCom_, kOkButton);
    okCom_->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(getNewVerCom_);
    buttons->addStretch();
    buttons->addWidget(okCom_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(verList_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(getNewVerCom_, &QPushButton::clicked, this, [this] { form_.getNewVerComClick(); });
    connect(okCom_, &QPushButton::clicked, this, &QDialog::accept);
    connect(&form_, &FrmFileVerInfo::changed, this, &VerInfoWindow::showForm);
}

FrmFileVerInfo::Ports VerInfoWindow::ports() {
    FrmFileVerInfo::Ports ports;
    ports.ask = [this](const QString& title, const QString& text) {
        return QMessageBox::question(this, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    ports.tell = [this](const QString& title, const QString& text) { QMessageBox::information(this, title, text); };
    ports.openBrowser = [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); };
    return ports;
}

void VerInfoWindow::load() {
    BaseModule::FormPlaceLoad(this, 0, 0);
    form_.load();
}

void VerInfoWindow::showForm() {
    verList_->clear();
    for (const QString& line : form_.verList()) {
        // Only the first tab splits, so a mark after the version stays in the second column.
        // Without a tab, indexOf gives -1 and both columns show the whole line.
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        verList_->addTopLevelItem(new QTreeWidgetItem(QStringList{line.left(tab), line.mid(tab + 1)}));
    }
    getNewVerCom_->setText(form_.buttonCaption());
}

void VerInfoWindow::closeEvent(QCloseEvent* event) {
    // QDialog's own close handling rejects a visible dialog, which leads into done() and close()
    // again. The flag, set first, keeps the unloading and saving to one run.
    if (!unloaded_) {
        unloaded_ = true;
        form_.unload();
        BaseModule::FormPlaceSave(this);
    }
    QDialog::closeEvent(event);
}

void VerInfoWindow::done(int result) {
    // Sends OK and Escape through closeEvent() too; the base call then sets the result.
    close();
    QDialog::done(result);
}
