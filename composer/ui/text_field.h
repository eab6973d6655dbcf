// The compose window's text boxes as the clipboard commands see them: a line
// box, a multi-line box or an editable combo box.
#pragma once

#include "composer/window/compose_links.h"

#include <QPointer>
#include <QWidget>

namespace ComposeWindowUi {

class WidgetTextField : public ComposeWindow::TextFieldPort {
public:
    explicit WidgetTextField(QWidget* box) : box_(box) {}
    QString text() const override;
    QString selectedText() const override;
    void replaceSelection(const QString& text) override;
    void setText(const QString& text) override;
    void focus() override;

private:
    QPointer<QWidget> box_;
};

}  // namespace ComposeWindowUi
