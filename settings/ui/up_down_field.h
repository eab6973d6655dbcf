// A number field with arrows: the text box holds whatever is typed, the
// arrows step the number within their range. The dialogs read the text.
#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

class UpDownField : public QWidget {
    Q_OBJECT
public:
    UpDownField(int minimum, int maximum, QWidget* parent = nullptr);

    QLineEdit* text() const { return text_; }
    void setValue(int value);
    // One step of the arrows: the typed number plus delta, kept in range.
    void step(int delta);

private:
    QLineEdit* text_;
    int minimum_;
    int maximum_;
};
