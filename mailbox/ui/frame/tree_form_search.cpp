// The mailbox window's search: the target chooser filled for each list, the
// FIND button and F3, and the jump to a hit or the hits for the pop-up.
#include "mailbox/ui/frame/tree_form_window.h"

#include "foundation/tables/table_store.h"
#include "foundation/ui/find_module.h"
#include "mailbox/search/mail_find.h"
#include "mailbox/search/mail_search.h"
#include "mailbox/ui/toolbar/tree_toolbar_bar.h"
#include "mailbox/ui/view/mail_view_panes_widget.h"
#include "store/tree/folder_tree.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>

namespace {

constexpr int kFindOptions = 1;

}  // namespace

// The finder forgets its place in the list even when there is no tool bar, because a place in the
// old list means nothing in the new one.
void TreeFormWindow::searchItemsRebuild() {
    QComboBox* items = bar_ ? bar_->itemCombo() : nullptr;
    finder_.ListPositionReset();
    if (!items) return;
    // Read before clear(), which drops the current text with the entries. A combo box without
    // entries gives an empty text.
    const QString keptText = items->count() > 0 ? items->currentText() : QString();
    const QList<MailSearch::Target> targets = MailSearch::Targets(lists_.OpenNodeKind, shown_);
    items->clear();
    for (const MailSearch::Target& target : targets) items->addItem(target.text, target.item);
    // The choice is carried over by its text, since the same index can name another target in the
    // new list. A table without columns takes the first target.
    items->setCurrentIndex(shown_.columnCount() == 0 ? 0
                                                     : MailSearch::ChoiceAfterRebuild(targets, keptText,
                                                                                      items->currentIndex()));
    items->setEnabled(true);
    if (QComboBox* find = bar_->findCombo()) find->setEnabled(true);
    toolButtonEnable(QStringLiteral("FIND"), true);
    // The first group of buttons goes with IsMailList, the second with the separate test
    // IsOwnMailList.
    const bool mailList = MailSearch::IsMailList(lists_.OpenNodeKind);
    for (const char* key : {"MAILOPEN", "MAILREWRITE", "MAILRESEND", "PRINTER", "USER"})
        toolButtonEnable(QString::fromLatin1(key), mailList);
    for (const char* key : {"MAILER", "HOLDERDOWN"})
        toolButtonEnable(QString::fromLatin1(key), MailSearch::IsOwnMailList(lists_.OpenNodeKind));
    // With the last argument false the other two do not matter: the text, source and HTML buttons
    // all go off.
    viewButtonsSet(0, false, false);
}

void TreeFormWindow::findButtonSet(bool idle) {
    toolbar_.setSearching(!idle);
    const QString key = idle ? QStringLiteral("FIND") : QStringLiteral("FINDSTOP");
    toolButtonTipSet(key, idle ? QStringLiteral("検索をスタートする") : QStringLiteral("ESCキーで検索を中止する"));
    toolButtonPress(key, !idle);
    // Lets the button be repainted before the caller goes on with work that keeps the event loop
    // waiting.
    QCoreApplication::processEvents();
}

// Collects the search's input from the widgets as they stand now. The scene points at the window's
// own tree and table, so a search works on the live list and not on a copy.
void TreeFormWindow::FindStart() {
    QComboBox* find = bar_ ? bar_->findCombo() : nullptr;
    const QString text = find ? find->currentText() : QString();
    const QVariant item = bar_ ? bar_->itemCombo()->currentData() : QVariant();
    const bool backwards = (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0;
    MailFindScene scene;
    scene.tree = &folders_.tree();
    scene.list = &shown_;
    scene.collect = form_.settings().findOutWindowMode && lists_.ShownMailBox != -1;
    // Without a tool bar or a chosen target the item counts as 0.
    finder_.FindStart(text, item.isValid() ? item.toInt() : 0, backwards, scene);
}

// The lambdas look up bar_, panes_ and listView_ when they are called, so this can run before
// those widgets exist.
MailFindCalls TreeFormWindow::findCalls() {
    MailFindCalls calls;
    calls.findButtonSet = [this](bool idle) { findButtonSet(idle); };
    calls.historyAdd = [this](const QString& text) {
        if (QComboBox* find = bar_ ? bar_->findCombo() : nullptr) FindModule::FindHistoryAdd(find, text);
    };
    calls.nodeListFill = [this] { lists_.NodeListSet(-1); };
    calls.textFind = [this](const QString& text, int offset) {
        return panes_->FindInShownText(text, offset, kFindOptions);
    };
    calls.hitShow = [this](int row) {
        // With Ctrl held the rows marked earlier stay marked beside the hit.
        if (!form_.ctrlHeld()) list_.clearSelection();
        LVBaseModule::SelectRow(shown_, row, -1);
        list_.setCurrentRow(row);
        listView_->currentRowSet(row);
        panes_->mailView().MailListSelShow(0);
    };
    calls.busyPointer = [](bool busy) {
        if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
        else QApplication::restoreOverrideCursor();
    };
    calls.pump = [] { QCoreApplication::processEvents(); };
    return calls;
}

void TreeFormWindow::findHistorySet(const QStringList& history) {
    if (QComboBox* find = bar_ ? bar_->findCombo() : nullptr) {
        FindModule::FindHistoryLoad(find, history.join(u';'));
        // Loading the history must not leave an old search text in the field.
        find->setCurrentIndex(-1);
        find->clearEditText();
        // Enter in the field presses FIND.
        connect(find->lineEdit(), &QLineEdit::returnPressed, this, [this] {
            if (const auto& start = form_.hooks().toolbar.findStart) start();
        });
    }
}

// The entries are joined and split again at semicolons, and empty parts are dropped: "a;;b" gives
// a and b.
QStringList TreeFormWindow::findHistory() const {
    QComboBox* find = bar_ ? bar_->findCombo() : nullptr;
    if (!find) return {};
    return FindModule::FindHistoryJoin(find, QStringLiteral(";")).split(u';', Qt::SkipEmptyParts);
}
