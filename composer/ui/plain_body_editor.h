// The body editor where the browser engine cannot run (the program runs as
// root and the engine refuses to start without its sandbox): a plain text box
// that takes the documents the window gives it as their text, and gives its
// text back. Mail written here is plain text.
#pragma once

#include "composer/window/body_editor_port.h"

#include <QPlainTextEdit>

namespace ComposeWindowUi {

class PlainBodyEditor : public QPlainTextEdit, public ComposeWindow::BodyEditorPort {
    Q_OBJECT
public:
    explicit PlainBodyEditor(QWidget* parent = nullptr);

    // The text as a document of one DIV a line, as new documents are made.
    QString documentHtml() const override;
    // The document's text, read without loading anything it refers to.
    void setDocument(const QString& html, const QString& baseFolder) override;
    QString plainText() const override;
    void pasteText(const QString& text) override;
    void insertAbove(const QString& text) override;
    void setHtmlCommandsEnabled(bool) override {}
    void setUseDivOnCarriageReturn(bool) override {}
    bool edited() const override;
    void focus() override { setFocus(); }
    void allowPicture(const QString&) override {}
    // Undo, redo and the clipboard; every markup command is off.
    void controlExec(int number, const QString& input = QString()) override;
    ComposeWindow::CommandStatus controlStatus(int number) const override;
    QString controlValue(int) const override { return {}; }
    void setBrowseMode(bool on) override { setReadOnly(on); }
    void setBodyAttribute(const QString&, const QString&) override {}

signals:
    // A right click, at a global position: the window's own menu.
    void contextMenuWanted(const QPoint& globalPos);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool ownWrite_ = false;
    bool edited_ = false;
};

// The text of an HTML document as the plain editor shows it: one line a
// block, an empty line's lone blank gone, pictures and other objects left out.
QString HtmlDocumentText(const QString& html);

}  // namespace ComposeWindowUi
