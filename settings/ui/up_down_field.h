// A text field with a pair of arrows that step a position within a range and
// write it into the field, as the dialogs' up-down controls do. The field
// itself takes any text.
#pragma once

#include <QLineEdit>
#include <QToolButton>
#include <QWidget>

#include <functional>

class UpDownField : public QWidget {
    Q_OBJECT
public:
    // horizontal: arrows left and right (the slider's), else up and down.
    UpDownField(int minimum, int maximum, int start, bool horizontal, bool withField, QWidget* parent = nullptr);

    QLineEdit* field = nullptr;  // null without a field
    int position() const { return position_; }
    void setPosition(int position);
    // Told the new position after an arrow moved it.
    std::function<void(int)> moved;

private:
    void step(int by);
    int minimum_, maximum_, position_;
    QToolButton* less_;
    QToolButton* more_;
};
