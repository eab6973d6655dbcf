/*
 * Tiles the shown windows that carry one tag. They are gathered first, because the cells are
 * worked out for exactly that many; each window then takes the cell of its own index, so load
 * order decides who stands where.
 */
#include "companion/ui/tile_child_forms.h"

#include "companion/child_tiling.h"
#include "foundation/ui/form_place.h"

#include <QWidget>

void TileChildForms(const QString& tag, const QList<QWidget*>& loaded, const QWidget* asking) {
    QList<QWidget*> marked;
    for (QWidget* window : loaded)
        if (window && window->isVisible() &&
            window->property("kivoTag").toString().compare(tag, Qt::CaseInsensitive) == 0)
            marked << window;
    const QList<QRect> places = ChildTiling::Places(int(marked.size()), BaseModule::WorkArea(asking));
    for (int i = 0; i < marked.size() && i < places.size(); ++i) {
        QWidget* window = marked[i];
        if (window->isMinimized() || window->isMaximized()) window->showNormal();
        const QSize decoration = window->frameGeometry().size() - window->geometry().size();
        // The move counts the frame and the resize does not, so the frame's width and height come
        // off the cell's size.
        window->move(places[i].topLeft());
        window->resize(places[i].size() - decoration);
    }
}
