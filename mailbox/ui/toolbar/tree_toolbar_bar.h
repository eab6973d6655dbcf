// The mailbox window's tool bar (Toolbar1): one widget per button of the
// windowless bar, the search field and the item list on their placeholders.
// A press goes to the bar's ButtonClick; the bar's changes come back here.
#pragma once

#include "mailbox/toolbar/tree_toolbar.h"

#include <QList>
#include <QToolBar>

class QComboBox;
class QToolButton;

class TreeToolbarBar : public QToolBar, public ToolbarMirror {
    Q_OBJECT
public:
    TreeToolbarBar(TreeToolbar& toolbar, QWidget* parent = nullptr);

    // The widget at a position (1-based): a tool button, a combo on a
    // placeholder, or null for a separator.
    QWidget* widgetAt(int position) const;
    QComboBox* findCombo() const { return findCombo_; }
    QComboBox* itemCombo() const { return itemCombo_; }

    // ToolbarMirror
    void buttonsBuilt(const QList<ToolButton>& buttons) override;
    void buttonChanged(int position, const ToolButton& button) override;

private:
    TreeToolbar& toolbar_;
    QList<QWidget*> widgets_;
    QComboBox* findCombo_ = nullptr;
    QComboBox* itemCombo_ = nullptr;
};
