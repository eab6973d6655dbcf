/*
 * Keeps a companion running while its document windows are open and ends it once. Record lines
 * make windows through the factory, and the windows report their load and unload back, which
 * maintains the shared list. The end is reached by the main program's order or by the list running
 * empty; both paths meet in finish(), which lets the slot go and emits ended().
 */
#include "companion/document_windows.h"

#include "companion/companion_link.h"
#include "foundation/channel/companion_record.h"
#include "foundation/channel/qor_module.h"
#include "foundation/text/mail_address.h"
#include "platform/event_wait.h"

#include <algorithm>

namespace {

bool holds(const std::vector<DocumentWindowPort*>& windows, DocumentWindowPort* window) {
    return std::find(windows.begin(), windows.end(), window) != windows.end();
}

}  // namespace

DocumentWindows::DocumentWindows(CompanionLink& link, Factory factory, QObject* parent)
    : QObject(parent), link_(link), factory_(std::move(factory)) {
    tick_.setInterval(kTickMs);
    connect(&tick_, &QTimer::timeout, this, &DocumentWindows::onTick);
}

DocumentWindows::~DocumentWindows() = default;

bool DocumentWindows::AnnounceActive() {
    if (link_.AnnounceActive()) return true;
    // Marks the end as done, so later calls of quit() and finish() do nothing and ended() is not
    // emitted.
    finished_ = true;
    return false;
}

void DocumentWindows::openWindow(const QString& line) {
    CompanionRecord record;
    QOR_Module::CompanionRecordRead(line, record, -1);
    link_.ack();
    AllDEF::DefaultDomain = AllDEF::AddressDomainGet(record.SenderAddress, -1);
    if (factory_)
        if (DocumentWindowPort* window = factory_()) window->startCom(line);
    // Runs even when the factory gave no window; with none open, the next tick then ends the
    // program.
    tick_.start();
}

void DocumentWindows::quit() {
    if (finished_ || quitOrdered_) return;
    // Set before the windows close, so that windowUnloaded() leaves finish() to this function,
    // which calls it even when the wait runs out.
    quitOrdered_ = true;
    tick_.stop();
    // A window's close may close another: each still open is asked once.
    const std::vector<DocumentWindowPort*> open = windows_;
    for (DocumentWindowPort* window : open)
        if (holds(windows_, window)) window->closeForQuit();
    EventWait::until([this] { return windows_.empty(); }, kQuitWaitMs);
    finish();
}

void DocumentWindows::onTick() {
    if (windows_.empty() && !ending_) end();
}

void DocumentWindows::end() {
    tick_.stop();
    // Stays set when a window declines to close: the tick does not ask again, and the unload of
    // the last window finishes the end.
    ending_ = true;
    const std::vector<DocumentWindowPort*> open = windows_;
    for (DocumentWindowPort* window : open)
        if (holds(windows_, window)) window->closeAsking();
    // A window whose user declined to close keeps the program waiting.
    if (windows_.empty()) finish();
}

void DocumentWindows::windowLoaded(DocumentWindowPort* window) {
    if (!holds(windows_, window)) windows_.push_back(window);
}

void DocumentWindows::windowUnloaded(DocumentWindowPort* window) {
    windows_.erase(std::remove(windows_.begin(), windows_.end(), window), windows_.end());
    if (ending_ && !quitOrdered_ && windows_.empty()) finish();
}

void DocumentWindows::finish() {
    if (finished_) return;
    finished_ = true;
    tick_.stop();
    // After an end order the main program gets no "Quit"; otherwise AnnounceQuit() sends it and
    // then releases the slot.
    if (quitOrdered_)
        link_.release();
    else
        link_.AnnounceQuit();
    emit ended();
}
