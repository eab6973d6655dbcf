// What the viewer's start window needs of one mail window: it opens it with
// the received "Mail" line and unloads it at the end. The window itself lives
// in the viewer's window library.
#pragma once

#include <QString>

class MailFormPort {
public:
    virtual ~MailFormPort() = default;

    // The whole received line goes into the hidden start button, which is
    // pressed: the window opens and shows the mail (or closes itself when the
    // mail file is missing).
    virtual void startCom(const QString& mailLine) = 0;
    // The program ends: the window unloads without asking.
    virtual void unload() = 0;
};
