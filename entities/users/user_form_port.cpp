/*
 * Keeps one replaceable pointer behind UserForms(): null falls back to a static port that opens no
 * dialog and answers 0; an installed port is not owned and must outlive its use.
 */
#include "entities/users/user_form_port.h"

#include "foundation/hook_registry.h"

namespace {

UserFormPort& StandInUserForms() {
    static UserFormPort port;
    return port;
}

UserFormPort* installedUserForms = nullptr;
[[maybe_unused]] const bool userFormsRegistered =
    HookRegistry::Add("InstallUserForms", [] { return installedUserForms != nullptr; });

}  // namespace

int UserFormPort::UserFormOpen(int, int, const QString&, const QString&) { return 0; }

UserFormPort& UserForms() { return installedUserForms != nullptr ? *installedUserForms : StandInUserForms(); }

void InstallUserForms(UserFormPort* port) { installedUserForms = port; }
