/*
 * Edits an HTML-conversion definition in three groups of character slots, four switches and a
 * count. load() parses a definition string into slots_ and the controls, and build() turns them
 * back into a string. Slot contents live in slots_, while the switches and the count live in their
 * widgets alone until build() reads them. Clicks on a slot go through slotChecked() or
 * openPicker(), which change slots_ and repaint. The result leaves through the global
 * FormPrefResult, which start() empties and the confirm button fills.
 */
#include "settings/ui/form_pref.h"

#include "foundation/ui/form_place.h"
#include "maillib/companions/record_senders.h"
#include "settings/ui/html_chk_data_form.h"
#include "settings/windows/settings_windows.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace HtmlPrefModule;

QString FormPrefResult;

namespace {

// A slot's label: clicking it opens the picker.
class PrefSlotLabel : public QLabel {
public:
    PrefSlotLabel(std::function<void()> clicked, QWidget* parent) : QLabel(parent), clicked_(std::move(clicked)) {
        setMinimumWidth(20);
    }

protected:
    // The handler runs on the press of the left button, not on release; other buttons are ignored.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) clicked_();
    }

private:
    std::function<void()> clicked_;
};

const QColor kCheckedRed(255, 0, 0);
const QColor kPickingWhite(255, 255, 255);

// TAB and the blanks show as themselves; a label needs something visible.
QString PrefVisibleMark(const QString& mark) {
    // Used for display alone: a tab is drawn as "⇥" while slot.mark keeps the real tab, which the
    // picker and build() need.
    if (mark == QLatin1String("\t")) return QStringLiteral("⇥");
    if (mark == QLatin1String(" ")) return QStringLiteral("␣");
    if (mark == QStringLiteral("　")) return QStringLiteral("空");
    return mark;
}

}  // namespace

// exec() blocks until the dialog ends, and by then the global holds either the built definition
// or, after a reject, an empty string.
QString FormPref::Edit(const QString& definition, const QString& mailFile, QWidget* parent) {
    FormPref form(parent);
    form.start(definition, mailFile);
    form.exec();
    return FormPrefResult;
}

FormPref::FormPref(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormPref"));
    setWindowTitle(kFormCaption);
    auto* layout = new QVBoxLayout(this);
    // Line starts at the top, the link-table starts in the middle, line ends
    // at the bottom.
    for (int g : {0, 2, 1}) {
        layout->addWidget(new QLabel(kGroupCaptions[size_t(g)], this));
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(2);
        for (int i = 0; i < kSlotCounts[size_t(g)]; ++i) {
            auto* check = new QCheckBox(this);
            auto* label = new PrefSlotLabel([this, g, i] { openPicker(g, i); }, this);
            // clicked, unlike toggled, does not fire for setChecked. That keeps showSlot from
            // entering slotChecked, which could open the picker while a definition is being
            // loaded.
            connect(check, &QCheckBox::clicked, this, [this, g, i] { slotChecked(g, i); });
            auto* cell = new QHBoxLayout;
            cell->setSpacing(2);
            cell->addWidget(check);
            cell->addWidget(label);
            cell->addStretch();
            // Five slots to a line: slot 7 lands in row 1, column 2.
            grid->addLayout(cell, i / 5, i % 5);
            // The groups are laid out in the order 0, 2, 1 but stored under their own number, so
            // checks[g][i], labels[g][i] and slots_[g][i] describe the same slot.
            checks[size_t(g)].push_back(check);
            labels[size_t(g)].push_back(label);
        }
        layout->addLayout(grid);
    }
    CheckFS = new QCheckBox(kSwitchCaptions[0], this);
    CheckCR = new QCheckBox(kSwitchCaptions[1], this);
    CheckURL = new QCheckBox(kSwitchCaptions[2], this);
    CheckChar = new QCheckBox(kSwitchCaptions[3], this);
    TextChar = new QLineEdit(this);
    TextChar->setMaximumWidth(50);
    TextChar->setAlignment(Qt::AlignRight);
    layout->addWidget(CheckFS);
    layout->addWidget(CheckCR);
    layout->addWidget(CheckURL);
    auto* charRow = new QHBoxLayout;
    charRow->addWidget(CheckChar);
    charRow->addWidget(TextChar);
    charRow->addWidget(new QLabel(kCountCaption, this));
    charRow->addStretch();
    layout->addLayout(charRow);
    CommandPreset = new QPushButton(kPreset, this);
    Mail_Com = new QPushButton(kMail, this);
    Exe_Com = new QPushButton(kConfirm, this);
    Exit_Com = new QPushButton(kCancel, this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CommandPreset);
    buttons->addWidget(Mail_Com);
    buttons->addStretch();
    buttons->addWidget(Exe_Com);
    buttons->addWidget(Exit_Com);
    layout->addLayout(buttons);
    // An empty definition makes load() show the default. It replaces the controls' contents but
    // not FormPrefResult, so a cancel afterwards still returns nothing.
    connect(CommandPreset, &QPushButton::clicked, this, [this] { load(QString()); });
    connect(Mail_Com, &QPushButton::clicked, this, [this] { MailModule::StoredMailViewReq(mailFile_); });
    connect(Exe_Com, &QPushButton::clicked, this, [this] {
        // Stored before accept() ends the modal loop, because Edit reads the global as soon as
        // exec() returns.
        FormPrefResult = build();
        accept();
    });
    connect(Exit_Com, &QPushButton::clicked, this, &QDialog::reject);
    // Hooked to the signal and not to the button, so Esc and the closer registered below empty the
    // result too.
    connect(this, &QDialog::rejected, this, [] { FormPrefResult.clear(); });

    picker = new HtmlChkDataForm(this);
    BaseModule::FormPlaceLoad(this, 0, 0);
    SettingsWindows::FormPrefLoaded = -1;
    // The closer is held outside this dialog; the QPointer turns null when the dialog is
    // destroyed, and a late call then does nothing.
    QPointer<FormPref> self(this);
    SettingsWindows::SetFormPrefCloser([self] {
        if (self) self->reject();
    });
}

// Undoes what the constructor registered: the loaded flag goes back to 0 and the closer is
// replaced by an empty function.
FormPref::~FormPref() {
    BaseModule::FormPlaceSave(this);
    SettingsWindows::FormPrefLoaded = 0;
    SettingsWindows::SetFormPrefCloser({});
}

void FormPref::start(const QString& definition, const QString& mailFile) {
    FormPrefResult.clear();
    mailFile_ = mailFile;
    Mail_Com->setEnabled(!mailFile.isEmpty());
    load(definition);
}

// Replaces slots_ group by group before showing the slots. Each loaded group must hold at least
// kSlotCounts[g] entries, as they are indexed without a check. The switch order 0 to 3 is CheckFS,
// CheckCR, CheckURL, CheckChar and has to match build().
void FormPref::load(const QString& definition) {
    const HtmlPrefState state = HtmlPrefLoad(definition);
    for (int g = 0; g < 3; ++g) {
        slots_[size_t(g)] = state.groups[size_t(g)];
        for (int i = 0; i < kSlotCounts[size_t(g)]; ++i) showSlot(g, i, slots_[size_t(g)][size_t(i)]);
    }
    CheckFS->setChecked(state.switches[0]);
    CheckCR->setChecked(state.switches[1]);
    CheckURL->setChecked(state.switches[2]);
    CheckChar->setChecked(state.switches[3]);
    TextChar->setText(state.count);
}

QString FormPref::build() const {
    HtmlPrefState state;
    state.groups = slots_;
    state.switches = {CheckFS->isChecked(), CheckCR->isChecked(), CheckURL->isChecked(), CheckChar->isChecked()};
    state.count = TextChar->text();
    return HtmlPrefBuild(state);
}

// Writes one slot to its widgets and leaves slots_ alone. Emptiness is judged by the code, not by
// the mark; an empty slot shows kEmptyMark with its own tip.
void FormPref::showSlot(int group, int index, const HtmlPrefSlot& slot) {
    QCheckBox* check = checks[size_t(group)][size_t(index)];
    QLabel* label = labels[size_t(group)][size_t(index)];
    const bool empty = slot.code.isEmpty();
    label->setText(empty ? kEmptyMark : PrefVisibleMark(slot.mark));
    label->setToolTip(empty ? kEmptyTip : slot.description);
    check->setToolTip(empty ? QString() : slot.description);
    check->setChecked(slot.checked);
    paintLabel(group, index, slot.checked ? kCheckedRed : palette().color(QPalette::WindowText));
}

// Starts from the label's present palette and changes the text colour alone, leaving its other
// colours as they are.
void FormPref::paintLabel(int group, int index, const QColor& colour) {
    QLabel* label = labels[size_t(group)][size_t(index)];
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
}

// Takes the state from the check box, which Qt has already flipped. Ticking a slot that has no
// character yet leads straight to the picker.
void FormPref::slotChecked(int group, int index) {
    HtmlPrefSlot& slot = slots_[size_t(group)][size_t(index)];
    slot.checked = checks[size_t(group)][size_t(index)]->isChecked();
    paintLabel(group, index, slot.checked ? kCheckedRed : palette().color(QPalette::WindowText));
    if (slot.checked && slot.code.isEmpty()) openPicker(group, index);
}

void FormPref::openPicker(int group, int index) {
    HtmlPrefSlot& slot = slots_[size_t(group)][size_t(index)];
    // Remembered because the label is painted white while the picker is open, and its colour
    // depends on whether the slot is checked.
    const QColor before = labels[size_t(group)][size_t(index)]->palette().color(QPalette::WindowText);
    paintLabel(group, index, kPickingWhite);
    const HtmlPickerEntry picked = picker->pick(slot.code.isEmpty() ? kEmptyMark : slot.mark);
    paintLabel(group, index, before);
    // An empty code means nothing was set: the slot keeps its character and its check. A pick, by
    // contrast, also checks the slot, so choosing a character by clicking the label switches it
    // on.
    if (picked.code.isEmpty()) return;
    slot.code = picked.code;
    slot.mark = picked.mark;
    slot.description = picked.description;
    slot.checked = true;
    showSlot(group, index, slot);
}
