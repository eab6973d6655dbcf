/*
 * Mirrors the windowless bar as Qt widgets. The constructor registers this object with the bar,
 * which then calls buttonsBuilt for the whole row and buttonChanged for one position. A click
 * travels the other way, through ButtonClick, and the widget is then redrawn from the bar's state,
 * so the bar and not the widget decides what is pressed. Positions count from 1 on both sides,
 * separators included.
 */
#include "mailbox/ui/toolbar/tree_toolbar_bar.h"

#include "foundation/tables/image_list_file.h"
#include "foundation/tables/item_form.h"
#include "foundation/ui/station_pictures.h"

#include <QComboBox>
#include <QStyle>
#include <QToolButton>

namespace {

// Widths arrive in twips: at 96 dots per inch a pixel is 1440 / 96 = 15 of them, so a width of
// 1500 becomes 100 pixels.
constexpr double kTwipsPerPixel = 15;

// A button without a picture shows its tip's first part as text, so none
// stands empty.
QString ShortText(const QString& tip) { return tip.section(u'／', 0, 0); }

// The list views' pictures the style has, for themes without them.
QIcon StylePicture(const QWidget* w, const QString& image) {
    if (image == u"LARGE") return w->style()->standardIcon(QStyle::SP_FileDialogContentsView);
    if (image == u"LIST") return w->style()->standardIcon(QStyle::SP_FileDialogListView);
    if (image == u"DETAIL") return w->style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    // A null icon makes Show fall back to the text from the tip.
    return {};
}

void Show(QToolButton* b, const ToolButton& button) {
    QIcon icon = StationPictures::Picture(SharedTreeImageList(), button.image);
    if (icon.isNull()) icon = StylePicture(b, button.image);
    b->setIcon(icon);
    b->setText(icon.isNull() ? ShortText(button.tip) : QString());
    b->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    b->setToolTip(button.tip);
    b->setObjectName(button.key);
    // Must come before setChecked, which Qt ignores on a button that is not checkable. Group
    // buttons are not tied together here; which of them is down comes from each one's pressed
    // state.
    b->setCheckable(button.style == ToolStyle::Check || button.style == ToolStyle::Group);
    b->setChecked(button.pressed);
    b->setEnabled(button.enabled);
}

}  // namespace

TreeToolbarBar::TreeToolbarBar(TreeToolbar& toolbar, QWidget* parent)
    : QToolBar(QStringLiteral("Toolbar1"), parent), toolbar_(toolbar) {
    setObjectName(QStringLiteral("Toolbar1"));
    setMovable(false);
    setIconSize(QSize(16, 16));
    toolbar_.setMirror(this);
}

// Position 1 is widgets_[0]; a position outside the row gives null, just as a separator does.
QWidget* TreeToolbarBar::widgetAt(int position) const {
    return position >= 1 && position <= widgets_.size() ? widgets_[position - 1] : nullptr;
}

void TreeToolbarBar::buttonsBuilt(const QList<ToolButton>& buttons) {
    clear();
    widgets_.clear();
    for (int i = 0; i < buttons.size(); ++i) {
        const ToolButton& button = buttons[i];
        const int position = i + 1;
        if (button.style == ToolStyle::Separator) {
            addSeparator();
            // The null keeps the list in step with the positions; without it the widgets behind a
            // separator would be found one place too early.
            widgets_ << nullptr;
        } else if (button.style == ToolStyle::Placeholder) {
            // The search controls stand empty and disabled until a search
            // list fills them.
            auto* combo = new QComboBox(this);
            // A placeholder with another key than FINDCombo becomes the item combo; if there were
            // several, itemCombo_ would point to the last.
            combo->setObjectName(button.key == u"FINDCombo" ? QStringLiteral("FindCombo") : QStringLiteral("ItemCombo"));
            combo->setEditable(button.key == u"FINDCombo");
            combo->setFixedWidth(qRound(button.width / kTwipsPerPixel));
            combo->setToolTip(button.tip);
            combo->setEnabled(false);
            addWidget(combo);
            (button.key == u"FINDCombo" ? findCombo_ : itemCombo_) = combo;
            widgets_ << combo;
        } else {
            auto* b = new QToolButton(this);
            b->setAutoRaise(true);
            Show(b, button);
            // Qt has already flipped a checkable button when clicked arrives, so checked is the
            // state after the press.
            connect(b, &QToolButton::clicked, this, [this, position](bool checked) {
                // The press may change the row itself, so the position is compared with the bar's
                // count again before its button is read.
                toolbar_.ButtonClick(position, checked);
                // A press the bar did not take (a view button already down)
                // shows the bar's state again.
                if (position <= toolbar_.count()) buttonChanged(position, toolbar_.button(position));
            });
            addWidget(b);
            widgets_ << b;
        }
    }
}

void TreeToolbarBar::buttonChanged(int position, const ToolButton& button) {
    // Separators, combos and positions outside the row fail the cast and are left as they are.
    if (auto* b = qobject_cast<QToolButton*>(widgetAt(position))) {
        // Show may change the checked state, which would send toggled out as if the user had
        // pressed.
        const QSignalBlocker quiet(b);
        Show(b, button);
    }
}
