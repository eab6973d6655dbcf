/*
 * Keeps panes_, the table of followed panes, and filters the events of their widgets. follow()
 * enters a pane and watches its widgets; eventFilter finds the pane of the widget concerned
 * through paneOf and tells form_ of focus gained or lost. A move with no button goes to pointed(),
 * where form_ decides whether the pane takes the focus.
 */
#include "mailbox/ui/frame/pane_focus.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QChildEvent>
#include <QMouseEvent>
#include <QWidget>

PaneFocus::PaneFocus(TreeForm& form, QObject* parent) : QObject(parent), form_(form) {}

void PaneFocus::follow(QWidget* pane, TreeForm::Pane group, Moves moves, bool focusSets) {
    if (!pane || panes_.contains(pane)) return;
    panes_.insert(pane, {group, moves, focusSets});
    // The address serves only as a key here, since the widget part is already gone; a stale entry
    // could match a later widget at the same address.
    connect(pane, &QObject::destroyed, this, [this, pane] { panes_.remove(pane); });
    watch(pane);
    // findChildren meets the viewport again below, but Qt keeps a filter once per object.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(pane)) watch(area->viewport());
    for (QWidget* inside : pane->findChildren<QWidget*>()) watch(inside);
}

// Moves without a button reach the filter; widgets a pane makes later (the
// web view's page) are watched as they come.
void PaneFocus::watch(QWidget* widget) {
    widget->installEventFilter(this);
    widget->setMouseTracking(true);
}

QWidget* PaneFocus::paneOf(QObject* object) const {
    // The nearest followed pane wins when one lies inside another.
    for (QObject* o = object; o; o = o->parent())
        if (o->isWidgetType() && panes_.contains(static_cast<QWidget*>(o))) return static_cast<QWidget*>(o);
    return nullptr;
}

void PaneFocus::pointed(QWidget* pane) {
    const auto found = panes_.constFind(pane);
    if (found != panes_.constEnd() && form_.PanePointed(found->group)) pane->setFocus(Qt::MouseFocusReason);
}

bool PaneFocus::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType() && paneOf(watched))
            watch(static_cast<QWidget*>(child));
        break;
    case QEvent::MouseMove:
        if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
            if (QWidget* pane = paneOf(watched); pane && panes_.value(pane).moves == Moves::Watched) pointed(pane);
        break;
    case QEvent::FocusIn:
        if (QWidget* pane = paneOf(watched); pane && panes_.value(pane).focusSets)
            form_.PaneFocused(panes_.value(pane).group);
        break;
    case QEvent::FocusOut:
        // Only the pane's loss counts, not the focus moving inside it.
        if (QWidget* pane = paneOf(watched)) {
            // No focus widget at all, as when another program comes to the front, counts as a loss
            // too.
            const QWidget* now = QApplication::focusWidget();
            if (!now || (now != pane && !pane->isAncestorOf(now))) form_.PaneFocusLost(panes_.value(pane).group);
        }
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
