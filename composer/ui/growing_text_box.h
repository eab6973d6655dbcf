// The To, Cc and subject boxes of the compose window: one paragraph that
// wraps at the box's width and grows a line at a time with its text, up to
// four lines more than its one (further text scrolls). Enter is no new
// line: the box reports it, and the window moves the focus on; a pasted line
// break becomes a blank.
#pragma once

#include <QPlainTextEdit>

namespace ComposeWindowUi {

class GrowingTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    // The lines the box grows to at the most.
    static constexpr int kMostLines = 5;

    explicit GrowingTextBox(QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    // The text, the caret at its end.
    void setText(const QString& text);
    // The lines the text takes at the box's width, and those shown.
    int textLines() const;
    int shownLines() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void returnPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitHeight();
    int shown_ = 1;
};

}  // namespace ComposeWindowUi
