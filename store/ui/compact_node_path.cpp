/*
 * Walks from a node towards the root, joins the tags it passes and elides the result to a pixel
 * width.
 */
#include "store/ui/compact_node_path.h"

#include "store/tree/folder_tree.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

namespace TreeModule {

QString CompactNodePath(const FolderTree& tree, int node, int stopIndex, int widthTwips, const QFont& font) {
    if (stopIndex < 2) return {};
    QStringList names;
    for (int at = node; tree.isNode(at) && at >= stopIndex; at = tree.parent(at)) names.prepend(tree.tag(at));
    const QString path = names.join(u'\\');
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    // A twip is 1/1440 inch: 2880 twips at 96 dpi give 192 pixels; a fraction is cut off.
    const int pixels = static_cast<int>(widthTwips * dpi / 1440.0);
    return QFontMetrics(font).elidedText(path, Qt::ElideMiddle, pixels);
}

}  // namespace TreeModule
