// The composer's compose windows as its shell makes them.
#pragma once

#include "composer/shell/composer_shell.h"

namespace ComposeWindows {

// The factory the program hands its shell: one shown compose window per
// "Send" record.
ComposeWindowFactory Factory();

}  // namespace ComposeWindows
