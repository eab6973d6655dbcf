// Views that keep an opened mail's texts as plain strings, for the programs
// that read a mail without showing it in a window (the reply pane's source,
// the speech reader) and for a window that opens its mail on another thread
// and shows the texts once the open is done (the viewer).
#pragma once

#include "maillib/mime/mail_view_boxes.h"

#include <functional>

namespace MailEasyOutModule {

class MailTextBoxes : public MailViewBoxes {
public:
    QString body;
    QString header;
    QString source;
    // The body was given as rich text.
    bool bodyRich = false;
    // Told of a fault while the mail is opened; none: the fault is not shown.
    std::function<void(const QString& description)> onError;

    bool bodyEnabled() const override { return true; }
    void setBodyEnabled(bool) override {}
    bool headerEnabled() const override { return true; }
    void setHeaderEnabled(bool) override {}
    void setHeaderText(const QString& text) override { header = text; }
    void clearBody() override {
        body.clear();
        bodyRich = false;
    }
    void insertBodyText(const QString& text) override { body += text; }
    void insertBodyTextFirst(const QString& text) override { body.prepend(text); }
    void setBodyRichText(const QString& text) override {
        body = text;
        bodyRich = true;
    }
    void moveBodyCaretToStart() override {}
    void setSourceText(const QString& text) override { source = text; }
    void setSourceEnabled(bool) override {}
    void moveSourceCaretToStart() override {}
    void showError(const QString& description) override {
        if (onError) onError(description);
    }
};

}  // namespace MailEasyOutModule
