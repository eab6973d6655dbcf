// The companion's side of the channel, which every companion program links:
// it holds the program's slot, announces the program to the main program and
// hands the program the whole lines that the main program sends it.
#pragma once

#include "platform/kivo_map.h"

#include <QChar>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class CompanionLink : public QObject {
    Q_OBJECT
public:
    // The channel folder is opened (made when missing) by every program, so
    // a companion started before the main program still gets its slot.
    explicit CompanionLink(int slot, QObject* parent = nullptr);
    ~CompanionLink() override;
    CompanionLink(const CompanionLink&) = delete;
    CompanionLink& operator=(const CompanionLink&) = delete;

    int slot() const { return slot_; }

    // True when a live program holds the slot: this start is a second one.
    static bool OtherInstanceRunning(int slot);
    // A second start: only the "Active" line goes, sent as the slot; nothing
    // is registered.
    static void AnnounceActiveOnly(int slot);
    // The start of a companion program: when another instance holds the
    // slot, only announces and gives true (the program then ends).
    static bool SecondStart(int slot);

    // What the user is told when the slot cannot be taken (the main program
    // does not run, or the channel folder is refused); a window program shows
    // a plain message box. Without a notice the text goes to standard error.
    void setRefusalNotice(std::function<void(const QString& text)> notice) { notice_ = std::move(notice); }

    // Whether the program of the slot makes the channel itself (the emoticon
    // picker and the pet switcher). The others join the channel of a running
    // main program.
    static bool MakesChannel(int slot);
    // Registers only while the main program holds its slot.
    void setJoinsRunningMain(bool joins) { joinsMain_ = joins; }

    // Takes the slot and sends "Active". False when the slot was refused:
    // the notice was given and nothing was sent.
    bool AnnounceActive();
    // "Quit" with the slot, then the slot is let go.
    void AnnounceQuit();
    // Lets the slot go without a word (the main program ordered the end).
    void release();

    bool registered() const { return registered_; }

    // "Ack" to the main program.
    void ack();
    // Any line to the main program.
    bool sendToMain(const QString& line);

    // The letter a line is dispatched on: its first character after blanks
    // at both ends are trimmed, upper-cased when foldCase; a null character
    // for an empty line.
    static QChar Selector(const QString& line, bool foldCase);

    // The main program's end order ("Q", after any lines held), handed over
    // at once whatever loop runs: the display went, and the program never
    // returns into the loops below.
    void endNow();

    // The main program's end order came inside a dialog's loop and waits,
    // with the lines after it, for the program's main loop.
    bool endHeld() const { return !held_.isEmpty(); }

    // What the window layer does when the main program orders the end while
    // a dialog or a menu runs its own event loop: asks every such dialog and
    // menu to close. Without it the link only waits for them.
    static void SetDialogCloser(std::function<void()> closer);

    // Whether the program's main loop runs. A program's start sets false
    // until its main loop begins: a dialog the start opens runs a loop of its
    // own then, and an end order inside it is held as in any dialog.
    static void SetMainLoopRuns(bool runs);

signals:
    // A whole line from the main program (lines of other senders are dropped;
    // the pieces of a long line come as one line).
    void lineArrived(const QString& line);

private:
    void onKeyDown(int keyCode);
    void deliverHeld();
    void refuse(const QString& text);

    int slot_;
    bool registered_ = false;
    bool joinsMain_ = false;
    KivoMapWindow window_;
    std::function<void(const QString&)> notice_;
    // The end ordered inside a dialog's loop, and every line after it: they
    // are handed over once the program is back in its main loop, since the
    // end deletes windows whose dialogs still run on the stack.
    QStringList held_;
    QTimer settle_;
    int settleTries_ = 0;
};
