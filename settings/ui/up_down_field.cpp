#include "settings/ui/up_down_field.h"

#include "foundation/channel/qor_module.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

UpDownField::UpDownField(int minimum, int maximum, QWidget* parent)
    : QWidget(parent), text_(new QLineEdit(this)), minimum_(minimum), maximum_(maximum) {
    text_->setAlignment(Qt::AlignRight);
    text_->setMaxLength(6);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    for (int delta : {1, -1}) {
        auto* arrow = new QToolButton(this);
        arrow->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
        arrow->setAutoRepeat(true);
        arrow->setFixedSize(16, 11);
        connect(arrow, &QToolButton::clicked, this, [this, delta] { step(delta); });
        arrows->addWidget(arrow);
    }
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(text_, 1);
    layout->addLayout(arrows);
}

void UpDownField::setValue(int value) { text_->setText(QString::number(value)); }

void UpDownField::step(int delta) {
    const int typed = QOR_Module::LeadingNumber(text_->text().trimmed());
    setValue(qBound(minimum_, typed + delta, maximum_));
}
