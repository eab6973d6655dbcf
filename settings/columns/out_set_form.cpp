/*
 * Shows the modeless column chooser and ties its controls to the rule object. The openers share
 * one form through a file-level pointer and start it in a kind; the form then builds a row for
 * each of the rules' columns, hands the clicks to rules_ and redraws from what rules_ holds. The
 * visibility text, the column list, redraw, beep and refusal box reach the rules as functions
 * given at construction. An open form can therefore change its kind but not its links, which
 * decides when it has to be replaced.
 */
#include "settings/columns/out_set_form.h"

#include "foundation/controls/msg_box_options.h"
#include "foundation/tables/table.h"
#include "foundation/tables/table_registry.h"
#include "foundation/tables/table_store.h"
#include "foundation/ui/form_place.h"
#include "foundation/ui/msg_out_module.h"
#include "foundation/ui/window_routines.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The list of a kind's columns: the shared table, or the list the mailbox
// window has in use for the mail lists.
const Table* StationListOf(int kind) {
    switch (kind) {
    case 0:
    case 9: return TableList(MailBoxes::kAcounts);
    case 1:
    case 10: return TableList(MailBoxes::kUsers);
    case 2:
    case 11: return TableList(MailBoxes::kMailers);
    case 3: return TableList(MailBoxes::kReceive);
    case 16: return TableList(MailBoxes::kSpam);
    case 17: return TableList(MailBoxes::kAddressBook);
    default: {
        // Not an error path: a kind without a table of its own counts as a mail list, and its
        // columns are those of the list shown at the time of the call. Null when there is no
        // source.
        MailListColumnSource* source = MailListColumnSourceGet();
        return source ? source->shownMailList() : nullptr;
    }
    }
}

// Turns null by itself once WA_DeleteOnClose has destroyed the form, so the next opener makes a
// new one.
QPointer<OutSetForm> openOutSetForm;
// The open chooser redraws a list of its own rather than the main list.
bool openOnOwnList = false;

// One chooser at a time: one open on the other kind of list goes first.
void showChooser(int kind, bool ownList, const std::function<OutSetLinks()>& links) {
    // close() only schedules the deletion, so the pointer would still be set afterwards; without
    // nulling it by hand the next test would start the closing form again.
    if (openOutSetForm && openOnOwnList != ownList) {
        openOutSetForm->close();
        openOutSetForm = nullptr;
    }
    if (!openOutSetForm) {
        openOutSetForm = new OutSetForm(links());
        openOutSetForm->setAttribute(Qt::WA_DeleteOnClose);
        openOnOwnList = ownList;
    }
    // Runs for a new and a reused form alike; a reused one keeps the links it was made with.
    AllDEF::StartComExec(openOutSetForm, kind);
}

}  // namespace

OutSetLinks OutSetForm::StationLinks() {
    OutSetLinks links;
    // The source is asked for at each call instead of being captured, so the links hold no pointer
    // that could outlive it. Without one the text reads as empty and setting it does nothing.
    links.text = [](int kind) {
        MailListColumnSource* source = MailListColumnSourceGet();
        return source ? source->visibilityText(kind) : QString();
    };
    links.setText = [](int kind, const QString& text) {
        if (MailListColumnSource* source = MailListColumnSourceGet()) source->setVisibilityText(kind, text);
    };
    links.list = &StationListOf;
    links.redraw = [](int kind) {
        LVBaseModule::MailListColumnSet(kind, 1);
        AllDEF::RefreshKeySend();
    };
    links.beep = [] { QApplication::beep(); };
    links.refuse = [](const QString& text) { MsgOutModule::MsgOk(text, MsgIcon::kCaution, 0, MsgMode::kModal); };
    return links;
}

void OutSetForm::Open(int kind) { showChooser(kind, false, &OutSetForm::StationLinks); }

void OutSetForm::Open(int kind, std::function<void(int kind)> redraw) {
    // A chooser already open on its own list is started again with the new redraw.
    if (openOutSetForm && openOnOwnList) {
        openOutSetForm->close();
        openOutSetForm = nullptr;
    }
    // Capturing redraw by reference works because showChooser calls this before it returns. A new
    // form is made on this path in every case, since a form on either kind of list has been closed
    // by then, so the new redraw is always taken over.
    showChooser(kind, true, [&redraw] {
        OutSetLinks links = StationLinks();
        links.redraw = std::move(redraw);
        return links;
    });
}

OutSetForm::OutSetForm(OutSetLinks links, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      rules_(std::move(links)) {
    setObjectName(QStringLiteral("OutSetForm"));
    setWindowTitle(OutSetTexts::kCaption);
    auto* outer = new QVBoxLayout(this);
    TitleLabel = new QLabel(this);
    outer->addWidget(TitleLabel);
    auto* heads = new QHBoxLayout;
    heads->addWidget(new QLabel(OutSetTexts::kKeyHead, this));
    heads->addWidget(new QLabel(OutSetTexts::kShownHead, this));
    heads->addWidget(new QLabel(OutSetTexts::kItemsHead, this), 1);
    outer->addLayout(heads);
    scroll_ = new QScrollArea(this);
    scroll_->setWidgetResizable(true);
    outer->addWidget(scroll_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Exe_Com = new QPushButton(OutSetTexts::kExe, this);
    END_Com = new QPushButton(OutSetTexts::kCancel, this);
    buttons->addWidget(Exe_Com);
    buttons->addWidget(END_Com);
    outer->addLayout(buttons);
    // Openers start the chooser in a kind through this hidden button, its
    // "tag" the kind (StartComExec).
    Start_Com = new QPushButton(this);
    Start_Com->setObjectName(QStringLiteral("Start_Com"));
    Start_Com->hide();
    connect(Start_Com, &QPushButton::clicked, this, [this] { start(Start_Com->property("tag").toInt()); });
    // The rules decide about closing: if they don't report closed after a click, the form stays
    // open.
    connect(Exe_Com, &QPushButton::clicked, this, [this] {
        rules_.ExeClick();
        closeIfDone();
    });
    connect(END_Com, &QPushButton::clicked, this, [this] {
        rules_.CancelClick();
        closeIfDone();
    });
    BaseModule::FormPlaceLoad(this, 0, 0);
}

// Reached by the title bar's close button too, because showChooser sets WA_DeleteOnClose.
OutSetForm::~OutSetForm() { BaseModule::FormPlaceSave(this); }

// The rules go first, so a refused kind closes the form before a row is built. Otherwise
// buildRows() has to come before refresh(), which indexes the widgets and the rules' rows
// together. After false the form is on its way to deletion if WA_DeleteOnClose is set.
bool OutSetForm::start(int kind) {
    if (!rules_.Start(kind)) {
        close();
        return false;
    }
    TitleLabel->setText(rules_.title());
    buildRows();
    refresh();
    showNormal();
    AllDEF::WindowFrontSet(this);
    return true;
}

// Makes a new panel at each start, as another kind may have another number of columns. The two
// vectors are emptied because their old pointers die with the former panel.
void OutSetForm::buildRows() {
    ContPic = new QWidget;
    auto* grid = new QGridLayout(ContPic);
    auto* options = new QButtonGroup(ContPic);
    OutOpt.clear();
    OutChk.clear();
    // i is the rules' row number, counted from 1, while rows() and the grid count from 0: for i =
    // 3 the caption is rows()[2], the widgets sit in grid row 2 and a click reports 3.
    for (int i = 1; i <= int(rules_.rows().size()); ++i) {
        auto* option = new QRadioButton(ContPic);
        auto* check = new QCheckBox(rules_.rows()[size_t(i - 1)].caption, ContPic);
        options->addButton(option, i);
        grid->addWidget(option, i - 1, 0);
        grid->addWidget(check, i - 1, 1);
        connect(check, &QCheckBox::clicked, this, [this, i](bool checked) {
            if (refreshing_) return;
            rules_.CheckClick(i, checked);
            // The box has already toggled itself; this puts it back to what the rules hold, should
            // they not have taken the click.
            refresh();
        });
        connect(option, &QRadioButton::clicked, this, [this, i] {
            if (refreshing_) return;
            rules_.OptionClick(i);
            refresh();
        });
        OutOpt.push_back(option);
        OutChk.push_back(check);
    }
    // The empty row below the last one takes the spare height, so a short list stays together at
    // the top.
    grid->setRowStretch(int(rules_.rows().size()), 1);
    grid->setColumnStretch(1, 1);
    scroll_->setWidget(ContPic);  // the former panel goes with it
}

void OutSetForm::refresh() {
    // While this is set the click handlers return at once, so states written here can't reach the
    // rules as if the user had clicked.
    refreshing_ = true;
    for (size_t i = 0; i < OutChk.size(); ++i) {
        const OutSet::Row& row = rules_.rows()[i];
        OutChk[i]->setChecked(row.checked);
        // A shown column's caption is blue.
        OutChk[i]->setStyleSheet(row.checked ? QStringLiteral("color: #0000ff") : QStringLiteral("color: #000000"));
        OutOpt[i]->setEnabled(row.optionEnabled);
        // keyRow() counts from 1, so index 2 is checked when it gives 3. Unchecking the checked
        // button of an exclusive group has no effect; the old key goes off when the new one is
        // checked.
        OutOpt[i]->setChecked(int(i) + 1 == rules_.keyRow());
    }
    refreshing_ = false;
}

void OutSetForm::closeIfDone() {
    if (rules_.closed()) close();
}
