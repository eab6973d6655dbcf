// The viewer program's hidden start window: it takes the main program's lines
// on slot 1, opens one mail window for every "Mail" record, keeps the state
// the mail windows share, and ends the program a tick after its last window
// has closed, or at once on the main program's "Q".
#pragma once

#include "viewer/shell/mail_form_port.h"
#include "viewer/shell/viewer_state.h"

#include <QObject>
#include <QTimer>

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
    static constexpr int kTickMs = 250;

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

    void windowLoaded(MailFormPort* window);
    void windowUnloaded(MailFormPort* window);

    // The end: every mail window unloads, "Quit" goes unless "Q" ordered the
    // end, and the settings are written.
    void Unload();

    // A line to the main program, not waited for.
    void sendToMain(const QString& line);

    ViewerState& state() { return state_; }
    const ViewerState& state() const { return state_; }
    bool timerActive() const { return timer_.isActive(); }
    // The loaded mail windows, in load order.
    const std::vector<MailFormPort*>& windows() const { return windows_; }

signals:
    // The end has run; the program may leave its event loop.
    void finished();

private:
    void tick();

    CompanionLink& link_;
    MailFormFactory factory_;
    ViewerState state_;
    std::vector<MailFormPort*> windows_;
    QTimer timer_;
};
