#include "composer/ui/compose_windows.h"

namespace ComposeWindows {

ComposeWindowFactory Factory() {
    // No compose window yet: the record is answered and nothing opens, so the
    // program ends at its next tick.
    return [](ComposerShell&) -> ComposeWindowPort* { return nullptr; };
}

}  // namespace ComposeWindows
