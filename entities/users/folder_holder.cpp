/*
 * Resolves a folder key to its path first and stores key and caption only together.
 */
#include "entities/users/folder_holder.h"

void FolderHolder::show(int k, const QString& newKey, const PathOf& pathOf) {
    const QString path = newKey.isEmpty() || !pathOf ? QString() : pathOf(k, newKey);
    *this = FolderHolder{};
    if (path.isEmpty()) return;
    caption = path;
    key = newKey;
}

void FolderHolder::choose(int k, const Chooser& chooser, const PathOf& pathOf) {
    if (!chooser || !pathOf) return;
    const QString chosen = chooser(k, key);
    if (chosen.isEmpty()) return;
    const QString path = pathOf(k, chosen);
    if (path.isEmpty()) return;
    key = chosen;
    caption = path;
}
