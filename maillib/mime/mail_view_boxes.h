// The views a mail is opened into (body, header summary, source), as the
// windowless display-file code sees them. The window layer implements it over
// its text widgets; a record without views builds the display files only.
#pragma once

#include <QString>

namespace MailEasyOutModule {

class MailViewBoxes {
public:
    virtual ~MailViewBoxes() = default;

    virtual bool bodyEnabled() const = 0;
    virtual void setBodyEnabled(bool on) = 0;
    virtual bool headerEnabled() const = 0;
    virtual void setHeaderEnabled(bool on) = 0;

    virtual void setHeaderText(const QString& text) = 0;
    // Empties the body, keeping its selection colour.
    virtual void clearBody() = 0;
    // Adds plain text at the end.
    virtual void insertBodyText(const QString& text) = 0;
    // Puts plain text before all the body holds (a line saying how it is shown).
    virtual void insertBodyTextFirst(const QString& text) = 0;
    virtual void setBodyRichText(const QString& text) = 0;
    virtual void moveBodyCaretToStart() = 0;

    virtual void setSourceText(const QString& text) = 0;
    virtual void setSourceEnabled(bool on) = 0;
    virtual void moveSourceCaretToStart() = 0;

    // Called once per part while a mail is parsed: the window layer may let
    // pending window events run here.
    virtual void partDone() {}
    // A fault while a mail was opened, with its description.
    virtual void showError(const QString& description) = 0;
};

}  // namespace MailEasyOutModule
