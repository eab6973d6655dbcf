#include "foundation/files/file_notice_hook.h"

#include "foundation/hook_registry.h"

#include <atomic>

namespace {
std::atomic<FileNoticeShower> g_shower{nullptr};
[[maybe_unused]] const bool fileNoticeHooks =
    HookRegistry::Add("InstallFileNoticeShower", [] { return g_shower.load() != nullptr; });
}  // namespace

void InstallFileNoticeShower(FileNoticeShower shower) { g_shower.store(shower); }

void ShowFileNotice(const QString& text) {
    if (const FileNoticeShower shower = g_shower.load()) shower(text);
}
