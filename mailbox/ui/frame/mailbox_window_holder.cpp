/*
 * Owns the window from Load to Unload and routes calls to its form, or to the idle object while
 * there is none. A second Load or Unload does nothing, and a new Load after an Unload makes a
 * fresh window from hooks_. Calls for accounts go straight to the window's entityCommands and are
 * dropped without one.
 */
#include "mailbox/ui/frame/mailbox_window_holder.h"

#include "foundation/ui/window_routines.h"
#include "mailbox/ui/frame/tree_form_window.h"

MailboxWindowHolder::MailboxWindowHolder(TreeFormHooks hooks) : hooks_(std::move(hooks)) {}

MailboxWindowHolder::~MailboxWindowHolder() { Unload(); }

TreeWindow& MailboxWindowHolder::target() const {
    if (window_) return window_->form();
    return idle_;
}

void MailboxWindowHolder::Load(int programState) {
    if (window_) return;
    window_ = std::make_unique<TreeFormWindow>(hooks_);
    window_->form().Load(programState);
    // The mail library's refresh reaches the window as an F5.
    AllDEF::MailboxWindowSet(window_.get());
}

void MailboxWindowHolder::Unload() {
    if (!window_) return;
    // The mail library loses its pointer first, so no refresh can reach a window being ended.
    AllDEF::MailboxWindowSet(nullptr);
    window_->form().Unload();
    window_.reset();
}

void MailboxWindowHolder::AcountNodeRemove(const QString& acountId) {
    if (window_) window_->entityCommands().AcountNodeRemove(acountId);
}

void MailboxWindowHolder::AcountRowReflect(int row, const QStringList& cells) {
    if (window_) window_->entityCommands().AcountRowReflect(row, cells);
}

quint64 MailboxWindowHolder::Show(int value) {
    if (!window_) return 0;
    if (value == 1) {
        // The list the window shows is filled before it shows.
        window_->form().ShownListFill();
        window_->showNormal();
        window_->raise();
        window_->activateWindow();
        return window_->windowHandle();
    }
    window_->hide();
    return 0;
}
