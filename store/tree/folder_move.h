// What the move of a folder (a user folder or a save-tree directory) came to.
#pragma once

namespace TreeModule {

// Only Moved changed anything.
enum class FolderMove {
    Moved,
    NotMovable,  // the source is no folder the user may move
    NoTarget,    // the target is missing or no folder of the source's kind
    IntoItself,  // the target is the source or lies below it
    MoveFailed,  // the directory could not be moved (a directory of the name
                 // already there is refused with its message)
};

}  // namespace TreeModule
