/*
 * Builds the group window and keeps it in step with a GroupForm, which holds the lists, the check
 * marks, the current rows and the texts. A user action calls a form method or sets a form field,
 * and usually ends in refresh, which writes the form's state back into the widgets. Those writes
 * fire some of the same signals, so refreshing_ tells the affected slots to ignore them. The
 * search history passes through the combo box into the form at the start, and the destructor
 * stores it from the combo box again.
 */
#include "entities/ui/group_dialog.h"

#include "entities/ui/entity_dialog_boxes.h"
#include "foundation/ui/find_module.h"
#include "foundation/ui/form_place.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The index is the form's findField. The same names label the option buttons and, with 検索
// appended, the search button.
const char* const kGroupFindNames[3] = {"ﾆｯｸﾈｰﾑ", "ｱﾄﾞﾚｽ", "所属"};

}  // namespace

GroupDialog::GroupDialog(GroupForm& form, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      form_(form) {
    setObjectName(QStringLiteral("GroupForm"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("ｸﾞﾙｰﾌﾟ名称："), this), 0, 0);
    GroupCombo = new QComboBox(this);
    GroupCombo->setEditable(true);
    grid->addWidget(GroupCombo, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("メーラー選択："), this), 0, 2);
    MailerCombo = new QComboBox(this);
    grid->addWidget(MailerCombo, 0, 3);
    const char* const holderNames[3] = {"", "送信ﾒｰﾙ保管：", "ﾕｰｻﾞ表示："};
    // Only slots 1 and 2 are built. HolderCom[0] and HolderINFO[0] stay null, so a loop over these
    // arrays has to start at 1, as the one in refresh does. The index doubles as the grid row.
    for (int k = 1; k <= 2; ++k) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QString::fromUtf8(holderNames[k]), this));
        HolderCom[static_cast<size_t>(k)] = new QPushButton(QStringLiteral("..."), this);
        HolderINFO[static_cast<size_t>(k)] = new QLabel(this);
        row->addWidget(HolderCom[static_cast<size_t>(k)]);
        row->addWidget(HolderINFO[static_cast<size_t>(k)], 1);
        grid->addLayout(row, k, 0, 1, 4);
        connect(HolderCom[static_cast<size_t>(k)], &QPushButton::clicked, this, [this, k] {
            form_.ChooseFolder(k);
            refresh();
        });
    }
    auto* find = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        FindOpt[static_cast<size_t>(i)] = new QRadioButton(QString::fromUtf8(kGroupFindNames[i]), this);
        find->addWidget(FindOpt[static_cast<size_t>(i)]);
        // clicked comes from the user and not from setChecked, so refresh can set the buttons
        // without coming back here.
        connect(FindOpt[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] {
            form_.findField = i;
            refresh();
        });
    }
    FindCombo = new QComboBox(this);
    FindCombo->setEditable(true);
    find->addWidget(FindCombo, 1);
    SearchCom = new QPushButton(this);
    find->addWidget(SearchCom);
    grid->addLayout(find, 3, 0, 1, 4);

    UserList = new QListWidget(this);
    UserList->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    UserList->setMinimumSize(420, 220);
    grid->addWidget(UserList, 4, 0, 4, 2);
    auto* moves = new QVBoxLayout;
    MoveCom[0] = new QPushButton(QStringLiteral("→"), this);
    MoveCom[1] = new QPushButton(QStringLiteral("←"), this);
    moves->addStretch();
    moves->addWidget(MoveCom[0]);
    moves->addWidget(MoveCom[1]);
    moves->addStretch();
    grid->addLayout(moves, 4, 2, 4, 1);
    auto* selected = new QVBoxLayout;
    selected->addWidget(new QLabel(QStringLiteral("登録ﾕｰｻﾞｰ名"), this));
    SelectedList = new QListWidget(this);
    SelectedList->setFont(UserList->font());
    SelectedList->setMinimumWidth(300);
    selected->addWidget(SelectedList);
    auto* order = new QHBoxLayout;
    MOV3_Com[0] = new QPushButton(QStringLiteral("↑"), this);
    MOV3_Com[1] = new QPushButton(QStringLiteral("↓"), this);
    order->addWidget(MOV3_Com[0]);
    order->addWidget(MOV3_Com[1]);
    selected->addLayout(order);
    grid->addLayout(selected, 4, 3, 4, 1);

    MemberFrame = new QGroupBox(this);
    auto* frame = new QVBoxLayout(MemberFrame);
    GrpList = new QListWidget(MemberFrame);
    GrpList->setFont(UserList->font());
    GrpList->setMaximumHeight(90);
    frame->addWidget(GrpList);
    grid->addWidget(MemberFrame, 8, 0, 1, 4);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const char* const exeNames[3] = {"登録", "キャンセル", "選択クリア"};
    for (int i = 0; i < 3; ++i) {
        EXE_COM[static_cast<size_t>(i)] = new QPushButton(QString::fromUtf8(exeNames[i]), this);
        buttons->addWidget(EXE_COM[static_cast<size_t>(i)]);
    }
    grid->addLayout(buttons, 9, 0, 1, 4);

    connect(GroupCombo, &QComboBox::activated, this, [this] {
        form_.GroupChosen(GroupCombo->currentText());
        refresh();
    });
    // Refilling the box in refresh also changes its edit text. The guard keeps those passing
    // values out of form_.groupText, which refresh reads only after the refill.
    connect(GroupCombo, &QComboBox::editTextChanged, this, [this](const QString& t) {
        if (!refreshing_) form_.groupText = t;
    });
    connect(MailerCombo, &QComboBox::activated, this, [this](int i) {
        form_.ChooseMailer(i);
        refresh();
    });
    connect(UserList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // setCheckState in refresh fires itemChanged as well; without this return a mark changed
        // there would call SetChecked and start another refresh.
        if (refreshing_) return;
        form_.SetChecked(UserList->row(item), item->checkState() == Qt::Checked);
        refresh();
    });
    connect(UserList, &QListWidget::currentRowChanged, this, [this](int r) {
        if (!refreshing_) form_.userCurrent = r;
    });
    // Clearing and refilling the list moves its current row; ignoring that during refresh
    // preserves the row the form remembers.
    connect(SelectedList, &QListWidget::currentRowChanged, this, [this](int r) {
        if (!refreshing_) form_.selectedCurrent = r;
    });
    connect(SelectedList, &QListWidget::itemPressed, this, [this] {
        form_.SelectedPressed();
        refresh();
    });
    connect(GrpList, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        form_.MemberClicked(GrpList->row(item), false);
        refresh();
    });
    connect(GrpList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        form_.MemberClicked(GrpList->row(item), true);
        refresh();
    });
    connect(MoveCom[0], &QPushButton::clicked, this, [this] {
        form_.AddCurrent();
        refresh();
    });
    connect(MoveCom[1], &QPushButton::clicked, this, [this] {
        form_.RemoveCurrent();
        refresh();
    });
    for (int i = 0; i < 2; ++i)
        connect(MOV3_Com[static_cast<size_t>(i)], &QPushButton::clicked, this, [this, i] {
            form_.MoveCurrent(i == 0 ? -1 : 1);
            refresh();
        });
    connect(SearchCom, &QPushButton::clicked, this, [this] {
        // The text is passed along directly, since no slot tells the form about edits in
        // FindCombo.
        form_.Search(FindCombo->currentText());
        refresh();
    });
    connect(EXE_COM[0], &QPushButton::clicked, this, [this] {
        // The name is read from the box once more, so Save works with what is on the screen.
        form_.groupText = GroupCombo->currentText();
        form_.Save();
        if (form_.closed) accept();
    });
    connect(EXE_COM[1], &QPushButton::clicked, this, [this] {
        form_.Cancel();
        reject();
    });
    connect(EXE_COM[2], &QPushButton::clicked, this, [this] {
        form_.ClearSelection();
        refresh();
    });
    // The history is stored under the object name, so setObjectName has to come before this call,
    // and the destructor has to pass the same name.
    FindModule::FindHistoryRestore(FindCombo, objectName());
    form_.findHistory.clear();
    // refresh empties FindCombo and refills it from form_.findHistory, so the restored entries
    // must be copied into the form before the first refresh or they would vanish from the box.
    for (int i = 0; i < FindCombo->count(); ++i) form_.findHistory.append(FindCombo->itemText(i));
    BaseModule::FormPlaceLoad(this, 0, 0);
    refresh();
}

// The child widgets are deleted by the base class destructor, after this body, so FindCombo can
// still be read here.
GroupDialog::~GroupDialog() {
    FindModule::FindHistoryStore(FindCombo, objectName());
    BaseModule::FormPlaceSave(this);
}

void GroupDialog::refresh() {
    // Stays set until the last line; an early return added in between would leave the guarded
    // slots deaf to the user.
    refreshing_ = true;
    setWindowTitle(form_.caption);
    GroupCombo->setEnabled(form_.groupEnabled);
    if (GroupCombo->count() != static_cast<int>(form_.groupItems.size())) {
        GroupCombo->clear();
        for (const GroupForm::Item& g : form_.groupItems) GroupCombo->addItem(g.text, g.data);
    }
    GroupCombo->setEditText(form_.groupText);
    if (MailerCombo->count() != static_cast<int>(form_.mailerItems.size())) {
        MailerCombo->clear();
        for (const GroupForm::Item& m : form_.mailerItems) MailerCombo->addItem(m.text, m.data);
    }
    MailerCombo->setCurrentIndex(form_.mailerIndex);
    for (size_t k = 1; k <= 2; ++k) HolderINFO[k]->setText(form_.holders[k].caption);
    for (size_t i = 0; i < 3; ++i) FindOpt[i]->setChecked(static_cast<int>(i) == form_.findField);
    // The clamp keeps the array index within 0 to 2: a findField of -1 would read entry 0, and 5
    // would read entry 2.
    SearchCom->setText(QString::fromUtf8(kGroupFindNames[std::clamp(form_.findField, 0, 2)]) + QStringLiteral("検索"));
    FindCombo->clear();
    FindCombo->addItems(form_.findHistory);
    if (UserList->count() != form_.userList.rowCount()) {
        UserList->clear();
        // Table rows count from 1 and list rows from 0, so table row 1 becomes list row 0.
        // userCurrent and checks use the list's numbering.
        for (int r = 1; r <= form_.userList.rowCount(); ++r) UserList->addItem(form_.userList.cell(r, 0));
    }
    // A list item shows a check box only once it has a check state, so newly added items get
    // theirs here too.
    for (int i = 0; i < UserList->count(); ++i)
        UserList->item(i)->setCheckState(form_.checks.value(i) ? Qt::Checked : Qt::Unchecked);
    UserList->setCurrentRow(form_.userCurrent);
    SelectedList->clear();
    for (int r = 1; r <= form_.selectedList.rowCount(); ++r) SelectedList->addItem(form_.selectedList.cell(r, 0));
    // Has to follow the refill, because clear drops the current row.
    SelectedList->setCurrentRow(form_.selectedCurrent);
    GrpList->clear();
    for (int r = 1; r <= form_.memberList.rowCount(); ++r) GrpList->addItem(form_.memberList.cell(r, 0));
    MemberFrame->setTitle(form_.memberCaption);
    MemberFrame->setVisible(form_.memberVisible);
    refreshing_ = false;
}

GroupFormLinks GroupDialogLinks(GroupFormLinks folders) {
    folders.notice = EntityDialogBoxes::Warn;
    folders.askYesNo = EntityDialogBoxes::AskYesNo;
    return folders;
}
