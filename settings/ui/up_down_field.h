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
    // The position, written into the field too.
    void setValue(int value);
    // Told the new position after an arrow moved it.
    std::function<void(int)> moved;
    // The arrows step from the number typed in the field (the number dialogs'
    // fields), not from their own position (the slider's arrows).
    bool followsField = false;
    // One step of the arrows.
    void step(int by);

private:
    int minimum_, maximum_, position_;
    QToolButton* less_;
    QToolButton* more_;
};
