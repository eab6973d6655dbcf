// The life of a companion whose work is done in document windows (the
// composer's compose windows, the viewer's mail windows): the open windows in
// load order, one window for each record line of the main program, the tick
// that ends the program once no window is left, the main program's end order
// "Q", and "Quit" or the silent release of the slot at the end.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <vector>

class CompanionLink;

// One document window as the program's life sees it; the window reports its
// load and unload (DocumentWindows::windowLoaded, windowUnloaded).
class DocumentWindowPort {
public:
    virtual ~DocumentWindowPort() = default;

    // The set-up from the whole record line as it arrived (untrimmed); the
    // window reads the record from it itself.
    virtual void startCom(const QString& line) = 0;
    // The main program ordered the end: the window closes without asking
    // (the composer's keeps mail not yet handed over as a memo first).
    virtual void closeForQuit() = 0;
    // The program's own end: the window closes with its usual question, so it
    // may stay open.
    virtual void closeAsking() = 0;
};

class DocumentWindows : public QObject {
    Q_OBJECT
public:
    // The tick at which a program without windows ends.
    static constexpr int kTickMs = 250;
    // How long "Q" waits for the windows to go.
    static constexpr int kQuitWaitMs = 10000;

    // Makes one window (which reports its load) or none.
    using Factory = std::function<DocumentWindowPort*()>;

    DocumentWindows(CompanionLink& link, Factory factory, QObject* parent = nullptr);
    ~DocumentWindows() override;

    // The slot and "Active". False when the slot was refused: nothing more is
    // taken and no "Quit" goes (another instance holds the slot, or none).
    bool AnnounceActive();

    // Lines are taken until the end is ordered or done.
    bool takesLines() const { return !finished_ && !quitOrdered_; }

    // A record line: the record is read, "Ack" answers it, the sender's
    // domain becomes the default domain, a new window is set up from the
    // whole line, and the tick runs from then on.
    void openWindow(const QString& line);

    // The main program's "Q": every window closes for it, the end waits for
    // them (at most kQuitWaitMs) and lets the slot go without a word.
    void quit();

    // The program's own end: every window is asked to close; the end waits
    // for the last to go, then says "Quit".
    void end();

    void windowLoaded(DocumentWindowPort* window);
    void windowUnloaded(DocumentWindowPort* window);

    // The loaded windows, in load order.
    const std::vector<DocumentWindowPort*>& windows() const { return windows_; }
    int count() const { return int(windows_.size()); }
    bool quitOrdered() const { return quitOrdered_; }
    // The end has run: "Quit" went or the slot was let go.
    bool finished() const { return finished_; }
    bool tickActive() const { return tick_.isActive(); }

signals:
    // The end has run, with "Quit" unless the main program ordered it; the
    // program saves what it keeps and leaves.
    void ended();

private:
    void onTick();
    void finish();

    CompanionLink& link_;
    Factory factory_;
    std::vector<DocumentWindowPort*> windows_;
    QTimer tick_;
    bool quitOrdered_ = false;
    bool ending_ = false;
    bool finished_ = false;
};
