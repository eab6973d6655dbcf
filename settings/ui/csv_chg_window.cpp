/*
 * Shows a Qt dialog for importing a CSV address book and passes each user action on to the
 * CsvChgForm it owns, which holds the state and the rules. The widgets act as a view: a click
 * changes form_, then sync() copies the five target captions and the folder path back to the
 * labels. The file preview is larger and is refreshed separately, by showPreview(), after a
 * successful load. Callers build the window and then call start(), which prepares the form before
 * the window appears.
 */
#include "settings/ui/csv_chg_window.h"

#include "foundation/files/program_folder.h"
#include "foundation/ui/common_dialogs.h"
#include "foundation/ui/form_place.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

namespace {

constexpr int kCsvFileFilter = 3;  // "CSV Files(*.csv)"

const char* const kCsvTargetButtons[10] = {"ﾆｯｸﾈｰﾑ→", "←ﾆｯｸﾈｰﾑ", "ｱﾄﾞﾚｽ→", "←ｱﾄﾞﾚｽ", "所属→",
                                           "←所属",   "電話番号→", "←電話番号", "住所→", "←住所"};

}  // namespace

CsvChgWindow::CsvChgWindow(std::unique_ptr<CsvChgForm> form, BaseChooser chooseBase, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      form_(std::move(form)),
      chooseBase_(std::move(chooseBase)) {
    setWindowTitle(QStringLiteral("アドレス変換（ＣＳＶ）"));
    setObjectName(QStringLiteral("CSVChgForm"));
    auto* layout = new QVBoxLayout(this);

    auto* file = new QHBoxLayout;
    file->addWidget(new QLabel(QStringLiteral("アドレス帳(CSV)選択"), this));
    FNText = new QLineEdit(this);
    FNText->setMinimumWidth(320);
    file->addWidget(FNText, 1);
    FN_Find = new QPushButton(QStringLiteral("..."), this);
    file->addWidget(FN_Find);
    HeaderCheck = new QCheckBox(QStringLiteral("ヘッダー付き"), this);
    file->addWidget(HeaderCheck);
    layout->addLayout(file);

    OrgListView = new QTableWidget(this);
    OrgListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    OrgListView->setMinimumHeight(150);
    layout->addWidget(OrgListView);

    auto* mapping = new QGridLayout;
    OrgHeadList = new QListWidget(this);
    OrgHeadList->setMinimumWidth(140);
    mapping->addWidget(OrgHeadList, 0, 0, 5, 1);
    for (int t = 0; t < 5; ++t) {
        for (int side = 0; side < 2; ++side) {
            // The two buttons of a table row are neighbours in kCsvTargetButtons: row t = 2 gives
            // 4 ("所属→") on side 0 and 5 ("←所属") on side 1. The same number goes to Regist, so the
            // order of the caption array must match what the form expects.
            const int i = 2 * t + side;
            RegistCom[i] = new QPushButton(QString::fromUtf8(kCsvTargetButtons[i]), this);
            mapping->addWidget(RegistCom[i], t, 1 + side);
            // The current row is read at the moment of the click, so form_ needs no notice of
            // selection changes in between. It is -1 while no row of OrgHeadList is current, and
            // that value is passed on as it is.
            connect(RegistCom[i], &QPushButton::clicked, this, [this, i] {
                form_->headSelected = OrgHeadList->currentRow();
                form_->Regist(i);
                sync();
            });
        }
        NewName[t] = new QLabel(this);
        NewName[t]->setFrameShape(QFrame::Panel);
        NewName[t]->setFrameShadow(QFrame::Sunken);
        NewName[t]->setMinimumWidth(200);
        mapping->addWidget(NewName[t], t, 3);
    }
    layout->addLayout(mapping);

    auto* holder = new QHBoxLayout;
    holder->addWidget(new QLabel(QStringLiteral("ユーザー登録先　"), this));
    HolderCom = new QPushButton(QStringLiteral("..."), this);
    holder->addWidget(HolderCom);
    HolderINFO = new QLabel(this);
    HolderINFO->setToolTip(QStringLiteral("受信メールを保管するホルダーを選択してください。"));
    holder->addWidget(HolderINFO, 1);
    layout->addLayout(holder);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Exe_Com = new QPushButton(QStringLiteral("変換"), this);
    End_com = new QPushButton(QStringLiteral("キャンセル"), this);
    buttons->addWidget(Exe_Com);
    buttons->addWidget(End_com);
    layout->addLayout(buttons);

    connect(FN_Find, &QPushButton::clicked, this, [this] {
        const QString path = CommonModule::FileDialogShow(0, this, ProgramFolder(), kCsvFileFilter, QString());
        // An empty path means no file was chosen; the preview on show then stays as it was.
        if (!path.isEmpty()) loadFile(path);
        raise();
        activateWindow();
    });
    // toggled also fires for the setChecked call in start(), which merely writes back the value
    // just read from form_.
    connect(HeaderCheck, &QCheckBox::toggled, this, [this](bool on) { form_->headerChecked = on; });
    connect(HolderCom, &QPushButton::clicked, this, [this] {
        if (!chooseBase_) return;
        const auto [key, path] = chooseBase_(form_->holderKey);
        // An empty key is the chooser's cancel: holderKey and holderCaption keep their old values,
        // so the pair never gets out of step.
        if (key.isEmpty()) return;
        form_->holderKey = key;
        form_->holderCaption = path;
        sync();
    });
    connect(Exe_Com, &QPushButton::clicked, this, [this] {
        // Execute runs inside this handler, so the wait cursor stays until it returns. Whether the
        // window then closes is the form's decision: it sets closed, and without it the dialog
        // stays open for another try.
        setCursor(Qt::WaitCursor);
        form_->Execute();
        unsetCursor();
        if (form_->closed) accept();
    });
    connect(End_com, &QPushButton::clicked, this, [this] {
        form_->Cancel();
        reject();
    });
    // Restored last, when the widgets and layouts are in place; the destructor saves the place
    // again.
    BaseModule::FormPlaceLoad(this, 0, 0);
}

CsvChgWindow::~CsvChgWindow() { BaseModule::FormPlaceSave(this); }

// The form is started first because the header check box and the labels are filled from what Start
// leaves in it.
void CsvChgWindow::start(const QString& userSettingsKey) {
    form_->Start(userSettingsKey);
    HeaderCheck->setChecked(form_->headerChecked);
    sync();
    show();
    raise();
    activateWindow();
}

// A failed load returns before any widget is touched, so the path, the preview and the captions
// still belong together. The text shown is form_->fileText, not the argument.
void CsvChgWindow::loadFile(const QString& path) {
    if (!form_->LoadFile(path)) return;
    FNText->setText(form_->fileText);
    showPreview();
    sync();
}

void CsvChgWindow::showPreview() {
    const CsvPreview& p = form_->preview;
    OrgHeadList->clear();
    OrgHeadList->addItems(p.columns);
    // clear() removes the header labels along with the cells, so the labels have to be set again
    // after it. The row and column counts must be set before the loop, since setItem needs an
    // existing cell. The table owns the new items and deletes them on the next clear().
    OrgListView->clear();
    OrgListView->setColumnCount(static_cast<int>(p.columns.size()));
    OrgListView->setHorizontalHeaderLabels(p.columns);
    OrgListView->setRowCount(static_cast<int>(p.rows.size()));
    for (int r = 0; r < static_cast<int>(p.rows.size()); ++r)
        for (int c = 0; c < p.rows[static_cast<size_t>(r)].size(); ++c)
            OrgListView->setItem(r, c, new QTableWidgetItem(p.rows[static_cast<size_t>(r)][c]));
    OrgListView->resizeColumnsToContents();
}

// Copies form_ to the labels in one direction; call it after anything that may change a target or
// the folder.
void CsvChgWindow::sync() {
    for (int t = 0; t < 5; ++t) NewName[t]->setText(form_->targets[static_cast<size_t>(t)].caption);
    HolderINFO->setText(form_->holderCaption);
}
