// The composer program's shell: it takes the main program's lines on slot 2,
// opens one compose window for each "Send" record, and ends the program a
// tick after its last window has closed, or at once on the main program's
// "Q" (the life of its windows is the companions' DocumentWindows). It also
// holds the services the compose windows call: handing a written mail to the
// main program and asking for the emoticon picker.
#pragma once

#include "companion/document_windows.h"
#include "composer/shell/compose_window_port.h"
#include "composer/shell/composer_state.h"
#include "foundation/channel/companion_record.h"

#include <QObject>

#include <functional>

class CompanionLink;
class ComposerShell;

// Makes and shows one compose window for the shell; the window reports its
// load and unload to the shell (windowLoaded, windowUnloaded).
using ComposeWindowFactory = std::function<ComposeWindowPort*(ComposerShell& shell)>;

class ComposerShell : public QObject {
    Q_OBJECT
public:
    // The tick at which a shell without windows ends.
    static constexpr int kTickMs = DocumentWindows::kTickMs;

    ComposerShell(CompanionLink& link, ComposeWindowFactory factory, QObject* parent = nullptr);
    ~ComposerShell() override;

    // The start: mail folders, settings, the slot and "Active". False when the
    // slot was refused; the shell has then run its end (finished is emitted).
    bool start();

    // The windows report here.
    void windowLoaded(ComposeWindowPort* window) { windows_.windowLoaded(window); }
    void windowUnloaded(ComposeWindowPort* window) { windows_.windowUnloaded(window); }
    int ComposeWindowCount() const { return windows_.count(); }
    // The main program sent "Q": the windows close without asking whether
    // unsent mail may be dropped, and no "Quit" nor settings are written.
    bool QuitOrdered() const { return windows_.quitOrdered(); }
    // The shell has ended: the dialogs unload for real instead of hiding.
    bool ShellClosing() const { return windows_.finished(); }

    ComposerState& state() { return state_; }
    const ComposerState& state() const { return state_; }

    // Hands a written mail to the main program: "SendMail" (the record's
    // kind), its box and the path in BodyText. With a MessageIdText the
    // BodyText is first written to that file of the box. Returns the failure
    // with its cause when that write failed (nothing is handed over), else "".
    [[nodiscard]] QString NotifyMailWritten(int ownSlot, const CompanionRecord& record);
    // Asks the main program for the emoticon picker.
    void FaceExecReq(int ownSlot);

    // The recipient picker reloads its lists on the main program's "A" line.
    void setReFleshHook(std::function<void()> hook) { reFlesh_ = std::move(hook); }

    // Handles one line from the main program (as the link delivers it).
    void handleLine(const QString& line);

    // The shell's own end: windows are asked to close; ends once none is left.
    void end() { windows_.end(); }

signals:
    // The shell has ended; the program may leave its event loop.
    void finished();

private:
    void saveSettings();

    ComposeWindowFactory factory_;
    ComposerState state_;
    DocumentWindows windows_;
    std::function<void()> reFlesh_;
};
