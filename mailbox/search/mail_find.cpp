/*
 * Sends a search word to the tree, the shown mail's text or the shown list, and reaches the window
 * through callbacks, each tested before its call. A list search serves the window's events between
 * rows, which is how a stop asked meanwhile reaches the running loop.
 */
#include "mailbox/search/mail_find.h"

#include "foundation/tables/table.h"
#include "foundation/tables/table_kind.h"
#include "foundation/tables/table_store.h"
#include "mailbox/search/mail_search.h"
#include "store/status/status_msg.h"
#include "store/tree/folder_tree.h"
#include "store/tree/tree_nodes.h"

namespace {

constexpr int kHitCountPanel = 1;
constexpr int kProgressPanel = 3;

QString HitCountText(int count) { return QStringLiteral("検索ヒット数[ %1]").arg(count); }

}  // namespace

void MailFind::FindStart(const QString& text, int item, bool backwards, const MailFindScene& scene) {
    if (text.isEmpty()) {
        if (calls_.findButtonSet) calls_.findButtonSet(true);
        return;
    }
    if (calls_.findButtonSet) calls_.findButtonSet(false);
    if (calls_.historyAdd) calls_.historyAdd(text);
    if (item == MailSearch::kTreeItem) {
        if (scene.tree) {
            const int node = TreeModule::FindNodeByTag(*scene.tree, text, treePosition_, backwards);
            if (node > 0) {
                TreeModule::ExpandSelectNode(*scene.tree, node);
                if (calls_.nodeListFill) calls_.nodeListFill();
            }
        }
    } else if (item == MailSearch::kShownMailItem) {
        if (calls_.textFind) textPosition_ = calls_.textFind(text, textPosition_);
    } else if (scene.list) {
        listSearch(text, item, backwards ? -1 : 1, scene);
    }
    if (calls_.findButtonSet) calls_.findButtonSet(true);
}

void MailFind::listSearch(const QString& text, int item, int direction, const MailFindScene& scene) {
    if (calls_.busyPointer) calls_.busyPointer(true);
    // Set before the first pump, since EscPressed does nothing while this is false.
    listSearching_ = true;
    MailSearch::ListSearchLinks links;
    links.stopAsked = [this] {
        // Events come first, so a stop they bring ends the search before the next row is tested.
        if (calls_.pump) calls_.pump();
        return stop_;
    };
    Table hits;
    if (scene.collect) {
        AllDEF::SetTableColumns(TableKinds::kMailView, hits);
        links.hitCounted = [](int count) { TreeModule::StatusMsgSet(kHitCountPanel, HitCountText(count)); };
        // hitCounted runs only after a hit, so the zero is shown here.
        TreeModule::StatusMsgSet(kHitCountPanel, HitCountText(0));
    }
    // listPosition_ is moved by reference and wraps: in 5 rows, a forward step from 5 tests row 1.
    const int hit = MailSearch::ListSearch(*scene.list, text, item, direction, listPosition_,
                                           scene.collect ? &hits : nullptr, links);
    // When collecting, hit is a count, not a row; a stopped search still publishes the hits it
    // has.
    if (scene.collect) {
        MailSearch::HitsPublish(hits, text);
        TreeModule::StatusMsgSet(kProgressPanel, QString());
    } else if (hit > 0 && calls_.hitShow) {
        calls_.hitShow(hit);
    }
    // Cleared after the run, or the next search would end before its first row.
    stop_ = false;
    listSearching_ = false;
    if (calls_.busyPointer) calls_.busyPointer(false);
}
