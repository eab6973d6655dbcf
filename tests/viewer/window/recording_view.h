// A mail window's view that records what the rules ask of it, over plain
// text holders, for the windowless tests of MailForm.
#pragma once

#include "maillib/mime/mail_view_boxes.h"
#include "viewer/window/mail_form_view.h"

#include <QHash>
#include <QList>
#include <QStringList>

namespace viewertest {

// Stands in for the window's boxes with plain strings. Writes to the header, body and source
// overwrite or extend the matching string, while calls that only enable a box or move a caret
// leave no trace, so both enabled queries answer true even after a call that disables.
class RecordingBoxes : public MailEasyOutModule::MailViewBoxes {
public:
    bool bodyEnabled() const override { return true; }
    void setBodyEnabled(bool) override {}
    bool headerEnabled() const override { return true; }
    void setHeaderEnabled(bool) override {}
    void setHeaderText(const QString& text) override { header = text; }
    // Drops the piece lengths along with the text, so pieces describes only what was inserted
    // since the last clear.
    void clearBody() override {
        body.clear();
        pieces.clear();
    }
    void insertBodyText(const QString& text) override {
        body += text;
        // Only this method adds to pieces. Their sum equals the body's length as long as neither
        // insertBodyTextFirst nor setBodyRichText has changed the body since the last clear.
        pieces << text.size();
    }
    void insertBodyTextFirst(const QString& text) override { body.prepend(text); }
    void setBodyRichText(const QString& text) override { body = text; }
    void moveBodyCaretToStart() override {}
    void setSourceText(const QString& text) override { source = text; }
    void setSourceEnabled(bool) override {}
    void moveSourceCaretToStart() override {}
    void showError(const QString& description) override { errors << description; }

    QString header, body, source;
    // The lengths of the texts the body was given, one by one.
    QList<qsizetype> pieces;
    QStringList errors;
};

// Answers the form's questions from fields a test sets beforehand (selection, shift, chosen) and
// keeps what the form does in fields the test reads afterwards. Text written through boxes() comes
// back through headerText() and bodyText(), since both read the same boxes_.
class RecordingView : public MailFormView {
public:
    // The view keeps ownership; the pointer is good only while the view lives.
    MailEasyOutModule::MailViewBoxes* boxes() override { return &boxes_; }
    void unloadSelf() override { unloaded = true; }
    void setCaption(const QString& text) override { caption = text; }
    void setBusy(bool) override {}
    void toFront() override {}
    void notice(const QString& text) override { notices << text; }
    // An empty htmlShown stands for the text view. partFolder keeps the folder of the last HTML
    // view.
    void showTextView() override { htmlShown.clear(); }
    void showHtmlView(const QString& htmlFile, const QString& folder) override {
        htmlShown = htmlFile;
        partFolder = folder;
    }
    void setChgCaption(const QString& text) override { chgCaption = text; }
    void headerPaneSet(bool shown) override { headerPane = shown; }
    void buttonPressedSet(const QString& key, bool pressed) override { pressed_[key] = pressed; }
    void buttonEnabledSet(const QString& key, bool enabled) override { enabled_[key] = enabled; }
    void TextSizeChg() override { ++layouts; }
    QString headerText() const override { return boxes_.header; }
    QString bodyText() const override { return boxes_.body; }
    QString bodySelection() const override { return selection; }
    bool shiftPressed() override { return shift; }
    QString saveDialog(const QString& folder, const QString& name) override {
        // Folder and suggested name are joined by a bar: "/tmp" and "a.eml" are recorded as
        // "/tmp|a.eml". The answer is chosen, which is empty until a test sets it.
        dialogs << folder + QLatin1Char('|') + name;
        return chosen;
    }
    void openInBrowser(const QUrl& url) override { browsed << url.toString(); }
    void printText(const QString& title, const QString& body) override { printed << title + body; }

    bool pressed(const QString& key) const { return pressed_.value(key); }
    // A button nobody has set counts as enabled, whereas pressed() gives false for an unknown key.
    bool enabled(const QString& key) const { return enabled_.value(key, true); }

    RecordingBoxes boxes_;
    bool unloaded = false;
    QString caption, htmlShown, partFolder, chgCaption, selection, chosen;
    bool headerPane = false;
    bool shift = false;
    int layouts = 0;
    QStringList notices, dialogs, browsed, printed;

private:
    QHash<QString, bool> pressed_;
    QHash<QString, bool> enabled_;
};

}  // namespace viewertest
