/*
 * Owns the one data form; Unload runs its Form_Unload before freeing it, and a second Unload does
 * nothing.
 */
#include "proxy/startup/shared_data.h"

#include "foundation/tables/item_form.h"

#include <memory>

namespace SharedData {

namespace {
std::unique_ptr<ItemForm> form;
}  // namespace

void Load() {
    form = std::make_unique<ItemForm>();
    form->Form_Load();
}

void Unload() {
    if (!form) return;
    form->Form_Unload();
    form.reset();
}

ItemForm* Form() { return form.get(); }

}  // namespace SharedData
