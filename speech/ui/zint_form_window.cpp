/*
 * Lays out the reader's controls at fixed places and keeps them in step with ZintForm, which holds
 * the values. A user's action goes to the form as a click or change with an index; the form's
 * changed signal brings refresh(), which sets the controls again from the form's fields. Closing
 * runs the form's unload once and then tells unloaded.
 */
#include "speech/ui/zint_form_window.h"

#include "companion/popup_routines.h"
#include "foundation/ui/form_place.h"
#include "speech/reader/zint_form.h"
#include "speech/speech_texts.h"
#include "speech/ui/window_texts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

// The label and the scroll bars end at 471 (96 + 375, 296 + 175); a margin of 8 makes 479.
constexpr int kWidth = 479;
// Light yellow, the reader's own colour.
const QColor kBackground(0xFF, 0xFF, 0xC0);

QScrollBar* scrollBar(QWidget* parent, int maximum, const QRect& place) {
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setRange(0, maximum);
    // A click beside the handle moves one step, as the arrows do, not Qt's default page of 10.
    bar->setPageStep(1);
    bar->setGeometry(place);
    return bar;
}

// The sentence as the label shows it: its blanks were dropped, so a run of
// Latin letters is one long word that would run off the label; a break is
// allowed after every character.
QString wrappable(const QString& sentence) {
    QString out;
    // Two units out for each one in: "abc" takes 6. The added U+200B has no width, so the sentence
    // looks unchanged.
    out.reserve(sentence.size() * 2);
    for (const QChar c : sentence) {
        out += c;
        out += QChar(0x200B);
    }
    return out;
}

}  // namespace

ZintFormWindow::ZintFormWindow(ZintForm& form, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      form_(form) {
    using namespace SpeechWindowTexts;
    setObjectName(QStringLiteral("ZintForm"));
    setWindowTitle(SpeechTexts::kTag);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);

    const QString commands[] = {kTake, kStart, kStop, kEnd};
    // The form numbers its commands in another order than the window shows them: the top button,
    // 取り込み, sends 2, then 開始 0, 停止 1 and 終了 3.
    const int indexOf[] = {2, 0, 1, 3};
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(commands[i], this);
        button->setGeometry(8, 8 + i * 34, 80, 30);
        const int index = indexOf[i];
        connect(button, &QPushButton::clicked, this, [this, index] { form_.Command1Click(index); });
    }
    detail_ = new QCheckBox(kDetail, this);
    // The fifth place of the button column: 8 + 4 * 34 = 144, and with its height of 22 it ends at
    // 166, just inside kFoldedHeight (168). It must stay visible there, or a folded window could
    // not be unfolded.
    detail_->setGeometry(8, 8 + 4 * 34, 84, 22);
    // clicked comes from the user's action and not from setChecked(), so refresh() can set the box
    // without calling the form back. The same holds for the radio buttons and the other check
    // boxes.
    connect(detail_, &QCheckBox::clicked, this, [this](bool on) { form_.Check2Click(on); });

    label1_ = new QLabel(this);
    label1_->setGeometry(96, 8, 375, 153);
    label1_->setWordWrap(true);
    label1_->setTextFormat(Qt::PlainText);
    label1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label1_->setAutoFillBackground(true);
    QPalette white = label1_->palette();
    white.setColor(QPalette::Window, Qt::white);
    label1_->setPalette(white);

    auto* voiceFrame = new QGroupBox(kVoiceFrame, this);
    // Starts below the folded height of 168, so folding hides it without a call to hide(); it ends
    // at 268, inside kFullHeight.
    voiceFrame->setGeometry(8, 170, 110, 98);
    for (int i = 0; i < 4; ++i) {
        voices_[i] = new QRadioButton(kVoices[i], voiceFrame);
        voices_[i]->setGeometry(8, 18 + i * 19, 96, 19);
        connect(voices_[i], &QRadioButton::clicked, this, [this, i] { form_.Option1Click(i); });
    }
    auto* otherFrame = new QGroupBox(kOtherFrame, this);
    otherFrame->setGeometry(124, 170, 96, 98);
    for (int i = 0; i < 3; ++i) {
        checks_[i] = new QCheckBox(kChecks[i], otherFrame);
        checks_[i]->setGeometry(8, 18 + i * 24, 84, 22);
        connect(checks_[i], &QCheckBox::clicked, this, [this, i](bool on) { form_.Check1Click(i, on); });
    }

    label3_ = new QLabel(SpeechTexts::kNoPosition, this);
    label3_->setGeometry(228, 176, 64, 20);
    // The 10 is only a start value; refresh() takes the maximum from the form.
    position_ = scrollBar(this, 10, QRect(296, 176, 175, 18));
    connect(position_, &QScrollBar::valueChanged, this, [this](int value) { form_.HScroll2Change(value); });
    const int maxima[] = {9, 9, 4};
    for (int i = 0; i < 3; ++i) {
        auto* name = new QLabel(kScrolls[i], this);
        name->setGeometry(228, 204 + i * 24, 64, 20);
        scrolls_[i] = scrollBar(this, maxima[i], QRect(296, 204 + i * 24, 175, 18));
        connect(scrolls_[i], &QScrollBar::valueChanged, this, [this, i](int value) { form_.HScroll1Change(i, value); });
    }

    connect(&form_, &ZintForm::changed, this, &ZintFormWindow::refresh);
    connect(&form_, &ZintForm::unloadRequested, this, &QWidget::close);
    // Last, because it touches the controls made above.
    refresh();
}

void ZintFormWindow::placeMinimised() {
    BaseModule::FormPlaceLoad(this, 0, 0);
    showMinimized();
}

void ZintFormWindow::showRegistered() {
    setWindowTitle(PopUpModule::CaptionWithVersion(SpeechTexts::kTag));
}

void ZintFormWindow::refresh() {
    label1_->setText(wrappable(form_.Label1));
    label3_->setText(form_.Label3);
    {
        // Unlike clicked, valueChanged also comes from setValue(); unblocked, each refresh would
        // reach the form as if the user had moved the bar.
        const QSignalBlocker quiet(position_);
        // The maximum goes before the value, which Qt cuts to the range: with an old maximum of
        // 10, a value of 15 out of 20 would end as 10.
        position_->setMaximum(form_.HScroll2.maximum);
        position_->setValue(form_.HScroll2.value);
        position_->setEnabled(form_.HScroll2.enabled);
    }
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker quiet(scrolls_[i]);
        scrolls_[i]->setValue(form_.HScroll1[i]);
        checks_[i]->setChecked(form_.Check1[i]);
    }
    for (int i = 0; i < 4; ++i) voices_[i]->setChecked(form_.Option1 == i);
    detail_->setChecked(form_.Check2);
    setFixedSize(kWidth, form_.Check2 ? kFullHeight : kFoldedHeight);
}

void ZintFormWindow::closeEvent(QCloseEvent* event) {
    if (!unloaded_) {
        // Set before unload(), so that a close() arriving while it runs does not unload a second
        // time.
        unloaded_ = true;
        // The main program hears "Quit" first, then the settings and the
        // place are kept.
        form_.unload();
        BaseModule::FormPlaceSave(this);
        emit unloaded();
    }
    event->accept();
}
