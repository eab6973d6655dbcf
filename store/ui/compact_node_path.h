// Folder labels of the user, group, address-book and import dialogs: a
// node's path shortened to fit a width.
#pragma once

#include <QString>

class FolderTree;
class QFont;

namespace TreeModule {

// The Tags from the node up to the node stopIndex (which heads the path),
// joined by "\", with the middle put as "..." where the path is wider than
// widthTwips in font. stopIndex below 2 gives "".
QString CompactNodePath(const FolderTree& tree, int node, int stopIndex, int widthTwips, const QFont& font);

}  // namespace TreeModule
