// The viewer program's hidden start window: it takes the main program's lines
// on slot 1, opens one mail window for every "Mail" record, keeps the state
// the mail windows share, and ends the program a tick after its last window
// has closed, or at once on the main program's "Q" (the life of its windows
// is the companions' DocumentWindows).
#pragma once

#include "viewer/shell/mail_form_port.h"
#include "viewer/shell/viewer_state.h"

#include <QObject>

#include <functional>
#include <vector>

class CompanionLink;
class HyoujiMainForm;

// Makes one mail window; the window reports its load and unload
// (windowLoaded, windowUnloaded).
using MailFormFactory = std::function<MailFormPort*(HyoujiMainForm& main)>;

class HyoujiMainForm : public QObject {
    Q_OBJECT
public:
    // The tick at which a program without mail windows ends.
    static constexpr int kTickMs = DocumentWindows::kTickMs;

    HyoujiMainForm(CompanionLink& link, MailFormFactory factory, QObject* parent = nullptr);
    ~HyoujiMainForm() override;

    // The start: tables, settings, the slot and "Active". False when the slot
    // was refused (finished is emitted; no "Quit" goes for a slot another
    // viewer holds).
    bool Load();

    // Handles one line from the main program (as the link delivers it).
    void handleLine(const QString& line);
    // Opens one mail window for a "Mail" record line; always 0.
    int MailChk(const QString& line);

    void windowLoaded(MailFormPort* window) { windows_.windowLoaded(window); }
    void windowUnloaded(MailFormPort* window) { windows_.windowUnloaded(window); }
    int MailWindowCount() const { return windows_.count(); }
    bool QuitOrdered() const { return windows_.quitOrdered(); }

    // The end: every mail window unloads, "Quit" goes unless "Q" ordered the
    // end, and the settings are written.
    void Unload() { windows_.end(); }

    // A line to the main program, not waited for.
    void sendToMain(const QString& line);

    ViewerState& state() { return state_; }
    const ViewerState& state() const { return state_; }
    bool timerActive() const { return windows_.tickActive(); }
    // The loaded mail windows, in load order.
    std::vector<MailFormPort*> windows() const;

signals:
    // The end has run; the program may leave its event loop.
    void finished();

private:
    void saveSettings();

    CompanionLink& link_;
    MailFormFactory factory_;
    ViewerState state_;
    DocumentWindows windows_;
};
