/*
 * Walks down from the base one name at a time, reusing a child with that Tag and otherwise calling
 * CreateUserFolder. New rows are only marked changed, so saving them is left to the caller.
 */
#include "store/tree/user_folder_path.h"

#include "store/tree/folder_tree.h"
#include "store/tree/user_folders.h"

namespace TreeModule {

QString UserFolderPathKey(FolderTree& tree, const QString& baseKey, const QStringList& names) {
    int current = tree.indexOfKey(baseKey);
    if (current < 1) return {};
    QString key;
    for (const QString& name : names) {
        if (name.isEmpty()) break;
        int found = 0;
        for (int child = tree.child(current); child > 0 && found == 0; child = tree.next(child))
            if (tree.tag(child) == name) found = child;
        if (found == 0) found = CreateUserFolder(tree, current, name);
        // Folders made for earlier names stay in place.
        if (found == 0) break;
        current = found;
        key = tree.key(current);
    }
    return key;
}

}  // namespace TreeModule
