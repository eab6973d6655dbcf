#include "mailbox/ui/frame/mailbox_window_holder.h"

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
}

void MailboxWindowHolder::Unload() {
    if (!window_) return;
    window_->form().Unload();
    window_.reset();
}

quint64 MailboxWindowHolder::Show(int value) {
    if (!window_) return 0;
    if (value == 1) {
        window_->showNormal();
        window_->raise();
        window_->activateWindow();
        return window_->windowHandle();
    }
    window_->hide();
    return 0;
}
