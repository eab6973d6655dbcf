// Focus follows the pointer in the mailbox window: a pane the pointer moves
// over without a button held takes the keyboard focus when the frame lets it
// (TreeForm::PanePointed: its group's flag clear, the window in front), and
// its loss of the focus clears the flag again. The tree and the main list
// hand over the moves from the window's drag, which owns their mouse.
#pragma once

#include "mailbox/frame/tree_form.h"

#include <QHash>
#include <QObject>

class QWidget;

class PaneFocus : public QObject {
    Q_OBJECT
public:
    enum class Moves {
        // The pane's own moves are watched here.
        Watched,
        // Another filter passes them on through pointed().
        HandedOver,
    };

    explicit PaneFocus(TreeForm& form, QObject* parent = nullptr);

    // The pane and the widgets it is made of (its viewport, a web view's
    // page widget, made later too) follow the rule of the group. With
    // focusSets, any focus the pane takes (the HTML page's own, by a click
    // or a key) sets the flag too.
    void follow(QWidget* pane, TreeForm::Pane group, Moves moves = Moves::Watched, bool focusSets = false);
    // The pointer moved over a followed pane.
    void pointed(QWidget* pane);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Followed {
        TreeForm::Pane group;
        Moves moves;
        bool focusSets;
    };
    void watch(QWidget* widget);
    // The followed pane a widget belongs to; null for none.
    QWidget* paneOf(QObject* object) const;

    TreeForm& form_;
    QHash<QWidget*, Followed> panes_;
};
