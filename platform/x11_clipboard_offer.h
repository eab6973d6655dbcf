// A text offered on the X clipboard from a connection of its own, which
// says when another program has taken it: typed pastes into another
// program then follow one another (each waits for its text to be fetched)
// instead of racing the next text onto the clipboard. The offer ends with
// the object; Qt's clipboard is not involved.
#pragma once

#include <QString>

#include <memory>

class X11ClipboardOffer {
public:
    // Connects to DISPLAY when it names one.
    X11ClipboardOffer();
    ~X11ClipboardOffer();
    X11ClipboardOffer(const X11ClipboardOffer&) = delete;
    X11ClipboardOffer& operator=(const X11ClipboardOffer&) = delete;

    // Makes the text the clipboard's (as UTF-8 text); false without a display.
    bool offer(const QString& text);
    // Answers the requests for the clipboard until one program has fetched
    // the text (its targets asked for alone do not count); false when none
    // did within the time or another program took the clipboard.
    bool waitTaken(int timeoutMs);
    // Answers the requests until another program takes the clipboard (a cut
    // there); false when none did within the time.
    bool waitLost(int timeoutMs);

    // Gives the clipboard up, so no paste waits on an offer nobody serves,
    // and touches a window of this program (a property of its own) so that
    // its toolkit learns the server's time and can take the clipboard next:
    // an owner's claim older than the last one is refused.
    void withdraw(quint64 ownWindow);

private:
    enum class Until { Taken, Lost };
    bool serve(Until until, int timeoutMs);

    struct Connection;
    std::unique_ptr<Connection> conn_;
};
