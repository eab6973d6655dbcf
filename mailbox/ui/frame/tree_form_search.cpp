// The mailbox window's search: the target chooser filled for each list, the
// FIND button and F3, and the jump to a hit or the hits for the pop-up.
#include "mailbox/ui/frame/tree_form_window.h"

#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_store.h"
#include "foundation/ui/find_module.h"
#include "mailbox/search/mail_search.h"
#include "mailbox/ui/toolbar/tree_toolbar_bar.h"
#include "mailbox/ui/view/mail_view_panes_widget.h"
#include "store/status/status_msg.h"
#include "store/tree/folder_tree.h"
#include "store/tree/tree_nodes.h"

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>

namespace {

constexpr int kFindOptions = 1;

}  // namespace

void TreeFormWindow::searchItemsRebuild() {
    QComboBox* items = bar_ ? bar_->itemCombo() : nullptr;
    listSearchPos_ = 0;
    if (!items) return;
    const QString keptText = items->count() > 0 ? items->currentText() : QString();
    const QList<MailSearch::Target> targets = MailSearch::Targets(lists_.OpenNodeKind, shown_);
    items->clear();
    for (const MailSearch::Target& target : targets) items->addItem(target.text, target.item);
    items->setCurrentIndex(shown_.columnCount() == 0 ? 0
                                                     : MailSearch::ChoiceAfterRebuild(targets, keptText,
                                                                                      items->currentIndex()));
    items->setEnabled(true);
    if (QComboBox* find = bar_->findCombo()) find->setEnabled(true);
    toolButtonEnable(QStringLiteral("FIND"), true);
    const bool mailList = MailSearch::IsMailList(lists_.OpenNodeKind);
    for (const char* key : {"MAILOPEN", "MAILREWRITE", "MAILRESEND", "PRINTER", "USER"})
        toolButtonEnable(QString::fromLatin1(key), mailList);
    for (const char* key : {"MAILER", "HOLDERDOWN"})
        toolButtonEnable(QString::fromLatin1(key), MailSearch::IsOwnMailList(lists_.OpenNodeKind));
    viewButtonsSet(0, false, false);
}

void TreeFormWindow::findButtonSet(bool idle) {
    toolbar_.setSearching(!idle);
    const QString key = idle ? QStringLiteral("FIND") : QStringLiteral("FINDSTOP");
    toolButtonTipSet(key, idle ? QStringLiteral("検索をスタートする") : QStringLiteral("ESCキーで検索を中止する"));
    toolButtonPress(key, !idle);
    QCoreApplication::processEvents();
}

void TreeFormWindow::FindStart() {
    QComboBox* find = bar_ ? bar_->findCombo() : nullptr;
    const QString text = find ? find->currentText() : QString();
    if (text.isEmpty()) {
        findButtonSet(true);
        return;
    }
    findButtonSet(false);
    FindModule::FindHistoryAdd(find, text);
    const int item = bar_->itemCombo()->currentData().isValid() ? bar_->itemCombo()->currentData().toInt() : 0;
    const bool backwards = (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0;
    if (item == MailSearch::kTreeItem) {
        FolderTree& tree = folders_.tree();
        const int node = TreeModule::FindNodeByTag(tree, text, treeSearchPos_, backwards);
        if (node > 0) {
            TreeModule::ExpandSelectNode(tree, node);
            lists_.NodeListSet(-1);
        }
    } else if (item == MailSearch::kShownMailItem) {
        QTextEdit* pane = panes_->mailView().viewMode() == MailViewing::kTextView ? panes_->textPane()
                                                                                           : panes_->sourcePane();
        textFindPos_ = FindModule::FindInText(pane, text, textFindPos_, kFindOptions);
    } else {
        ListSearch(text, item, backwards ? -1 : 1);
    }
    findButtonSet(true);
}

void TreeFormWindow::ListSearch(const QString& text, int item, int direction) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    listSearching_ = true;
    const bool collect = form_.settings().findOutWindowMode && lists_.ShownMailBox != -1;
    MailSearch::ListSearchLinks links;
    links.stopAsked = [this] {
        QCoreApplication::processEvents();
        return searchStop_;
    };
    Table hits;
    if (collect) {
        AllDEF::SetTableColumns(TableKinds::kMailView, hits);
        links.hitCounted = [](int count) {
            TreeModule::StatusMsgSet(1, QStringLiteral("検索ヒット数[ %1]").arg(count));
        };
        TreeModule::StatusMsgSet(1, QStringLiteral("検索ヒット数[ 0]"));
    }
    const int hit = MailSearch::ListSearch(shown_, text, item, direction, listSearchPos_, collect ? &hits : nullptr,
                                           links);
    if (collect) {
        MailSearch::HitsPublish(hits, text);
        TreeModule::StatusMsgSet(3, QString());
    } else if (hit > 0) {
        if (!form_.ctrlHeld()) list_.clearSelection();
        LVBaseModule::SelectRow(shown_, hit, -1);
        list_.setCurrentRow(hit);
        listView_->currentRowSet(hit);
        panes_->mailView().MailListSelShow(0);
    }
    searchStop_ = false;
    listSearching_ = false;
    QApplication::restoreOverrideCursor();
}

void TreeFormWindow::findHistorySet(const QStringList& history) {
    if (QComboBox* find = bar_ ? bar_->findCombo() : nullptr) {
        FindModule::FindHistoryLoad(find, history.join(u';'));
        find->setCurrentIndex(-1);
        find->clearEditText();
        // Enter in the field presses FIND.
        connect(find->lineEdit(), &QLineEdit::returnPressed, this, [this] {
            if (const auto& start = form_.hooks().toolbar.findStart) start();
        });
    }
}

QStringList TreeFormWindow::findHistory() const {
    QComboBox* find = bar_ ? bar_->findCombo() : nullptr;
    if (!find) return {};
    return FindModule::FindHistoryJoin(find, QStringLiteral(";")).split(u';', Qt::SkipEmptyParts);
}
