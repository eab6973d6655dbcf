// "再配置" of the composer and the viewer: their document windows, marked
// with one tag, tiled over the work area.
#pragma once

#include <QList>
#include <QString>

class QWidget;

// Places every shown window of loaded (in load order) whose tag, its
// "kivoTag" property, equals tag (letter case ignored) in the cells of
// ChildTiling::Places over the work area of the screen asking shows on; a
// cell takes the window with its frame, and a minimised or maximised window
// comes back to normal first.
void TileChildForms(const QString& tag, const QList<QWidget*>& loaded, const QWidget* asking);
