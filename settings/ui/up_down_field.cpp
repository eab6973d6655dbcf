/*
 * Steps a number within a fixed range by two arrows, with or without a text field beside them.
 * Both arrows end in step(), which picks the starting number, clamps the result, writes it to the
 * field and tells the moved handler. setValue() sets and writes a number from code without telling
 * the handler.
 */
#include "settings/ui/up_down_field.h"

#include "foundation/channel/qor_module.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

// start is stored unclamped and not written to the field, so it should lie within the range;
// setValue() shows a first number.
UpDownField::UpDownField(int minimum, int maximum, int start, bool horizontal, bool withField, QWidget* parent)
    : QWidget(parent), minimum_(minimum), maximum_(maximum), position_(start) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    less_ = new QToolButton(this);
    more_ = new QToolButton(this);
    less_->setArrowType(horizontal ? Qt::LeftArrow : Qt::DownArrow);
    more_->setArrowType(horizontal ? Qt::RightArrow : Qt::UpArrow);
    less_->setAutoRepeat(true);
    more_->setAutoRepeat(true);
    if (horizontal) {
        row->addWidget(less_);
        row->addWidget(more_);
    } else {
        auto* arrows = new QVBoxLayout;
        arrows->setSpacing(0);
        arrows->addWidget(more_);
        arrows->addWidget(less_);
        less_->setFixedHeight(11);
        more_->setFixedHeight(11);
        row->addLayout(arrows);
    }
    if (withField) {
        field = new QLineEdit(this);
        field->setMaximumWidth(56);
        row->addWidget(field);
    }
    connect(less_, &QToolButton::clicked, this, [this] { step(-1); });
    connect(more_, &QToolButton::clicked, this, [this] { step(1); });
}

// Out-of-range numbers go to the nearer end. minimum_ must not exceed maximum_, as std::clamp
// requires.
void UpDownField::setPosition(int position) { position_ = std::clamp(position, minimum_, maximum_); }

void UpDownField::setValue(int value) {
    setPosition(value);
    if (field) field->setText(QString::number(position_));
}

void UpDownField::step(int by) {
    // Typed text may lie outside the range: with 0 to 10 and 12 typed, the lower arrow gives 11,
    // which is clamped to 10.
    if (followsField && field) position_ = QOR_Module::LeadingNumber(field->text().trimmed());
    setPosition(position_ + by);
    if (field) field->setText(QString::number(position_));
    // Called last, when field and position agree, and also when the step was stopped at an end and
    // changed nothing.
    if (moved) moved(position_);
}
