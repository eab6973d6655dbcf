#include "foundation/hook_registry.h"

#include <utility>
#include <vector>

namespace HookRegistry {

namespace {
// Filled while static objects are built, so it is built on first use.
std::vector<std::pair<const char*, InstalledTest>>& Hooks() {
    static std::vector<std::pair<const char*, InstalledTest>> hooks;
    return hooks;
}
}  // namespace

bool Add(const char* name, InstalledTest installed) {
    Hooks().emplace_back(name, installed);
    return true;
}

QStringList All() {
    QStringList names;
    for (const auto& [name, installed] : Hooks()) names << QLatin1String(name);
    names.sort();
    return names;
}

QStringList AtDefault() {
    QStringList names;
    for (const auto& [name, installed] : Hooks())
        if (!installed()) names << QLatin1String(name);
    names.sort();
    return names;
}

}  // namespace HookRegistry
