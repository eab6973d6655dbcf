/*
 * Lets the user pick one character or special entry from a grid of clickable labels, as a modal
 * dialog that is reused between calls. select() records the index and highlights its label; pick()
 * preselects an entry, runs the dialog and returns the chosen one. Both buttons just hide the
 * window, so the flag set_ tells a confirmed pick from a cancelled one.
 */
#include "settings/ui/html_chk_data_form.h"

#include "foundation/ui/form_place.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

using namespace HtmlPrefModule;

namespace {

// A label that reports its clicks.
class PickerEntryLabel : public QLabel {
public:
    PickerEntryLabel(const QString& text, std::function<void()> clicked, QWidget* parent)
        : QLabel(text, parent), clicked_(std::move(clicked)) {
        // Without this a label would not paint its Window colour, and the highlight from select()
        // would have no background.
        setAutoFillBackground(true);
        setAlignment(Qt::AlignCenter);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) clicked_();
    }

private:
    std::function<void()> clicked_;
};

}  // namespace

HtmlChkDataForm::HtmlChkDataForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("HtmlChkDataForm"));
    setWindowTitle(kPickerCaption);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto* cells = new QGridLayout;
    cells->setSpacing(2);
    auto* inFrame = new QHBoxLayout;
    auto* special = new QGridLayout;
    for (int i = 0; i < kPickerEntries; ++i) {
        const HtmlPickerEntry entry = HtmlPickerEntryAt(i);
        auto* label = new PickerEntryLabel(entry.caption, [this, i] { select(i); }, frame);
        label->setToolTip(entry.description);
        entries[size_t(i)] = label;
        if (i < kPickerAlphabet) {
            label->setFixedSize(22, 22);
            // Ten cells to a line: entry 23 goes to row 2, column 3.
            cells->addWidget(label, i / 10, i % 10);
        } else if (i < kPickerAlphabet + 3) {
            inFrame->addWidget(label);
        } else {
            // The label was created as a child of the frame, but this entry belongs below it. With
            // 50 cells and three entries in the frame, entry 53 is the first here, at row 0,
            // column 0, and entry 57 comes to row 1, column 1.
            label->setParent(this);
            special->addWidget(label, (i - kPickerAlphabet - 3) / 3, (i - kPickerAlphabet - 3) % 3);
        }
    }
    // The cells and the first three special entries inside the frame, the
    // other six below it.
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addLayout(cells);
    frameLayout->addLayout(inFrame);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(special);
    auto* buttons = new QHBoxLayout;
    ExeCom[0] = new QPushButton(kPickerSet, this);
    ExeCom[1] = new QPushButton(kPickerCancel, this);
    buttons->addStretch();
    buttons->addWidget(ExeCom[0]);
    buttons->addWidget(ExeCom[1]);
    layout->addLayout(buttons);
    // Hiding a dialog ends its exec() loop, so set_ must be raised first for pick() to see it.
    connect(ExeCom[0], &QPushButton::clicked, this, [this] {
        set_ = true;
        hide();
    });
    connect(ExeCom[1], &QPushButton::clicked, this, &QDialog::hide);
    BaseModule::FormPlaceLoad(this, 0, 0);
}

HtmlChkDataForm::~HtmlChkDataForm() { BaseModule::FormPlaceSave(this); }

void HtmlChkDataForm::select(int index) {
    selected_ = index;
    for (int i = 0; i < kPickerEntries; ++i) {
        // Each label starts again from its parent's palette, which removes the old highlight
        // without having to remember which entry had it.
        QPalette colours = entries[size_t(i)]->parentWidget()->palette();
        if (i == selected_) {
            colours.setColor(QPalette::Window, QColor(0, 128, 128));
            colours.setColor(QPalette::WindowText, Qt::white);
        }
        entries[size_t(i)]->setPalette(colours);
    }
}

// A character that is not among the entries gives a negative index and leaves the earlier
// selection standing. set_ is cleared before each run, so a confirmation from the last use cannot
// count again. The result is empty after a cancel, and also when the user confirms with nothing
// selected, selected_ still being -1.
HtmlPickerEntry HtmlChkDataForm::pick(const QString& current) {
    const int index = HtmlPickerIndexOf(current);
    if (index >= 0) select(index);
    set_ = false;
    exec();
    if (!set_ || selected_ < 0) return {};
    return HtmlPickerEntryAt(selected_);
}
