#include "foundation/files/file_notice_hook.h"

#include "foundation/hook_registry.h"

#include <QDebug>

#include <atomic>

namespace {
std::atomic<FileNoticeShower> g_shower{nullptr};
std::atomic<FileNoticeShower> g_teller{nullptr};
[[maybe_unused]] const bool fileNoticeHooks =
    HookRegistry::Add("InstallFileNoticeShower", [] { return g_shower.load() != nullptr; });
}  // namespace

void InstallFileNoticeShower(FileNoticeShower shower) { g_shower.store(shower); }

void ShowFileNotice(const QString& text) {
    if (const FileNoticeShower shower = g_shower.load()) shower(text);
}

void InstallFileFailureTeller(FileNoticeShower teller) { g_teller.store(teller); }

void TellFileFailure(const QString& text) {
    qWarning().noquote() << text;
    if (const FileNoticeShower teller = g_teller.load()) teller(text);
}
