#include "store/tree/tree_window.h"

#include "store/ports.h"

namespace TreeModule {

TreeWindow& Window() {
    static IdleTreeWindow idle;
    TreeWindow* window = InstalledStorePorts().window;
    return window ? *window : idle;
}

}  // namespace TreeModule
