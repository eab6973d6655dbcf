/*
 * Holds the one link to the mailbox window and falls back to a link that does nothing, so callers
 * of Link() never need a null test.
 */
#include "entities/accounts/acount_tree_link.h"

#include "foundation/hook_registry.h"

namespace {

class IdleAcountTreeLink final : public AcountTreeLink {
public:
    void AcountNodeRemove(const QString&) override {}
    void AcountRowReflect(int, const QStringList&) override {}
};

IdleAcountTreeLink idleAcountTreeLink;
AcountTreeLink* installedAcountTreeLink = nullptr;

// The constant exists for its initialiser, which registers the check at program start.
[[maybe_unused]] const bool acountTreeLinkHook =
    HookRegistry::Add("AcountTree::SetLink", [] { return installedAcountTreeLink != nullptr; });

}  // namespace

namespace AcountTree {

AcountTreeLink& Link() { return installedAcountTreeLink ? *installedAcountTreeLink : idleAcountTreeLink; }

void SetLink(AcountTreeLink* link) { installedAcountTreeLink = link; }

}  // namespace AcountTree
