/*
 * Holds the program's one StoreHooks, empty until InstallStoreHooks replaces it whole.
 */
#include "store/marks/store_hooks.h"

namespace {
StoreHooks& Hooks() {
    static StoreHooks hooks;
    return hooks;
}
}  // namespace

void InstallStoreHooks(StoreHooks hooks) { Hooks() = std::move(hooks); }
const StoreHooks& InstalledStoreHooks() { return Hooks(); }
