// Handing a written mail to a running PostPet mail client instead of the
// station's send box: PostPet's window is found by its title, the family is
// asked, and the mail goes in through PostPet's own new-mail window as typed
// keys (its menu, the clipboard's paste into each field), as the station
// always handed mail to PostPet. The composer then writes no file and tells
// the main program nothing. The window system, the question, the clipboard
// and the keyboard come in as links, so the rules are tested without them.
#pragma once

#include "platform/x11_keys.h"

#include <QList>
#include <QString>

#include <functional>

namespace PostPetHandOver {

// The start of the PostPet client's window title.
inline const QString kWindowTitle = QStringLiteral("PostPet");

// The keys of a SendKeys text: "%" Alt, "^" Ctrl, "+" Shift for the next key
// or the keys of a "( )" group; "{TAB}", "{TAB 2}", "{END}"; a letter is its
// key (without Shift). Unknown braces give nothing.
QList<X11Keys::Stroke> Keys(const QString& sendKeys);

struct Mail {
    QString to;       // the To box's bare address
    QString subject;
    QString body;     // the editor's plain text
};

struct Links {
    // The PostPet client's window, 0 when none.
    std::function<quint64()> findWindow;
    // MsgYesNo: 6 yes, 7 no (defaultButton 1 yes).
    std::function<int(const QString& text, int defaultButton)> ask;
    // Brings the window to the front with the focus; false when it did not come.
    std::function<bool(quint64 window)> focusWindow;
    // Waits (a bounded time) until another window than this one is in front:
    // PostPet's new mail.
    std::function<void(quint64 window)> waitOtherFront;
    // Offers a text on the clipboard for one paste, and waits until a
    // program has fetched it.
    std::function<bool(const QString& text)> offer;
    std::function<bool()> waitTaken;
    // Waits (a bounded time) until a cut there has taken the clipboard.
    std::function<bool()> waitCut;
    // Leaves the text on the family's clipboard.
    std::function<void(const QString& text)> clipboardSet;
    // Types the keys; false when none could be typed.
    std::function<bool(const QList<X11Keys::Stroke>& keys)> type;
};

inline const QString kAskHandOver =
    QStringLiteral("ポストペットが動作中です。\r\nポストペットにメールを転送しますか？");
// What the clipboard keeps afterwards.
inline const QString kHandedOver = QStringLiteral("転送完了だよ～ん");

// True when the mail went to PostPet: its window was found and the family
// said yes. False when there is none, the answer was no, or PostPet's window
// would not take the focus: the mail then goes to the send box as usual.
bool HandOver(const Mail& mail, const Links& links);

}  // namespace PostPetHandOver
