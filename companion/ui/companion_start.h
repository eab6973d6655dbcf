// The start every companion program with windows makes, in this order: the
// platform (offscreen when there is no display), the application, the data
// folder, the boxes that tell a file not written, a second start (which only
// wakes the running instance), the link on
// the program's slot with its refusal notice, and the pictures of the shared
// lists for the programs that draw them. The program's main then builds its
// own windows on the link.
#pragma once

#include "companion/companion_link.h"
#include "foundation/tables/image_list.h"

#include <QApplication>

#include <functional>
#include <optional>

class CompanionStart {
public:
    // What a program needs besides the link.
    enum Need : unsigned {
        // A web view needs contexts shared from before the application exists.
        kWebViews = 1,
        // The pictures of attachments and tool bars, in the shared lists.
        kPictures = 2,
    };

    // program: the name said when it chooses the offscreen platform. ready
    // is asked once no other instance runs and before the slot is touched:
    // false ends the program at once, without a word.
    CompanionStart(int& argc, char** argv, const char* program, int slot, unsigned needs = 0,
                   const std::function<bool()>& ready = {});
    ~CompanionStart();
    CompanionStart(const CompanionStart&) = delete;
    CompanionStart& operator=(const CompanionStart&) = delete;

    // False when the program ends here, with exitCode().
    bool proceed() const { return link_.has_value(); }
    int exitCode() const { return exitCode_; }
    // Message boxes answer themselves: nothing is shown.
    bool silent() const { return silent_; }
    QApplication& app() { return *app_; }
    CompanionLink& link() { return *link_; }

    // The program ends a tick after the sender's signal rather than with its
    // last window.
    template <typename Sender, typename Signal>
    void endOn(const Sender* sender, Signal signal) {
        QApplication::setQuitOnLastWindowClosed(false);
        QObject::connect(sender, signal, &*app_, &QCoreApplication::quit, Qt::QueuedConnection);
    }

    // What the program does when its display goes away once it runs; by
    // default what the main program's end order "Q" does. The program ends a
    // tick later, as it does then.
    void setDisplayLossEnd(std::function<void()> end) { displayLossEnd_ = std::move(end); }

    // The event loop. With the pictures, the closed windows go (and a web
    // view's pages with them) before the lists are withdrawn and before the
    // application goes.
    int run();

private:
    void withdrawPictures();
    bool endForLostDisplay();

    std::optional<QApplication> app_;
    int exitCode_ = 0;
    bool silent_ = false;
    bool pictures_ = false;
    ImageList mailLarge_;
    ImageList mailSmall_;
    ImageList tree_;
    std::optional<CompanionLink> link_;
    std::function<void()> displayLossEnd_;
    bool running_ = false;
};
