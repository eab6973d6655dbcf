/*
 * Keeps the single pointer to the main window's port, without owning it.
 */
#include "proxy/core/main_form_port.h"

namespace ProxyModule {

namespace {
MainFormPort* mainForm = nullptr;
}

void MainFormPortSet(MainFormPort* form) { mainForm = form; }
MainFormPort* MainForm() { return mainForm; }

}  // namespace ProxyModule
