// A text laid out in lines no wider than a width: broken between words where
// it can and inside a word where it must (a long path has no blank), each
// line break of the text kept, at most so many pixels tall (a text that
// does not fit ends with a line "…").
#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <QTextLayout>

#include <memory>

class QPainter;

class WrappedText {
public:
    WrappedText(const QString& text, const QFont& font, int width, int maxHeight, Qt::Alignment alignment);
    ~WrappedText();
    WrappedText(const WrappedText&) = delete;
    WrappedText& operator=(const WrappedText&) = delete;

    // width wide (the lines aligned in it), as tall as the lines shown.
    QSize size() const { return size_; }
    bool cut() const { return cut_; }
    void draw(QPainter& painter, const QPoint& topLeft) const;

private:
    std::unique_ptr<QTextLayout> layout_;
    int shownLines_ = 0;
    bool cut_ = false;
    QSize size_;
};
