// The paste: the face on the clipboard, the window under the target brought
// to the front, Ctrl+V typed, and the clipboard given back once the other
// program has taken the face from it.
#pragma once

#include "face/paste/x11_paste.h"

#include <QString>

#include <functional>

class QWidget;

class FacePaste {
public:
    FacePaste();

    // Whether the display lets the target reach other programs.
    bool available() const { return x11_.available(); }

    // restore: keeps the clipboard's text, puts face on it, and puts the
    // kept text back after the paste (without restore the face is expected
    // on the clipboard already and stays). False when there was no window
    // to paste into or no display to reach it; the face then stays on the
    // clipboard.
    bool FacePasteExe(bool restore, const QString& face, QWidget* target);

    // How long the other program may take to ask for the clipboard.
    void setTakeTimeout(int ms) { takeTimeoutMs_ = ms; }

private:
    X11Paste x11_;
    int takeTimeoutMs_ = 3000;
};
