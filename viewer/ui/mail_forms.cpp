/*
 * Makes mail windows behind the shell's port interface.
 */
#include "viewer/ui/mail_forms.h"

#include "viewer/ui/mail_form_window.h"

namespace MailForms {

MailFormFactory Factory(QWidget* startWindow) {
    // The raw startWindow pointer must outlive this factory.
    return [startWindow](HyoujiMainForm& main) -> MailFormPort* { return new MailFormWindow(main, startWindow); };
}

}  // namespace MailForms
